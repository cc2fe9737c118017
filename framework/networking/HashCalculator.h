#pragma once
// A service's request signature. It authenticates nothing: without keys the
// hash is made of the items alone, and with keys the private one ships
// inside every build; it only tells the server a request came from a build
// that knows the scheme. Both keys are settings of the asset (empty in the
// authored assets, dummies in tests); the private key never goes on the wire
// and is never logged.

#include "base/FieldTable.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/networking/QueryItem.h"
#include "framework/security/SecretTexts.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellix {

class HashCalculator : public engine::ScriptableObject {
public:
    std::string PublicKey;
    std::string PrivateKey;

    // The private key is among the secrets texts leaving the device are cleaned of.
    HashCalculator()
        : secret_(SecretTexts::Add([this](std::vector<std::string>& out) { out.push_back(PrivateKey); })) {}

    bool HasPublicAndPrivateKeys() const { return !PublicKey.empty() && !PrivateKey.empty(); }
    // The items to send, signed: in name order ("publicKey" among them when
    // both keys are set), then "hash". `items` are taken with their current
    // values and left as they are.
    std::vector<QueryItem> GetHashedQueryItems(std::string_view key, const std::vector<QueryItem>& items) const {
        return Sign(key, items, PublicKey, PrivateKey);
    }
    // The same with the keys given (empty: the keyless signature).
    static std::vector<QueryItem> Sign(std::string_view key, const std::vector<QueryItem>& items,
                                       std::string_view publicKey, std::string_view privateKey);
    static std::string MD5Hash(std::string_view text);

    // The order of the names: the invariant culture's order of ASCII names,
    // letters without regard to case first, lower case before upper case
    // between names that differ only in case. Negative, zero or positive.
    static int CompareNames(std::string_view a, std::string_view b);

private:
    SecretTexts::Registration secret_;
};
VORNAK_FIELDS(HashCalculator, PublicKey, PrivateKey)

}  // namespace Quellix
