/*
 * Wraps the engine's file calls and builds the framework's cache paths on the same root folder.
 * Paths arrive as text with '/' as the separator. Listing turns a standard exception into an empty
 * list and deleting passes it to the callback; the other calls have no handler of their own.
 */
#include "framework/files/FileUtils.h"

#include "engine/application/Application.h"
#include "engine/files/File.h"
#include "framework/files/Paths.h"

#include <filesystem>

namespace Quellix {

std::string FileUtils::GetRootDirectory() { return engine::Application::persistentDataPath(); }

std::vector<std::string> FileUtils::GetFiles(std::string_view path) {
    std::vector<std::string> files;
    try {
        for (const auto& file : engine::Directory::GetFiles(std::filesystem::path(path)))
            files.push_back(file.string());
    } catch (const std::exception&) {
        // Drops the names gathered so far, so a failure midway gives no partial list.
        files.clear();
    }
    return files;
}

void FileUtils::CreateDirectory(std::string_view path) {
    const std::string folder = GetDirectoryName(path);
    // A bare file name has no folder part, so there is nothing to make.
    if (!folder.empty() && !engine::Directory::Exists(folder)) engine::Directory::CreateDirectory(folder);
}

std::string FileUtils::GetDirectoryName(std::string_view path) {
    const std::size_t last = path.find_last_of('/');
    // The slash is kept: "a/b/c.txt" gives "a/b/", and "a/b/" gives itself, so CreateDirectory
    // makes the whole of a path that ends in a slash.
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

bool FileUtils::IsDirectoryExist(std::string_view path) {
    return engine::Directory::Exists(std::filesystem::path(path));
}
bool FileUtils::IsFileExist(std::string_view path) { return engine::File::Exists(std::filesystem::path(path)); }

void FileUtils::Delete(std::string_view path, const DeleteCallback& callback) {
    try {
        engine::File::Delete(std::filesystem::path(path));
        if (callback) callback(true, nullptr);
    } catch (const std::exception&) {
        if (callback) callback(false, std::current_exception());
    }
}

std::string Paths::RootDirectory() { return FileUtils::GetRootDirectory(); }
std::string Paths::ConfigCachePath() { return Combine(RootDirectory(), "baboy"); }
std::string Paths::AppUpdateConfigCachePath() { return Combine(RootDirectory(), "QxAppUpdate"); }
std::string Paths::CrossPromoConfigCachePath() { return Combine(RootDirectory(), "CrossPromo"); }
std::string Paths::Combine(std::string_view directory, std::string_view file) {
    // An absolute `file` replaces `directory` altogether, as the path operator defines.
    return (std::filesystem::path(directory) / std::filesystem::path(file)).string();
}

}  // namespace Quellix
