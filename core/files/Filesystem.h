#pragma once
// JSON data in files. The Try operations answer with a flag and record the
// error behind a failure; GetLastIOResult classifies the latest one. Writes
// replace the file atomically (write, flush to disk, rename), so a crash
// leaves the old content or the new. Files are UTF-8 with a byte-order mark
// unless another encoding is given; reading accepts either.
//
// The recorded results are process-wide and unguarded: keep an operation and
// the query that follows it on one thread.

#include <any>
#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "core/diagnostics/UnanticipatedException.h"
#include "core/files/IOResult.h"
#include "core/json/JsonAuthority.h"
#include "core/json/JsonContainers.h"
#include "core/text/TextEncoding.h"

namespace Quellix::Ostrel {

// A file's full path and whether it exists (as it was when made).
struct FileEntry {
    std::filesystem::path FullName;
    bool Exists = false;

    static FileEntry Of(const std::filesystem::path& path);
};

class Filesystem {
public:
    template <class T>
    static bool TryWriteJson(const std::string& filepath, const T& data, const TextEncoding* encoding = nullptr);
    // obj is the default of T whenever the result is false.
    template <class T>
    static bool TryReadJson(const std::string& filepath, T& obj, const TextEncoding* encoding = nullptr);
    // arr is none unless the file holds a list.
    static bool TryReadJsonArray(const std::string& filepath, JsonArrayPtr& arr,
                                 const TextEncoding* encoding = nullptr);

    // Makes the folder of filepath; raises ArgumentException for an invalid
    // path and IOException when the folder cannot be made.
    static void MakePathTo(const std::string& filepath);
    // A missing file or none is no failure.
    static bool TryDelete(const std::optional<FileEntry>& file);
    // Sets the last-write time to now, or makes the file empty.
    static bool TryTouch(const std::string& filepath);
    // A folder's own files, the one file at path, or nothing.
    static std::vector<FileEntry> GetFiles(const std::string& path);
    // The last file written, touched or deleted; whether it exists. Raises
    // ArgumentException before any was.
    static bool TryGetLastModified(FileEntry& file);

    static IOResult GetLastIOResult();
    static IOResult InterpretException(const std::exception_ptr& ex);

    static std::exception_ptr LastException() { return s_ExceptionRingBuf[s_ExceptionRingIdx % 4]; }
    static void SetLastException(std::exception_ptr ex) {
        ++s_ExceptionRingIdx;
        s_ExceptionRingBuf[s_ExceptionRingIdx % 4] = std::move(ex);
    }

private:
    static const TextEncoding& EncodingOr(const TextEncoding* encoding) {
        return encoding ? *encoding : *s_DefaultEncoding;
    }
    // The encoded text replaces the file's content.
    static void WriteText(const std::string& filepath, const std::string& text, const TextEncoding& encoding);
    static std::string ReadText(const std::string& filepath);
    static bool RecordMissing(const std::string& filepath);
    // Records the error in flight: JSON, IO, access and security errors as
    // they are, anything else wrapped.
    static void RecordCurrent();

    static inline const TextEncoding* s_DefaultEncoding = &TextEncoding::UTF8();
    static inline std::string s_LastModifiedPath;
    static inline std::array<std::exception_ptr, 4> s_ExceptionRingBuf{};
    static inline int32_t s_ExceptionRingIdx = 0;
};

template <class T>
bool Filesystem::TryWriteJson(const std::string& filepath, const T& data, const TextEncoding* encoding) {
    try {
        MakePathTo(filepath);
        std::ostringstream text;
        JsonAuthority::Write(data, text, nullptr);
        WriteText(filepath, text.str(), EncodingOr(encoding));
        s_LastModifiedPath = filepath;
        SetLastException(nullptr);
        return true;
    } catch (...) {
        RecordCurrent();
        return false;
    }
}

template <class T>
bool Filesystem::TryReadJson(const std::string& filepath, T& obj, const TextEncoding* /*encoding*/) {
    obj = T{};
    try {
        if (RecordMissing(filepath)) return false;
        std::istringstream stream(ReadText(filepath));
        if (JsonAuthority::TryRead<T>(stream, obj)) {
            SetLastException(nullptr);
            return true;
        }
        SetLastException(
            std::make_exception_ptr(UnanticipatedException("Some other squelched exception case occurred.")));
    } catch (...) {
        RecordCurrent();
    }
    obj = T{};
    return false;
}

}  // namespace Quellix::Ostrel
