/*
 * Each function passes its arguments unchanged to the FileService of the running engine and
 * returns what the service answers. No path, handle or result is kept here, so an exception raised
 * by the service reaches the caller as it is. Checks on paths belong in the service, where code
 * that bypasses this facade gets them too.
 */
#include "engine/files/File.h"

#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Looked up again on each call and not cached, so a call reaches the files of whichever engine is
// current at that moment.
FileService& Files() { return Engine::Current().files(); }

}  // namespace

std::string File::ReadAllBytes(const std::filesystem::path& path) { return Files().ReadAllBytes(path); }
std::string File::ReadAllText(const std::filesystem::path& path) { return Files().ReadAllText(path); }
void File::WriteAllBytes(const std::filesystem::path& path, std::string_view bytes) {
    Files().WriteAllBytes(path, bytes);
}
void File::WriteAllText(const std::filesystem::path& path, std::string_view text, ByteOrderMark mark) {
    Files().WriteAllText(path, text, mark);
}
void File::AppendAllText(const std::filesystem::path& path, std::string_view text) {
    Files().AppendAllText(path, text);
}
void File::Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite) {
    Files().Copy(from, to, overwrite);
}
void File::Replace(const std::filesystem::path& path, std::string_view bytes) { Files().Replace(path, bytes); }
void File::Delete(const std::filesystem::path& path) { Files().Delete(path); }
bool File::Exists(const std::filesystem::path& path) { return Files().Exists(path); }
std::int64_t File::Length(const std::filesystem::path& path) { return Files().Length(path); }
base::DateTime File::GetLastWriteTimeUtc(const std::filesystem::path& path) {
    return Files().GetLastWriteTimeUtc(path);
}
void File::SetLastWriteTimeUtc(const std::filesystem::path& path, base::DateTime time) {
    Files().SetLastWriteTimeUtc(path, time);
}

// The service's plain Exists accepts regular files only, so folders need DirectoryExists. For an
// existing folder this answers true while File::Exists answers false.
bool Directory::Exists(const std::filesystem::path& path) { return Files().DirectoryExists(path); }
void Directory::CreateDirectory(const std::filesystem::path& path) { Files().CreateDirectory(path); }
std::vector<std::filesystem::path> Directory::GetFiles(const std::filesystem::path& folder) {
    return Files().GetFiles(folder);
}

}  // namespace engine
