/*
 * Brackets each replacement of the save file with preference writes, and judges a loaded text by
 * the hashes these leave behind. OnSaveFileWriting comes first, then the caller's file write, then
 * OnSaveFileSaved on success or OnSaveFileWriteFailed on failure, with the same text given to both
 * hashing steps. The hashes and the flag live in SavesController, so the class keeps nothing of
 * its own between calls.
 */
#include "game/frame/persistence/SaveFileHashVerificationHelper.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "framework/ambit/StringUtility.h"
#include "game/frame/global/ErrorLogReport.h"
#include "game/frame/global/SavesController.h"

namespace Vornak {
namespace {

using Global::SavesController;

bool Flush() { return engine::Engine::Current().prefs().Save(); }

}  // namespace

std::string SaveFileHashVerificationHelper::HashOf(std::string_view text) {
    return Quellix::Ambit::StringUtility::GenerateMd5Hash(text);
}

bool SaveFileHashVerificationHelper::OnSaveFileWriting(std::string_view encryptedSaveFile) {
    SavesController::SetPendingSaveFileHash(HashOf(encryptedSaveFile));
    if (Flush()) return true;
    // A failed flush withdraws the pending hash from memory too, so that a later flush does not
    // store it for a write that was reported as failed.
    OnSaveFileWriteFailed();
    return false;
}

void SaveFileHashVerificationHelper::OnSaveFileWriteFailed() { SavesController::SetPendingSaveFileHash(""); }

void SaveFileHashVerificationHelper::OnSaveFileSaved(std::string_view encryptedSaveFile) {
    // Until the flush below reaches the disk, the pending hash flushed earlier still vouches for
    // the new file.
    SetSaveFileHash(HashOf(encryptedSaveFile));
    SetDidSetSaveFileHash(true);
    SavesController::SetPendingSaveFileHash("");
    Flush();
}

bool SaveFileHashVerificationHelper::DoesSaveFileMatchHash(std::string_view saveFileString) {
    const std::string hash = HashOf(saveFileString);
    const std::string pending = SavesController::PendingSaveFileHash();
    // A match here covers a stop after the file was replaced but before its hash became the stored
    // one.
    if (!pending.empty() && hash == pending) return true;
    const std::string stored = SaveFileHash();
    if (stored.empty()) {
        if (!DidSetSaveFileHash()) return true;  // written before hashes were kept
        // The flag says that a hash was stored once, so its absence now counts as a failure and
        // not as an old file.
        Global::ErrorLogReport::LogError(kHashMissingText);
        return false;
    }
    if (hash == stored) return true;
    Global::ErrorLogReport::LogError(kHashMismatchText);
    return false;
}

std::string SaveFileHashVerificationHelper::SaveFileHash() { return SavesController::SaveFileHash(); }
void SaveFileHashVerificationHelper::SetSaveFileHash(std::string_view hash) { SavesController::SetSaveFileHash(hash); }
bool SaveFileHashVerificationHelper::DidSetSaveFileHash() { return SavesController::DidSetSaveFileHash(); }
void SaveFileHashVerificationHelper::SetDidSetSaveFileHash(bool value) {
    SavesController::SetDidSetSaveFileHash(value);
}

}  // namespace Vornak
