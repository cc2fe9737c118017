/*
 * Signs a service's items. Sign copies them with their values fixed, adds the public key if both
 * keys are set, sorts by name, joins the values and appends an MD5 built from them. The order
 * given by CompareNames decides the joined text, so changing the comparison changes the hash.
 */
#include "framework/networking/HashCalculator.h"

#include "framework/ambit/StringUtility.h"

#include <algorithm>

namespace Quellix {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

QueryItem Constant(std::string name, std::string value) {
    return QueryItem{std::move(name), StringReference(std::move(value))};
}

}  // namespace

int HashCalculator::CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so characters beyond ASCII sort after it whether or not char
        // is signed.
        if (Folded(a[i]) != Folded(b[i]))
            return static_cast<unsigned char>(Folded(a[i])) < static_cast<unsigned char>(Folded(b[i])) ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Equal but for case: the first lower-case letter sorts first.
    for (std::size_t i = 0; i < common; ++i) {
        // Lower-case ASCII letters have the higher codes, so the greater character sorts first:
        // "id" comes before "Id".
        if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;
    }
    return 0;
}

std::string HashCalculator::MD5Hash(std::string_view text) { return Ambit::StringUtility::GenerateMd5Hash(text); }

std::vector<QueryItem> HashCalculator::Sign(std::string_view key, const std::vector<QueryItem>& items,
                                            std::string_view publicKey, std::string_view privateKey) {
    std::vector<QueryItem> signedItems;
    signedItems.reserve(items.size() + 2);
    // Each value is read once, so the hash and the items sent rest on the same text even if a
    // variable changes later.
    for (const QueryItem& item : items) signedItems.push_back(Constant(item.Name, item.CurrentValue()));
    const bool keyed = !publicKey.empty() && !privateKey.empty();
    if (keyed) signedItems.push_back(Constant("publicKey", std::string(publicKey)));
    // Stable, because items of equal name must keep their given order for the hash to be
    // repeatable.
    std::stable_sort(signedItems.begin(), signedItems.end(),
                     [](const QueryItem& a, const QueryItem& b) { return CompareNames(a.Name, b.Name) < 0; });

    // An integrity mark, not authentication: everything it is made of is
    // sent or ships in the build (the private key included).
    std::string values;
    for (const QueryItem& item : signedItems) values += item.Value.ConstantValue;
    std::string input;
    if (keyed) {
        input = values + std::string(privateKey);
    } else {
        // A missing keyed item counts as an empty value.
        const auto named = std::find_if(signedItems.begin(), signedItems.end(),
                                        [key](const QueryItem& item) { return item.Name == key; });
        // For key "id" and items id=7 and b=2, the sorted values join to "27" and the input is
        // MD5("7") followed by "27". The key must match a name exactly, case included.
        input = MD5Hash(named != signedItems.end() ? named->Value.ConstantValue : std::string()) + values;
    }
    // Added after sorting and hashing, so it stands last and is not part of its own input.
    signedItems.push_back(Constant("hash", MD5Hash(input)));
    return signedItems;
}

}  // namespace Quellix
