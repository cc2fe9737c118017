// The engine's file operations: round trips of text and bytes, the folder
// operations, and each failure raised as the base exception kind that the
// core library classifies.

#include "base/Exceptions.h"
#include "engine/files/File.h"
#include "engine/files/FileService.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

using testing::FaultyFileCalls;
using testing::FileCall;
using testing::HeadlessEngine;
using testing::TemporaryFolder;

class FileServiceTest : public ::testing::Test {
protected:
    // The name has to be relative: joining an absolute path would replace the folder and lead out
    // of it.
    std::filesystem::path At(std::string_view name) const { return folder.path() / name; }

    TemporaryFolder folder;
    // Used directly, with no engine running. Only the facade test at the end needs one.
    FileService files;
};

TEST_F(FileServiceTest, TextAndBytesRoundTrip) {
    // The two escaped bytes are one accented letter in UTF-8. Reading the file back as bytes shows
    // that the text is stored as it is, with no byte order mark unless one is asked for.
    files.WriteAllText(At("plain"), "h\xC3\xA9llo");
    EXPECT_EQ(files.ReadAllBytes(At("plain")), "h\xC3\xA9llo");

    files.WriteAllText(At("marked"), "abc", ByteOrderMark::With);
    EXPECT_EQ(files.ReadAllBytes(At("marked")),
              "\xEF\xBB\xBF"
              "abc");
    // Reading as text drops the mark that reading as bytes keeps.
    EXPECT_EQ(files.ReadAllText(At("marked")), "abc");
    // Three bytes of mark and three of text: the length is that of the file, not of the text.
    EXPECT_EQ(files.Length(At("marked")), 6);

    // The length is given because the literal starts with a NUL, where the string would otherwise
    // end at once. The line ends in it would show any newline translation.
    const std::string bytes("\0\xFF\n\r", 4);
    files.WriteAllBytes(At("bytes"), bytes);
    EXPECT_EQ(files.ReadAllBytes(At("bytes")), bytes);

    // The file does not exist yet, so the first append has to create it.
    files.AppendAllText(At("log"), "one\n");
    files.AppendAllText(At("log"), "two\n");
    EXPECT_EQ(files.ReadAllText(At("log")), "one\ntwo\n");

    // The old content had six bytes and this has five, so without truncation the file would read
    // "shorto".
    files.WriteAllText(At("plain"), "short");  // truncates
    EXPECT_EQ(files.ReadAllText(At("plain")), "short");

    files.Replace(At("plain"), "replaced");
    EXPECT_EQ(files.ReadAllText(At("plain")), "replaced");
}

TEST_F(FileServiceTest, CopyDeleteAndFolders) {
    files.WriteAllText(At("a"), "A");
    files.Copy(At("a"), At("b"), false);
    EXPECT_EQ(files.ReadAllText(At("b")), "A");
    // Without the overwrite flag an existing target is an error, even though its content is the
    // same.
    EXPECT_THROW(files.Copy(At("a"), At("b"), false), base::IOException);
    // The source is changed first, so that the overwriting copy has something new to show.
    files.WriteAllText(At("a"), "A2");
    files.Copy(At("a"), At("b"), true);
    EXPECT_EQ(files.ReadAllText(At("b")), "A2");

    files.Delete(At("b"));
    EXPECT_FALSE(files.Exists(At("b")));
    files.Delete(At("b"));  // already gone: no error
    // A missing file is accepted, but a missing folder on the way to it is not.
    EXPECT_THROW(files.Delete(At("none/b")), base::DirectoryNotFoundException);

    files.CreateDirectory(At("x/y/z"));
    files.CreateDirectory(At("x/y/z"));  // already there: no error
    EXPECT_TRUE(files.DirectoryExists(At("x/y/z")));
    EXPECT_FALSE(files.Exists(At("x/y")));  // a folder is not a file
    // Written in reverse order, so that the sorted list below cannot come from the order of
    // creation.
    files.WriteAllText(At("x/b"), "");
    files.WriteAllText(At("x/a"), "");
    const std::vector<std::filesystem::path> listed = files.GetFiles(At("x"));
    ASSERT_EQ(listed.size(), 2u);  // files only, sorted; the folder y is left out
    EXPECT_EQ(listed[0], At("x/a"));
    EXPECT_EQ(listed[1], At("x/b"));
    EXPECT_THROW(files.GetFiles(At("missing")), base::DirectoryNotFoundException);
}

TEST_F(FileServiceTest, LastWriteTimeRoundTrips) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the page's file layer does not keep the file times set on it");
    files.WriteAllText(At("t"), "x");
    // The odd 123 ticks at the end would be lost if the time were rounded to a coarser unit on its
    // way to the file or back.
    const base::DateTime when(base::DateTime::UnixEpochTicks + 16'000'000'000'000'123, base::DateTimeKind::Utc);
    files.SetLastWriteTimeUtc(At("t"), when);
    EXPECT_EQ(files.GetLastWriteTimeUtc(At("t")).Ticks(), when.Ticks());
    EXPECT_EQ(files.GetLastWriteTimeUtc(At("t")).Kind(), base::DateTimeKind::Utc);
    // A time just before the epoch is negative. File times hold whole seconds and a fraction that
    // is not negative, so -5 ticks has to become second -1 plus the rest; rounding toward zero
    // would give a different time.
    const base::DateTime early(base::DateTime::UnixEpochTicks - 5, base::DateTimeKind::Utc);
    files.SetLastWriteTimeUtc(At("t"), early);
    EXPECT_EQ(files.GetLastWriteTimeUtc(At("t")).Ticks(), early.Ticks());
    EXPECT_EQ(files.ReadAllText(At("t")), "x");
    EXPECT_THROW(files.GetLastWriteTimeUtc(At("missing")), base::FileNotFoundException);
}

TEST_F(FileServiceTest, EachFailureRaisesItsKind) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the page's file layer has no permissions to refuse with");
    FaultyFileCalls faults;
    // From here on the service makes its calls through faults, which passes them on to the real
    // file system until a fault is set.
    files.InterposeCalls(faults);
    files.WriteAllText(At("exists"), "x");
    // Longer than the 255 bytes that common file systems allow for one name.
    const std::string tooLong(300, 'n');
    struct Case {
        const char* name;
        FileCall call;
        int error;  // 0: no fault, the failure is real
        std::function<void()> operation;
        const char* typeName;
        // Only the start is compared, because the rest can hold the path, which differs with each
        // temporary folder.
        const char* messageStart;
    };
    // Where the error is 0 the call column is not used, and the path itself makes the operation
    // fail. Several codes share one kind: ENOSPC and EDQUOT both read as a full disk, and EACCES
    // and EPERM both as denied access. The disk-full case on close shows that an error reported
    // only at that point is not lost.
    const Case cases[] = {
        {"missing file", FileCall::Open, 0, [&] { files.ReadAllText(At("none")); }, "System.IO.FileNotFoundException",
         "Could not find file"},
        {"missing folder", FileCall::Open, 0, [&] { files.WriteAllText(At("none/f"), "x"); },
         "System.IO.DirectoryNotFoundException", "Could not find a part of the path"},
        {"name too long", FileCall::Open, 0, [&] { files.WriteAllText(At(tooLong), "x"); },
         "System.IO.PathTooLongException", "The path"},
        {"empty path", FileCall::Open, 0, [&] { files.ReadAllText(""); }, "System.ArgumentException",
         "Empty path name is not legal."},
        {"NUL in path", FileCall::Open, 0, [&] { files.ReadAllText(At(std::string("a\0b", 3))); },
         "System.ArgumentException", "Null character in path."},
        {"access denied", FileCall::Open, EACCES, [&] { files.ReadAllText(At("exists")); },
         "System.UnauthorizedAccessException", "Access to the path"},
        {"disk full", FileCall::Write, ENOSPC, [&] { files.WriteAllText(At("exists"), "y"); }, "System.IO.IOException",
         "Disk full."},
        {"disk full on close", FileCall::Close, EDQUOT, [&] { files.AppendAllText(At("exists"), "y"); },
         "System.IO.IOException", "Disk full."},
        {"in use", FileCall::Open, EBUSY, [&] { files.WriteAllText(At("exists"), "y"); }, "System.IO.IOException",
         "Sharing violation on path"},
        {"read-only", FileCall::Rename, EROFS, [&] { files.Replace(At("exists"), "y"); }, "System.IO.IOException",
         "Writing is not permitted"},
        {"other", FileCall::Read, EIO, [&] { files.ReadAllBytes(At("exists")); }, "System.IO.IOException",
         "could not read"},
        {"folder refused", FileCall::MakeDirectory, EACCES, [&] { files.CreateDirectory(At("p/q")); },
         "System.UnauthorizedAccessException", "Access to the path"},
        {"time refused", FileCall::SetTimes, EPERM,
         [&] { files.SetLastWriteTimeUtc(At("exists"), base::DateTime::UnixEpoch()); },
         "System.UnauthorizedAccessException", "Access to the path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set just before the operation, so that the fault meets this case's call and no earlier
        // one.
        if (c.error != 0) faults.FailNext(c.call, c.error);
        try {
            c.operation();
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const base::Exception& e) {
            EXPECT_STREQ(e.TypeName(), c.typeName);
            EXPECT_TRUE(e.Message().starts_with(c.messageStart)) << e.Message();
        }
    }
    // Every fault fired once and is spent.
    EXPECT_NO_THROW(files.ReadAllText(At("exists")));
}

TEST(FileFacadeTest, ReachesTheRunningEnginesService) {
    // The facade's static functions take no service, so an engine has to be running before they
    // are called, even though the test does not mention it again.
    HeadlessEngine h;
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "f";
    File::WriteAllText(path, "via facade");
    EXPECT_TRUE(File::Exists(path));
    EXPECT_EQ(File::ReadAllText(path), "via facade");
    EXPECT_TRUE(Directory::Exists(folder.path()));
}

}  // namespace
}  // namespace engine
