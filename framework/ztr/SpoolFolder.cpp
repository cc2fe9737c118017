/*
 * Stores batches of records as files named by time, lists them and reads them back. TryRead
 * separates content that is no array from a read that may succeed later, and its result tells the
 * caller whether Discard or Keep fits. To do so it looks at the file system's last exception right
 * after the failed read, before another file operation can replace it.
 */
#include "framework/ztr/SpoolFolder.h"

#include <exception>
#include <filesystem>

#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "core/files/Filesystem.h"
#include "core/log/Qonsole.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/File.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/Schema.h"

namespace Quellix::ZTR {

namespace {

// A cause that may pass: the file system refused or failed, the content was
// never seen. JSON and format errors, and a value that is no list, are the
// content's.
bool IsPassing(const std::exception_ptr& error) {
    // Follows the chain of inner exceptions, so an I/O error inside a wrapper still counts as
    // passing. The specific handlers stand before the one for base::Exception, which would only
    // unwrap them. A chain that ends without such an error gives false.
    std::exception_ptr current = error;
    while (current) {
        try {
            std::rethrow_exception(current);
        } catch (const base::IOException&) {
            return true;
        } catch (const base::UnauthorizedAccessException&) {
            return true;
        } catch (const base::SecurityException&) {
            return true;
        } catch (const base::Exception& wrapper) {
            current = wrapper.InnerException();
        } catch (...) {
            return false;
        }
    }
    return false;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string SpoolFolder::NewFilePath() const {
    // If 1000 and 1001 are taken, the loop below settles on 1002.
    int64_t millis = Schema::UnixMillis(base::DateTime::UtcNow().Ticks());
    std::string path = m_Directory + "/" + std::to_string(millis);
    // Two writes in one millisecond (or a clock set back) must not replace a file.
    while (engine::File::Exists(path)) path = m_Directory + "/" + std::to_string(++millis);
    return path;
}

bool SpoolFolder::TryWrite(const RecordList& records) const {
    const Ostrel::JsonArray list(records.begin(), records.end());
    return ClientJson::TryWriteFile(NewFilePath(), list);
}

std::vector<std::string> SpoolFolder::Files() const {
    std::vector<std::string> files;
    try {
        for (const Ostrel::FileEntry& file : Ostrel::Filesystem::GetFiles(m_Directory)) {
            if (!IsWriterTemporary(file.FullName.filename().string())) files.push_back(file.FullName.string());
        }
    } catch (const std::exception&) {
        // A failed listing is logged and the names gathered so far are returned, perhaps none, so
        // the caller needs no handler.
        Ostrel::Qonsole::NFE(std::current_exception());
    }
    return files;
}

SpoolFolder::Read SpoolFolder::TryRead(const std::string& path, Ostrel::JsonArrayPtr& records) const {
    if (ClientJson::TryReadArrayFile(path, records) && records) return Read::Records;
    // A file that has vanished counts as unavailable too, so NotAnArray is given just for one that
    // still exists and did not fail for a passing cause.
    if (!engine::File::Exists(path) || IsPassing(Ostrel::Filesystem::LastException())) return Read::Unavailable;
    return Read::NotAnArray;
}

void SpoolFolder::Discard(const std::string& path) {
    Ostrel::Qonsole::Warn("Deleted the spool file \"" + NameOf(path) + "\": it holds no JSON array of records.");
    Ostrel::Filesystem::TryDelete(Ostrel::FileEntry::Of(path));
}

void SpoolFolder::Keep(const std::string& path) {
    Ostrel::Qonsole::Warn("Kept the spool file \"" + NameOf(path) + "\" for the next reload: it could not be read.");
}

bool SpoolFolder::IsWriterTemporary(const std::string& fileName) {
    // The text before the mark is taken as the target's name, and the file must start with the
    // prefix the atomic writer makes for that name. Another file that merely contains the mark is
    // still listed.
    const size_t mark = fileName.find(".tmp-");
    return mark != std::string::npos &&
           fileName.starts_with(engine::AtomicFile::TemporaryPrefix(fileName.substr(0, mark)));
}

}  // namespace Quellix::ZTR
