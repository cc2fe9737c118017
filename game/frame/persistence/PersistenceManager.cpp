/*
 * Loads the player's record at start-up, keeps it in memory and writes it back through a short
 * queue of delayed writes. Reading checks a text's hash, decodes it, parses the JSON and then
 * resolves its skins; writing serializes, encodes and informs the hash helper before and after the
 * file is written. Requests gather in pending_, which one coroutine empties on the next frame. The
 * component itself reads and clears files through the static facade, so it has to be registered
 * before it loads.
 */
#include "game/frame/persistence/PersistenceManager.h"

#include "base/Utf.h"
#include "engine/files/File.h"
#include "engine/log/Debug.h"
#include "engine/routine/Waits.h"
#include "framework/files/ObjectSerializer.h"
#include "framework/files/Paths.h"
#include "framework/security/XorEncryption.h"
#include "game/frame/global/RegisteredManager.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/persistence/SaveFileHashVerificationHelper.h"
#include "game/frame/skins/SkinObjectsManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace Vornak {
namespace {

using Registered = Global::RegisteredManager<PersistenceManagerComponent>;

void LogError(std::string_view message) { engine::Debug::Log(std::string("ERROR!: ") + std::string(message)); }

std::string PathOf(std::string_view key) {
    return Quellix::Paths::Combine(PersistenceManager::PersistentDataPath(), key);
}

// "VORNAK_SAVE_FILE" and "VORNAK_SAVE_FILE.bak" carry the hash.
bool IsHashed(std::string_view key) {
    // stem() cuts only the last extension: "VORNAK_SAVE_FILE.bak" gives the save file's name,
    // while "VORNAK_SAVE_FILE.bak.tmp" would give "VORNAK_SAVE_FILE.bak" and not count as hashed.
    return std::filesystem::path(key).stem().string() == PersistenceManagerComponent::kSaveFileName;
}

std::shared_ptr<SaveFile> Parsed(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    std::optional<SaveFile> record = PersistenceManager::DecryptSaveFile(*text);
    return record ? std::make_shared<SaveFile>(std::move(*record)) : nullptr;
}

}  // namespace

engine::Routine PersistenceManagerComponent::Initialize() {
    // Has to come before Load: without a registered manager ObjectExists answers false, so Load
    // would take the files for missing and replace the player's record with a new one.
    PersistenceManager::SetManager(this);
    co_await Load();
    // Load sets saveFile_ on each of its paths before it returns, so the pointer is not null here.
    SkinObjectsManager::SetCurrentSkin(saveFile_->SkinData.currentSkinObject.get());
    co_await engine::NextFrame{};
}

engine::Routine PersistenceManagerComponent::Load() {
    const std::optional<std::string> saved = PersistenceManager::LoadAsEncryptedString(_vornakSaveFileKey);
    const std::optional<std::string> backup = PersistenceManager::LoadAsEncryptedString(_vornakBackupSaveFileKey);
    // A save file that is too long gives an empty text, which still counts as present, so the
    // backup is not taken in its place. A save file whose reading throws gives none, and then the
    // backup is the candidate.
    const std::optional<std::string>& candidate = saved ? saved : backup;
    if (!candidate || PersistenceManager::ResetOnNextLaunch()) {
        ResetPersistentData();
        // Cleared only after the reset, so a reset that is cut short is asked for again at the
        // next start.
        PersistenceManager::SetResetOnNextLaunch(false);
        co_return;
    }
    if (SaveFileHashVerificationHelper::DoesSaveFileMatchHash(*candidate)) {
        if (std::shared_ptr<SaveFile> record = Parsed(candidate)) {
            saveFile_ = std::move(record);
            co_await engine::NextFrame{};
            co_return;
        }
        // Base64 is case-sensitive: only an exactly equal backup is the same text.
        if (backup && *candidate != *backup) {
            if (std::shared_ptr<SaveFile> record = Parsed(backup)) {
                saveFile_ = std::move(record);
                SaveRecord();
                co_await engine::NextFrame{};
                co_return;
            }
        }
    }
    ResetPersistentData();
}

void PersistenceManagerComponent::SaveRecord() {
    // The save file is queued ahead of the backup, and the writes keep that order: if the save
    // file fails, the loop stops before the older backup is overwritten.
    Save(_vornakSaveFileKey, saveFile_);
    Save(_vornakBackupSaveFileKey, saveFile_);
}

void PersistenceManagerComponent::ResetPersistentData() {
    PersistenceManager::ClearSaveData();
    saveFile_ = std::make_shared<SaveFile>();
    // Also replaces writes still waiting for the old record, so they cannot bring its data back
    // after the folder was cleared.
    SaveRecord();
}

void PersistenceManagerComponent::DeleteSaveData() {
    // The record in memory stays as it is, and a waiting or later save can create the files again.
    // The flag makes the next Load start anew even then.
    PersistenceManager::ClearSaveData();
    PersistenceManager::SetResetOnNextLaunch(true);
}

void PersistenceManagerComponent::ScheduleWrite(std::string key, Serialize serialize) {
    const auto waiting =
        std::find_if(pending_.begin(), pending_.end(), [&](const PendingWrite& write) { return write.key == key; });
    if (waiting != pending_.end()) {
        // The request keeps its place in the queue and starts no second coroutine. Three
        // SaveWithModifications calls in one frame, from an empty queue, leave two entries: the
        // save file and the backup.
        waiting->serialize = std::move(serialize);
        return;
    }
    // A non-empty pending_ means a coroutine is already waiting to empty it, so only the first
    // request starts one. This has to be read before push_back, after which the queue is never
    // empty.
    const bool first = pending_.empty();
    pending_.push_back({std::move(key), std::move(serialize)});
    if (first) StartCoroutine(WriteNextFrame());
}

engine::Routine PersistenceManagerComponent::WriteNextFrame() {
    co_await engine::NextFrame{};
    // Taken into a local vector, so a request made while the loop runs goes into a fresh queue
    // with its own coroutine and does not disturb this iteration.
    std::vector<PendingWrite> writes = std::move(pending_);
    pending_.clear();
    for (const PendingWrite& write : writes) {
        const std::string text = Quellix::Security::XorEncryption::Default().Encode(write.serialize());
        // The dropped entries are not queued again; the next SaveRecord writes the record as it is
        // by then. A failed file without a hash does not stop the others.
        if (!Write(write.key, text) && IsHashed(write.key)) break;
    }
}

bool PersistenceManagerComponent::Write(const std::string& key, const std::string& text) const {
    const std::string path = PathOf(key);
    // False as well when the stored hash already fits this text. The backup normally has the same
    // text as the save file written just before it, so it needs no hash step of its own.
    const bool hashed = IsHashed(key) && !(SaveFileHashVerificationHelper::DidSetSaveFileHash() &&
                                           SaveFileHashVerificationHelper::SaveFileHash() ==
                                               SaveFileHashVerificationHelper::HashOf(text));
    // The helper hears of the write beforehand and then of its success or failure. If it refuses
    // here, the file on disk stays untouched.
    if (hashed && !SaveFileHashVerificationHelper::OnSaveFileWriting(text)) return false;
    if (!Quellix::ObjectSerializer::WriteText(path, text, true)) {
        if (hashed) SaveFileHashVerificationHelper::OnSaveFileWriteFailed();
        return false;
    }
    if (hashed) SaveFileHashVerificationHelper::OnSaveFileSaved(text);
    return true;
}

PersistenceManagerComponent* PersistenceManager::Manager() { return Registered::Get(); }

void PersistenceManager::SetManager(PersistenceManagerComponent* manager) { Registered::Set(manager); }

void PersistenceManager::SaveWithModifications(const std::function<void(SaveFile&)>& action) {
    PersistenceManagerComponent* manager = Manager();
    if (manager == nullptr || manager->GetSaveFile() == nullptr) return;
    // Changes the live record in place. If the action throws, no write is requested, but the
    // changes made so far stay in memory and go out with the next save.
    action(*manager->GetSaveFile());
    manager->SaveRecord();
}

SaveFile* PersistenceManager::GetCurrentSaveFile() {
    PersistenceManagerComponent* manager = Manager();
    return manager != nullptr ? manager->GetSaveFile() : nullptr;
}

std::optional<std::string> PersistenceManager::LoadAsEncryptedString(std::string_view key,
                                                                     std::optional<std::string> defaultValue) {
    if (!ObjectExists(key)) return defaultValue;
    try {
        const std::string path = PathOf(key);
        // Too long to be a record: read as nothing readable, without loading it.
        if (static_cast<std::size_t>(engine::File::Length(path)) > PersistenceManagerComponent::kMaxSaveTextBytes) {
            LogUnreadable("the save text is longer than the record can be");
            return std::string();
        }
        return engine::File::ReadAllText(path);
    } catch (const std::exception& error) {
        LogError(error.what());
        return defaultValue;
    }
}

bool PersistenceManager::ObjectExists(std::string_view key) {
    return Manager() != nullptr && engine::File::Exists(PathOf(key));
}

void PersistenceManager::ClearSaveData() {
    if (Manager() == nullptr) return;
    const std::string folder = PersistentDataPath();
    try {
        if (engine::Directory::Exists(folder)) {
            for (const std::filesystem::path& file : engine::Directory::GetFiles(folder)) {
                // Caught for each file, so one that cannot be deleted does not keep the rest from
                // going.
                try {
                    engine::File::Delete(file);
                } catch (const std::exception& error) {
                    LogError(error.what());
                }
            }
        }
    } catch (const std::exception& error) {
        LogError(error.what());
    }
    // Tried on its own, so the folder is made even when listing or deleting failed; later writes
    // go into it.
    try {
        engine::Directory::CreateDirectory(folder);
    } catch (const std::exception& error) {
        LogError(error.what());
    }
}

bool PersistenceManager::ResetOnNextLaunch() {
    return Manager() != nullptr && Global::SavesController::ResetOnNextLaunch();
}

void PersistenceManager::SetResetOnNextLaunch(bool value) {
    if (Manager() != nullptr) Global::SavesController::SetResetOnNextLaunch(value);
}

std::string PersistenceManager::PersistentDataPath() {
    return Quellix::Paths::Combine(Quellix::Paths::RootDirectory(), PersistenceManagerComponent::kFolderName);
}

std::string PersistenceManager::EncryptSaveFile(const SaveFile& record) {
    return Quellix::Security::XorEncryption::Default().Encode(engine::json::JsonUtility::ToJson(record));
}

std::optional<SaveFile> PersistenceManager::DecryptSaveFile(std::string_view text) {
    std::optional<SaveFile> record = DecryptString<SaveFile>(text);
    // Parsing leaves unknown skins null, so this runs before anyone gets the record. It needs the
    // skins list to be available by then.
    if (record) record->ResolveSkins();
    return record;
}

std::optional<std::string> PersistenceManager::DecryptToJson(std::string_view text) {
    // Checked here too, because a text can reach this point without having passed through
    // LoadAsEncryptedString.
    if (text.size() > PersistenceManagerComponent::kMaxSaveTextBytes) {
        LogUnreadable("the save text is longer than the record can be");
        return std::nullopt;
    }
    std::optional<std::string> json = Quellix::Security::XorEncryption::Default().Decode(text);
    if (json && !base::IsValidUtf8(*json)) {
        LogUnreadable("the save text is not UTF-8");
        return std::nullopt;
    }
    return json;
}

void PersistenceManager::LogUnreadable(std::string_view reason) { LogError(reason); }

}  // namespace Vornak
