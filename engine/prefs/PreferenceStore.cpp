/*
 * Serves typed reads and edits from an in-memory map that mirrors one file. Reads and edits take
 * the mutex and pass through LoadLocked, so the first of them reads the file and the later ones
 * find that done. Edits change only the map and raise changed_; Save then writes the whole map as
 * text through AtomicFile and lowers the flag. Save itself does not load, since changed_ can be
 * raised only after a load.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/files/AtomicFile.h"
#include "engine/log/LogService.h"
#include "engine/prefs/PrefsFile.h"

#include <fstream>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// The file's text, or none with the reason.
std::optional<std::string> ReadWhole(const std::filesystem::path& file, const std::filesystem::file_status& status,
                                     std::string& error) {
    std::error_code code;
    if (status.type() == std::filesystem::file_type::none) {
        error = "its status could not be read";
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = "not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        error = code.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so a huge file costs no memory; exactly 67108864
    // bytes still pass.
    if (size > PreferenceStore::kMaxFileBytes) {
        error = "larger than " + std::to_string(PreferenceStore::kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // The size was taken before opening, so both directions are checked: a file that has shrunk
    // fails the read, one that has grown still has a byte to peek. An empty file passes here and
    // is refused by PrefsFile::Read.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        error = "could not be read whole";
        return std::nullopt;
    }
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, LogService& log, FileCalls& calls)
    : file_(std::move(file)), log_(log), calls_(calls) {}

void PreferenceStore::Load() {
    const std::lock_guard lock(mutex_);
    LoadLocked();
}

void PreferenceStore::LoadLocked() {
    if (loaded_) return;
    // Set before reading, not after: the warning below may call back into the store on this
    // thread, and that call must find the load done instead of starting it again. It also means a
    // failed read is not retried.
    loaded_ = true;
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(file_, code);
    if (status.type() == std::filesystem::file_type::not_found) return;  // no preferences yet
    std::string error;
    const std::optional<std::string> text = ReadWhole(file_, status, error);
    std::optional<PrefEntries> entries;
    if (text) entries = PrefsFile::Read(*text, error);
    if (!entries) {
        log_.Write(LogType::Warning, LogOption::NoStacktrace,
                   "The preference file '" + file_.string() + "' is unreadable (" + error +
                       "); starting with no preferences.");
        return;
    }
    entries_ = std::move(*entries);
}

void PreferenceStore::Put(std::string_view key, PrefValue value) {
    const std::lock_guard lock(mutex_);
    LoadLocked();
    // The map compares a string_view directly, so a key string is built only when a new entry
    // needs one.
    if (auto found = entries_.find(key); found != entries_.end()) {
        found->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    changed_ = true;
}

template <class T>
T PreferenceStore::Get(std::string_view key, T defaultValue) {
    const std::lock_guard lock(mutex_);
    LoadLocked();
    const auto found = entries_.find(key);
    if (found == entries_.end()) return defaultValue;
    // get_if gives null for another type and nothing is converted: a key holding the integer 5
    // read through GetFloat yields the default.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Get<std::int32_t>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PreferenceStore::HasKey(std::string_view key) {
    const std::lock_guard lock(mutex_);
    LoadLocked();
    return entries_.find(key) != entries_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const std::lock_guard lock(mutex_);
    LoadLocked();
    if (auto found = entries_.find(key); found != entries_.end()) {
        entries_.erase(found);
        changed_ = true;
    }
}

void PreferenceStore::DeleteAll() {
    const std::lock_guard lock(mutex_);
    // Loads even though everything is dropped: otherwise the next call would read the old entries
    // back from the file.
    LoadLocked();
    entries_.clear();
    changed_ = true;
}

bool PreferenceStore::Save() {
    const std::lock_guard lock(mutex_);
    if (!changed_) return true;
    const std::string text = PrefsFile::Write(entries_);
    std::string error;
    // The same limit as in ReadWhole, so a file written here is never too large to load again.
    if (text.size() > kMaxFileBytes) {
        error = "the preferences take more than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        FileFailure failure;
        if (AtomicFile::Replace(calls_, file_, text, failure)) {
            changed_ = false;
            return true;
        }
        error = failure.Text();
    }
    log_.Write(LogType::Error, LogOption::NoStacktrace,
               "Could not save the preferences to '" + file_.string() + "': " + error);
    return false;
}

}  // namespace engine
