// The save file's reader: any text of the file, and any JSON behind the
// scrambler, reads as a record or as none, never as a crash; a record that
// reads is written back to a text that reads as the same record.

#include "engine/json/JsonUtility.h"
#include "framework/security/XorEncryption.h"
#include "fuzz/support/FuzzEngine.h"
#include "game/frame/persistence/PersistenceManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void RoundTrip(const std::string& text) {
    const std::optional<Vornak::SaveFile> record = Vornak::PersistenceManager::DecryptSaveFile(text);
    if (!record) return;
    const std::string written = Vornak::PersistenceManager::EncryptSaveFile(*record);
    const std::optional<Vornak::SaveFile> again = Vornak::PersistenceManager::DecryptSaveFile(written);
    if (!again) std::abort();
    if (engine::json::JsonUtility::ToJson(*again) != engine::json::JsonUtility::ToJson(*record)) std::abort();
    if (Vornak::PersistenceManager::EncryptSaveFile(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzzing::TheEngine());
    const std::string input(reinterpret_cast<const char*>(data), size);
    RoundTrip(input);                                                      // as the file's text
    RoundTrip(Quellix::Security::XorEncryption::Default().Encode(input));  // as the JSON inside
    return 0;
}
