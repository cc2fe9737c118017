#pragma once
// The queue's spool files: one compact JSON array of records per file,
// named by the Unix milliseconds of its writing in the spool folder. A file
// is written whole beside its name and renamed onto it (the core library's
// atomic write), so a reader sees a complete file or none; the writer's
// temporary files are never read. A file is deleted only once it was read
// and holds no JSON array: one that could not be read for a passing cause
// (an I/O error, too many open files) waits for the next reload.

#include <string>
#include <vector>

#include "core/json/JsonContainers.h"
#include "framework/ztr/RecordMap.h"

namespace Quellix::ZTR {

class SpoolFolder {
public:
    enum class Read { Records, NotAnArray, Unavailable };

    explicit SpoolFolder(std::string directory) : m_Directory(std::move(directory)) {}

    const std::string& Directory() const { return m_Directory; }
    // The current Unix milliseconds, or the next number no file has yet.
    std::string NewFilePath() const;
    // False with the cause recorded for Filesystem::GetLastIOResult.
    bool TryWrite(const RecordList& records) const;
    // The files in name order, without the writer's temporary files.
    std::vector<std::string> Files() const;
    Read TryRead(const std::string& path, Ostrel::JsonArrayPtr& records) const;
    // A file of unreadable content: deleted, with its name in the log.
    static void Discard(const std::string& path);
    // A file that could not be read now: kept for the next reload, with its name in the log.
    static void Keep(const std::string& path);
    static bool IsWriterTemporary(const std::string& fileName);

private:
    std::string m_Directory;
};

}  // namespace Quellix::ZTR
