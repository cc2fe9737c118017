/*
 * Declares stateless functions that mirror the service's operations, split into those on files and
 * those on folders. Since each one goes through Engine::Current(), calls belong in the time an
 * engine is running. The default arguments are repeated from the service or added here, so a
 * change to them has to be made in this header as well.
 */
#pragma once
// The engine's static file facade over the running engine's file service
// (see FileService for the failures each raises).
//
//   File::Replace(Application::persistentDataPath() + "/save", text);

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "engine/files/FileService.h"

namespace engine {

class File {
public:
    static std::string ReadAllBytes(const std::filesystem::path& path);
    static std::string ReadAllText(const std::filesystem::path& path);
    // Truncates and rewrites the file in place; Replace is the one that keeps the old content
    // until the new is complete.
    static void WriteAllBytes(const std::filesystem::path& path, std::string_view bytes);
    static void WriteAllText(const std::filesystem::path& path, std::string_view text,
                             ByteOrderMark mark = ByteOrderMark::Without);
    static void AppendAllText(const std::filesystem::path& path, std::string_view text);
    // The service has no default for `overwrite`; this one makes an existing target an
    // IOException.
    static void Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite = false);
    static void Replace(const std::filesystem::path& path, std::string_view bytes);
    static void Delete(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    static std::int64_t Length(const std::filesystem::path& path);
    static base::DateTime GetLastWriteTimeUtc(const std::filesystem::path& path);
    static void SetLastWriteTimeUtc(const std::filesystem::path& path, base::DateTime time);
};

class Directory {
public:
    static bool Exists(const std::filesystem::path& path);
    static void CreateDirectory(const std::filesystem::path& path);
    static std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& folder);
};

}  // namespace engine
