// A child process logs records, loses focus (spool writes) and uploads, and
// is killed (SIGKILL) at a moment from the table; a fresh process then runs
// until the spool is empty. Every record that was in a spool file at the
// kill reaches the back end; a record arrives twice only when an upload of
// it had reached the back end before the kill.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/files/FileCalls.h"
#include "engine/files/FileService.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/SpoolFolder.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/framework/ztr/ZtrTestbed.h"
#include "tests/framework/ztr/native/ZtrBackEnd.h"
#include "tests/support/RealTimeSteps.h"

namespace Quellix::ZTR::testing {
namespace {

using engine::testing::StepWithClockHeldUntil;

// The file calls of the child: a write of a spool file's temporary file
// writes half of its bytes, tells the parent and stops there for good.
class StallingSpoolWrites final : public engine::FileCalls {
public:
    explicit StallingSpoolWrites(int signal) : m_Signal(signal) {}
    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = m_Real.Open(path, flags, mode);
        if (fd >= 0 && std::string_view(path).find("ztr/logs/") != std::string_view::npos &&
            std::string_view(path).find(".tmp-") != std::string_view::npos) {
            m_Stalling = fd;
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (fd != m_Stalling || !m_Armed) return m_Real.Write(fd, data, size);
        m_Real.Write(fd, data, size / 2);
        Tell(m_Signal);
        for (;;) ::pause();
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return m_Real.Read(fd, buffer, size); }
    int Sync(int fd) override { return m_Real.Sync(fd); }
    int Close(int fd) override { return m_Real.Close(fd); }
    int Rename(const char* from, const char* to) override { return m_Real.Rename(from, to); }
    int Unlink(const char* path) override { return m_Real.Unlink(path); }
    int MakeDirectory(const char* path, mode_t mode) override { return m_Real.MakeDirectory(path, mode); }
    int SetTimes(const char* path, const timespec times[2]) override { return m_Real.SetTimes(path, times); }

    void Arm() { m_Armed = true; }
    static void Tell(int fd) {
        const char mark = '!';
        [[maybe_unused]] const ssize_t written = ::write(fd, &mark, 1);
    }

private:
    engine::FileCalls& m_Real = engine::SystemFileCalls::Instance();
    int m_Signal;
    int m_Stalling = -1;
    bool m_Armed = false;
};

void LogEvents(int count) {
    for (int i = 0; i < count; ++i) ZelkorCloud::Advanced::LogEvent("Kill", RecordMap());
}

// The child's side: the marks go to this descriptor.
constexpr int kMarkFd = 3;
constexpr const char* kChildVariable = "VORNAK_ZTR_KILL_CHILD";

// The child's timelines; each ends waiting to be killed.
enum class Moment { AfterFocusLoss, UploadInFlight, FocusLossInFlight, InsideSpoolWrite };

[[noreturn]] void RunChild(Moment moment, const ZtrTestbed::Options& options) {
    StallingSpoolWrites calls(kMarkFd);
    {
        ZtrTestbed run(options);
        run.h.engine().files().InterposeCalls(calls);
        run.Launch();
        // The session start goes out (and waits there when the back end holds it).
        if (!StepWithClockHeldUntil(run.h, [] { return ZelkorCloud::LogQueue().empty(); })) ::_exit(2);
        switch (moment) {
            case Moment::AfterFocusLoss:
                LogEvents(7);  // five sent at once and delivered, two waiting
                if (!StepWithClockHeldUntil(run.h, [] { return ZelkorCloud::Queue()->Pending().empty(); })) ::_exit(2);
                LogEvents(2);
                run.h.engine().NotifyFocus(false);  // the queue, and anything in flight, on disk
                StallingSpoolWrites::Tell(kMarkFd);
                break;
            case Moment::UploadInFlight:
                LogEvents(3);
                run.h.engine().NotifyFocus(false);
                run.h.clock().AdvanceSeconds(1);
                run.h.engine().NotifyFocus(true);
                // The reloader holds the file: its records are only in memory.
                if (!StepWithClockHeldUntil(run.h, [] { return !ZelkorCloud::Queue()->HeldSpoolFiles().empty(); })) {
                    ::_exit(2);
                }
                LogEvents(5);  // an immediate send, which the back end holds
                break;
            case Moment::FocusLossInFlight:
                LogEvents(5);  // an immediate send, which the back end holds (it may reach it after the focus loss)
                run.h.engine().NotifyFocus(false);  // the records in flight go to disk too
                StallingSpoolWrites::Tell(kMarkFd);
                break;
            case Moment::InsideSpoolWrite:
                run.SetReachable(false);
                LogEvents(6);  // five to a spool file
                LogEvents(1);
                calls.Arm();
                run.h.engine().NotifyFocus(false);  // this write stalls
                break;
        }
        // Frames (which carry the uploads on) until the kill.
        for (;;) StepWithClockHeldUntil(run.h, [] { return false; });
    }
}

// A fresh process: focus gains reload the spool until it is empty; exits 0
// then, 1 when records are left after thirty.
[[noreturn]] void RunFreshProcess(const ZtrTestbed::Options& options) {
    int status = 1;
    {
        ZtrTestbed run(options);
        run.Launch();
        for (int round = 0; round < 30 && status != 0; ++round) {
            run.Away(1);
            if (!StepUntilQuiet(run)) break;
            const auto queue = ZelkorCloud::Queue();
            bool spoolEmpty = true;
            for (const std::string& file : run.SpoolFiles()) spoolEmpty &= SpoolFolder::IsWriterTemporary(file);
            if (queue->Logs().empty() && queue->Pending().empty() && spoolEmpty) status = 0;
        }
        run.Step(5);
    }
    ::_exit(status);
}

ZtrTestbed::Options ChildOptions(int port, const std::filesystem::path& folder) {
    ZtrTestbed::Options options = ZtrBackEnd::OptionsFor(port, 30);
    options.persistent = folder;
    options.settings->interval = "1000s";
    return options;
}

// The child runs this test binary afresh (a fork alone would inherit the
// parent's threads and their locks): the variable names its role, the back
// end's port and the data folder.
pid_t Spawn(const std::string& role, int port, const std::filesystem::path& folder, int markFd) {
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KillTest.ChildProcessOfTheKillTest";
    std::string variable =
        std::string(kChildVariable) + "=" + role + ":" + std::to_string(port) + ":" + folder.string();
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = exe;
    char* arguments[] = {program.data(), filter.data(), nullptr};
    const pid_t child = ::fork();
    if (child != 0) return child;
    // Only calls that are safe after a fork, until the new program runs.
    if (markFd >= 0) ::dup2(markFd, kMarkFd);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
    for (int fd = kMarkFd + 1; fd < 1024; ++fd) ::close(fd);
    ::execve(program.c_str(), arguments, environment.data());
    ::_exit(127);
}

// Kills and reaps a child that a failed assertion would leave running.
struct KillOnExit {
    pid_t pid;
    ~KillOnExit() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

bool WaitForMark(int fd, std::chrono::milliseconds limit) {
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(limit.count())) <= 0) return false;
    char mark = 0;
    return ::read(fd, &mark, 1) == 1;
}

int Reap(pid_t child, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

std::set<std::string> UuidsOnDisk(const std::filesystem::path& folder) {
    std::set<std::string> uuids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (SpoolFolder::IsWriterTemporary(entry.path().filename().string())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        for (const std::string& uuid : ZtrBackEnd::UuidsIn(text)) uuids.insert(uuid);
    }
    return uuids;
}

TEST(KillTest, ChildProcessOfTheKillTest) {
    const char* variable = std::getenv(kChildVariable);
    if (variable == nullptr) GTEST_SKIP() << "the kill test's child process: runs only when that test starts it";
    const std::string text = variable;
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    const std::string role = text.substr(0, first);
    const ZtrTestbed::Options options =
        ChildOptions(std::stoi(text.substr(first + 1, second - first - 1)), text.substr(second + 1));
    if (role == "fresh") RunFreshProcess(options);
    RunChild(static_cast<Moment>(std::stoi(role)), options);
}

TEST(KillTest, RecordsOnDiskAtAKillReachTheBackEnd) {
    struct Case {
        const char* name;
        Moment moment;
        bool holds;  // the back end holds the uploads after the first
    };
    const Case cases[] = {
        {"after a focus loss", Moment::AfterFocusLoss, false},
        {"with an upload in flight", Moment::UploadInFlight, true},
        {"a focus loss with an upload in flight", Moment::FocusLossInFlight, true},
        {"inside a spool write", Moment::InsideSpoolWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TemporaryFolder folder;
        ZtrBackEnd back;
        if (c.holds) back.Hold();
        int marks[2];
        ASSERT_EQ(::pipe(marks), 0);
        const pid_t child =
            Spawn(std::to_string(static_cast<int>(c.moment)), back.server.port(), folder.path(), marks[1]);
        ASSERT_GT(child, 0);
        ::close(marks[1]);
        KillOnExit guard{child};
        if (c.holds) {
            // The session start is delivered (the child may send the next upload
            // before it is answered); the next upload waits at the back end.
            ASSERT_TRUE(WaitUntil([&] { return back.UploadCount() >= 1; }, std::chrono::seconds(30)));
            back.Release(0);
            ASSERT_TRUE(
                WaitUntil([&] { return back.UploadCount() == 2 && back.Waiting() == 1; }, std::chrono::seconds(30)))
                << "no upload in flight";
        }
        if (c.moment != Moment::UploadInFlight) {
            ASSERT_TRUE(WaitForMark(marks[0], std::chrono::milliseconds(30'000)))
                << "the child did not reach the moment";
        }
        ::kill(child, SIGKILL);
        guard.pid = 0;
        ASSERT_NE(Reap(child, std::chrono::seconds(10)), -1);
        ::close(marks[0]);

        const std::filesystem::path spool = folder.path() / "ztr/logs";
        std::set<std::string> expected = UuidsOnDisk(spool);
        EXPECT_FALSE(expected.empty());
        std::set<std::string> wentOut;
        const auto uploads = back.Uploads();
        for (const ZtrBackEnd::Upload& upload : uploads) wentOut.insert(upload.uuids.begin(), upload.uuids.end());
        // Records in flight at a focus loss must reach the back end too.
        if (c.moment == Moment::FocusLossInFlight)
            expected.insert(uploads.back().uuids.begin(), uploads.back().uuids.end());
        // Uploads held at the kill are answered to no one: they count as not delivered.
        const int atKill = static_cast<int>(uploads.size());
        back.SetPlan(
            [atKill](int upload) { return ZtrBackEnd::Reply{.status = upload < atKill && upload > 0 ? 500 : 200}; });
        back.ReleaseAll();

        const pid_t fresh = Spawn("fresh", back.server.port(), folder.path(), -1);
        ASSERT_GT(fresh, 0);
        KillOnExit freshGuard{fresh};
        const int status = Reap(fresh, std::chrono::seconds(90));
        freshGuard.pid = 0;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the fresh process did not empty the spool";

        const std::map<std::string, int> delivered = back.Delivered();
        for (const std::string& uuid : expected) EXPECT_TRUE(delivered.contains(uuid)) << "lost: " << uuid;
        for (const auto& [uuid, times] : delivered) {
            if (times > 1) {
                EXPECT_TRUE(wentOut.contains(uuid)) << "sent twice, never before the kill: " << uuid;
            }
        }
        for (const std::string& uuid : UuidsOnDisk(spool)) ADD_FAILURE() << "still on disk: " << uuid;
    }
}

}  // namespace
}  // namespace Quellix::ZTR::testing
