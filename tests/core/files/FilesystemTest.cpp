/*
 * Exercises JSON files, touching, deleting and listing on real files in the engine's folder, along
 * with the path helpers. Operations report success as a bool and leave the reason in a last result
 * that is read right after the call. They also record the path last modified, which later queries
 * use. Failures are provoked by injecting errno values beneath the engine's file layer, and the
 * translation from exception to result is also tested directly, without files.
 */
#include "core/files/Filesystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "core/diagnostics/FauxException.h"
#include "core/files/Paths.h"
#include "engine/files/File.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using engine::testing::FaultyFileCalls;
using engine::testing::FileCall;

// Binary mode keeps the byte order mark and line ends visible to the comparison. A file that
// cannot be opened gives an empty string, just as an empty file does.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class FilesystemTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& relative) const { return (h.folder() / relative).string(); }
    engine::testing::HeadlessEngine h;
};

TEST_F(FilesystemTest, WritesWithAMarkIntoNewFoldersAndReadsBack) {
    const std::string file = PathOf("spool/deep/events.json");
    ASSERT_TRUE(Filesystem::TryWriteJson(file, std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Filesystem::GetLastIOResult(), IOResult::Success);
    // The three bytes are the UTF-8 byte order mark. The literal works because the bracket is no
    // hex digit; a digit there would be absorbed into the last escape.
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[1,2,3]");
    FileEntry modified;
    ASSERT_TRUE(Filesystem::TryGetLastModified(modified));
    EXPECT_EQ(modified.FullName, std::filesystem::path(file));

    std::vector<int> back;
    ASSERT_TRUE(Filesystem::TryReadJson(file, back));
    EXPECT_EQ(back, (std::vector<int>{1, 2, 3}));
    JsonArrayPtr list;
    ASSERT_TRUE(Filesystem::TryReadJsonArray(file, list));
    EXPECT_EQ(list->size(), 3u);

    // Files without a mark read too; another encoding writes its own.
    std::ofstream(PathOf("plain.json"), std::ios::binary) << "[4]";
    ASSERT_TRUE(Filesystem::TryReadJson(PathOf("plain.json"), back));
    EXPECT_EQ(back, std::vector<int>{4});
    ASSERT_TRUE(Filesystem::TryWriteJson(PathOf("nomark.json"), 5, &TextEncoding::UTF8NoBOM()));
    EXPECT_EQ(Bytes(PathOf("nomark.json")), "5");
}

TEST_F(FilesystemTest, ReadsThatFindNothingUsable) {
    // The old 9 is there to show that a failed read clears the output instead of leaving it alone.
    std::vector<int> numbers{9};
    EXPECT_FALSE(Filesystem::TryReadJson(PathOf("missing.json"), numbers));
    EXPECT_EQ(Filesystem::GetLastIOResult(), IOResult::PathNotFound);
    EXPECT_TRUE(numbers.empty());

    std::ofstream(PathOf("object.json"), std::ios::binary) << R"({"a":1})";
    JsonArrayPtr list;
    // The file is valid JSON but holds an object, so the failure is not blamed on the path and the
    // output stays null.
    EXPECT_FALSE(Filesystem::TryReadJsonArray(PathOf("object.json"), list));
    EXPECT_EQ(Filesystem::GetLastIOResult(), IOResult::UnknownFailure);
    EXPECT_EQ(list, nullptr);
}

// Each failure kind of the file layer, through the engine's fault seam.
TEST_F(FilesystemTest, FailuresAreClassified) {
    struct Case {
        const char* name;
        FileCall call;
        int error;
        std::function<bool(const std::string&)> operation;
        IOResult result;
    };
    const auto write = [](const std::string& path) { return Filesystem::TryWriteJson(path, 1); };
    const auto touch = [](const std::string& path) { return Filesystem::TryTouch(path); };
    const auto remove = [](const std::string& path) { return Filesystem::TryDelete(FileEntry::Of(path)); };
    // The result depends on the error more than on the call: EACCES means not permitted for
    // opening, creating a folder and deleting, and EIO is unknown for both a flush and a folder.
    const Case cases[] = {
        {"full disk", FileCall::Write, ENOSPC, write, IOResult::DiskFull},
        {"busy file", FileCall::Open, ETXTBSY, write, IOResult::FileAlreadyInUse},
        {"read-only disk", FileCall::Open, EROFS, write, IOResult::NotPermitted},
        {"access denied", FileCall::Open, EACCES, write, IOResult::NotPermitted},
        {"failed flush", FileCall::Sync, EIO, write, IOResult::UnknownFailure},
        {"folder refused", FileCall::MakeDirectory, EACCES, write, IOResult::NotPermitted},
        {"folder failed", FileCall::MakeDirectory, EIO, write, IOResult::UnknownFailure},
        {"touch refused", FileCall::SetTimes, EPERM, touch, IOResult::NotPermitted},
        {"delete refused", FileCall::Unlink, EACCES, remove, IOResult::NotPermitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder is created only when it is missing, so these cases write below one that does
        // not exist. Both can use the same name because the first attempt fails and creates
        // nothing.
        const bool needsFolder = c.call == FileCall::MakeDirectory;
        const std::string path = PathOf(std::string(needsFolder ? "new/" : "") + "target.json");
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the fault is armed. It also bypasses the engine's file layer.
        if (!needsFolder) std::ofstream(path, std::ios::binary) << "[0]";
        FaultyFileCalls faults;
        faults.FailNext(c.call, c.error);
        h.engine().files().InterposeCalls(faults);
        // EXPECT lets the test run on after a mismatch, so the reset below is reached. It has to
        // be, since faults is destroyed at the end of each round.
        EXPECT_FALSE(c.operation(path));
        h.engine().files().ResetCalls();
        EXPECT_EQ(Filesystem::GetLastIOResult(), c.result);
        // This holds for failed writes and flushes too, so new content must not take the target's
        // place before it has been flushed. Opening the target and overwriting it directly would
        // lose the old content.
        if (!needsFolder) {
            EXPECT_EQ(Bytes(path), "[0]");  // the old content survives
        }
    }

    // The length of 8 counts the embedded null. Without it the string would end at "bad", which is
    // a valid name.
    EXPECT_FALSE(Filesystem::TryWriteJson(PathOf(std::string("bad\0name", 8)), 1));
    EXPECT_EQ(Filesystem::GetLastIOResult(), IOResult::PathNotValid);
}

TEST_F(FilesystemTest, ErrorsByKindAndMessage) {
    // The auto parameter keeps the exact exception type. A parameter of a base type would slice
    // the error and lose the kind being tested.
    const auto wrapped = [](auto inner) {
        return std::make_exception_ptr(UnanticipatedException(std::make_exception_ptr(inner)));
    };
    struct Case {
        std::exception_ptr error;
        IOResult result;
    };
    // No error at all is a success. Plain I/O errors are told apart by message, and "Disk full"
    // matches with or without more text behind it, while the other listed kinds are decided by
    // type. Wrappers are opened repeatedly: the faux one holds an unanticipated one, which holds
    // the disk error. A wrapper with nothing inside stays unknown.
    const Case cases[] = {
        {nullptr, IOResult::Success},
        {std::make_exception_ptr(base::IOException("Disk full. Nothing written")), IOResult::DiskFull},
        {std::make_exception_ptr(base::IOException("Operation not permitted")), IOResult::NotPermitted},
        {std::make_exception_ptr(base::IOException("Invalid handle")), IOResult::NotPermitted},
        {std::make_exception_ptr(base::IOException("Win32 IO returned 997. Path: x")), IOResult::FileAlreadyInUse},
        {std::make_exception_ptr(base::IOException("Something else")), IOResult::UnknownFailure},
        {std::make_exception_ptr(base::FileNotFoundException("File does not exist!")), IOResult::PathNotFound},
        {std::make_exception_ptr(base::DirectoryNotFoundException()), IOResult::PathNotFound},
        {std::make_exception_ptr(base::PathTooLongException()), IOResult::PathNotValid},
        {std::make_exception_ptr(base::SecurityException()), IOResult::NotPermitted},
        {std::make_exception_ptr(base::UnauthorizedAccessException()), IOResult::NotPermitted},
        {wrapped(base::ArgumentException("Invalid path string \"\".", "filepath")), IOResult::PathNotValid},
        {std::make_exception_ptr(FauxException(wrapped(base::IOException("Disk full")))), IOResult::DiskFull},
        {std::make_exception_ptr(FauxException()), IOResult::UnknownFailure},
        {std::make_exception_ptr(UnanticipatedException("Some other squelched exception case occurred.")),
         IOResult::UnknownFailure},
        // Only the two wrapper kinds are looked through.
        {std::make_exception_ptr(base::Exception("outer", std::make_exception_ptr(base::IOException("Disk full")))),
         IOResult::UnknownFailure},
        {std::make_exception_ptr(std::runtime_error("odd")), IOResult::UnknownFailure},
    };
    for (const Case& c : cases) EXPECT_EQ(Filesystem::InterpretException(c.error), c.result);
}

TEST_F(FilesystemTest, TouchAndDelete) {
    const std::string file = PathOf("session.json");
    ASSERT_TRUE(Filesystem::TryTouch(file));
    EXPECT_EQ(Bytes(file), "");
    std::ofstream(file, std::ios::binary) << "kept";
    // A date far in the past makes the touch visible, where two times from the same moment could
    // hardly be told apart.
    engine::File::SetLastWriteTimeUtc(file, base::DateTime(2001, 1, 1, 0, 0, 0, base::DateTimeKind::Utc));
    ASSERT_TRUE(Filesystem::TryTouch(file));
    EXPECT_EQ(Bytes(file), "kept");
    EXPECT_GT(engine::File::GetLastWriteTimeUtc(file).Year(), 2001);

    ASSERT_TRUE(Filesystem::TryDelete(FileEntry::Of(file)));
    EXPECT_FALSE(engine::File::Exists(file));
    FileEntry modified;
    // The recorded path outlives its file: the call returns false but still fills in the name.
    EXPECT_FALSE(Filesystem::TryGetLastModified(modified));  // the deleted file
    EXPECT_EQ(modified.FullName, std::filesystem::path(file));

    // Nothing to delete is no failure and changes no recorded path.
    ASSERT_TRUE(Filesystem::TryTouch(PathOf("other.json")));
    EXPECT_TRUE(Filesystem::TryDelete(FileEntry::Of(file)));
    EXPECT_TRUE(Filesystem::TryDelete(std::nullopt));
    EXPECT_EQ(Filesystem::GetLastIOResult(), IOResult::Success);
    // Had either of the deletes above recorded a path, this would no longer name other.json.
    ASSERT_TRUE(Filesystem::TryGetLastModified(modified));
    EXPECT_EQ(modified.FullName, std::filesystem::path(PathOf("other.json")));

    // session.json is gone, so other.json is the one file left. A path to a file lists that file
    // itself, and a missing path gives an empty list and no error.
    EXPECT_EQ(Filesystem::GetFiles(h.folder().string()).size(), 1u);
    EXPECT_EQ(Filesystem::GetFiles(PathOf("other.json")).size(), 1u);
    EXPECT_TRUE(Filesystem::GetFiles(PathOf("nothing")).empty());
}

TEST(Paths, ExtractDirectoryPath) {
    struct Case {
        const char* path;
        bool trailing;
        bool ok;
        const char* dir;
    };
    const Case cases[] = {
        {"a/b/c.json", false, true, "a/b"},
        {"a/b/c.json", true, true, "a/b/"},
        {"a/b/", false, true, "a"},
        {"a\\b\\c", false, true, "a\\b"},
        {"", false, false, ""},
        {"/", false, false, ""},
        {"/x", false, true, "/x"},  // an only separator in front is kept with the rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string dir;
        EXPECT_EQ(Paths::ExtractDirectoryPath(std::string_view(c.path), dir, c.trailing), c.ok);
        EXPECT_EQ(dir, c.dir);
    }
    std::string dir = "x";
    EXPECT_FALSE(Paths::ExtractDirectoryPath(std::nullopt, dir));
    EXPECT_FALSE(Paths::IsValidPath(std::nullopt));
    // The explicit length of 3 carries the null into the view, which would otherwise stop after
    // the a.
    EXPECT_FALSE(Paths::IsValidPath(std::string_view("a\0b", 3)));
    EXPECT_TRUE(Paths::IsValidPath("a/b"));
}

}  // namespace
}  // namespace Quellix::Ostrel
