#pragma once
// The MD5 of the save file's scrambled text, kept in the preferences so that
// a file changed outside the game is noticed at load. Like the scrambler,
// this catches accidents and casual edits, not cheating: the hash sits
// beside the file, unkeyed, and anyone can recompute it.
//
// So that a kill at any point leaves a file that passes, a write goes:
// the new text's hash stored as pending and flushed; the file replaced;
// the hash made the stored one (pending cleared) and flushed. The check
// passes a text that matches either hash.

#include <string>
#include <string_view>

namespace Vornak {

class SaveFileHashVerificationHelper {
public:
    static constexpr const char* kHashMissingText = "Save file hash does not exist";
    static constexpr const char* kHashMismatchText = "Save file hash does not match with save file";

    // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
    static std::string HashOf(std::string_view text);

    // Before replacing the file: true once the pending hash is on disk.
    static bool OnSaveFileWriting(std::string_view encryptedSaveFile);
    // After a failed replacement: the pending hash is dropped (not flushed).
    static void OnSaveFileWriteFailed();
    // Stores the hash of a written text and flushes the preferences.
    static void OnSaveFileSaved(std::string_view encryptedSaveFile);
    // Failures are reported to the error log.
    static bool DoesSaveFileMatchHash(std::string_view saveFileString);

    static std::string SaveFileHash();
    static void SetSaveFileHash(std::string_view hash);
    static bool DidSetSaveFileHash();
    static void SetDidSetSaveFileHash(bool value);
};

}  // namespace Vornak
