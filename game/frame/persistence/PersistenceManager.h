#pragma once
// The save file. PersistenceManagerComponent, a start-up step, loads the
// record from "VORNAK_SAVE_FILE" (or its ".bak" copy) in the folder
// "PersistentData" and performs every write; the static facade
// PersistenceManager forwards to it and does nothing (or gives none) before
// the step registered it. Game code changes the record only through
// SaveWithModifications, which writes it to both files a frame later.
//
// The file is the record as compact engine JSON, scrambled (XorEncryption:
// obfuscation, not protection) and Base64, without a byte-order mark; its
// hash sits in the preferences (SaveFileHashVerificationHelper). A text that
// is not Base64, UTF-8 or a JSON object, or is longer than kMaxSaveTextBytes,
// is unreadable.
//
// Load: no file, or ResetOnNextLaunch set: a new record. A candidate (the
// save file, else the backup) that passes the hash check and parses is
// used; one that passes but does not parse falls back to a different
// backup, which is then written to both files. A failed check resets; the
// backup is not tried then.
//
// Writes of one frame are made once each, late: a request for a file that
// is already waiting replaces the one waiting (the text is made at write
// time from the record as it then is, so nothing else would differ). When a
// hashed file fails to be written, the writes after it in that frame are
// dropped, so the backup never holds a text whose hash was not stored.
// Main thread.

#include "engine/json/JsonUtility.h"
#include "game/frame/persistence/SaveFile.h"
#include "game/frame/startup/GameInitialization.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vornak {

class PersistenceManagerComponent : public GameInitialization {
public:
    static constexpr std::size_t kMaxSaveTextBytes = 1 << 20;
    static constexpr const char* kFolderName = "PersistentData";
    static constexpr const char* kSaveFileName = "VORNAK_SAVE_FILE";

    std::string _vornakSaveFileKey = kSaveFileName;
    std::string _vornakBackupSaveFileKey = std::string(kSaveFileName) + ".bak";

    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::PersistenceManager; }
    engine::Routine Initialize() override;

    SaveFile* GetSaveFile() const { return saveFile_.get(); }
    void SetSaveFile(std::shared_ptr<SaveFile> saveFile) { saveFile_ = std::move(saveFile); }

    // Writes `object` as it then is to the file `key` a frame later.
    template <class T>
    void Save(std::string key, std::shared_ptr<T> object) {
        ScheduleWrite(std::move(key), [object] { return engine::json::JsonUtility::ToJson(*object); });
    }
    // The current record to the save file and to the backup.
    void SaveRecord();
    // A new record, written to both files.
    void ResetPersistentData();
    // Clears the folder and starts the next launch with a new record.
    void DeleteSaveData();
    const std::string& GetSaveFileKey() const { return _vornakSaveFileKey; }
    const std::string& GetBackupSaveFileKey() const { return _vornakBackupSaveFileKey; }

private:
    using Serialize = std::function<std::string()>;
    struct PendingWrite {
        std::string key;
        Serialize serialize;
    };

    engine::Routine Load();
    void ScheduleWrite(std::string key, Serialize serialize);
    engine::Routine WriteNextFrame();
    // False when the file was not written.
    bool Write(const std::string& key, const std::string& text) const;

    std::shared_ptr<SaveFile> saveFile_;
    std::vector<PendingWrite> pending_;
};

class PersistenceManager {
public:
    PersistenceManager() = delete;

    template <class T>
    static void Save(std::string key, std::shared_ptr<T> object) {
        if (PersistenceManagerComponent* manager = Manager()) manager->Save(std::move(key), std::move(object));
    }
    static void SaveWithModifications(const std::function<void(SaveFile&)>& action);
    static SaveFile* GetCurrentSaveFile();
    // The file's text; `defaultValue` when it does not exist (or cannot be read, logged).
    static std::optional<std::string> LoadAsEncryptedString(std::string_view key,
                                                            std::optional<std::string> defaultValue = std::nullopt);
    static bool ObjectExists(std::string_view key);
    // None when the text is unreadable (see the component).
    template <class T>
    static std::optional<T> DecryptString(std::string_view text) {
        const std::optional<std::string> json = DecryptToJson(text);
        if (!json) return std::nullopt;
        try {
            return engine::json::JsonUtility::FromJson<T>(*json);
        } catch (const std::exception& error) {
            LogUnreadable(error.what());
            return std::nullopt;
        }
    }
    // Empties the folder (a file that cannot be deleted is logged) and makes sure it exists.
    static void ClearSaveData();
    static bool ResetOnNextLaunch();
    static void SetResetOnNextLaunch(bool value);
    static std::string PersistentDataPath();

    static void SetManager(PersistenceManagerComponent* manager);

    // The scrambled text of a record; and back, None when unreadable. Need no component.
    static std::string EncryptSaveFile(const SaveFile& record);
    static std::optional<SaveFile> DecryptSaveFile(std::string_view text);

private:
    static PersistenceManagerComponent* Manager();
    static std::optional<std::string> DecryptToJson(std::string_view text);
    static void LogUnreadable(std::string_view reason);
};

}  // namespace Vornak
