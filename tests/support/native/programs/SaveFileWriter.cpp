// A program of the save-file kill test: it loads the record from a data
// folder as a start does, then changes fuds and skins and lets each change
// be written, reporting on its standard output:
//   "loaded <fuds> <equipped skin>"   once the start-up steps are done
//   "saved <fuds>"                    after each completed save
// Usage:
//   save_file_writer <folder> loop [go]   saves until it is killed (once the file
//                                         `go` exists, when one is named)
//   save_file_writer <folder> call <k>    one save, raising SIGKILL at its k-th
//                                         file call (preference flushes included);
//                                         when the save has fewer, "calls <n>" and exit 0
// The equipped skin of a record of f fuds is GameServices::kSkins[f % 5], so
// a loaded record can be checked whole.

#include "engine/files/FileCalls.h"
#include "engine/files/FileService.h"
#include "tests/support/GameServices.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace Vornak;
using Vornak::testing::GameServices;

void Say(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(written);
    }
}

// The real calls, with SIGKILL raised at the k-th one, before it runs.
class KillAtCall final : public engine::FileCalls {
public:
    explicit KillAtCall(long k) : k_(k) {}
    long count() const { return count_; }

    int Open(const char* path, int flags, mode_t mode) override { return Next().Open(path, flags, mode); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return Next().Read(fd, buffer, size); }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return Next().Write(fd, data, size); }
    int Sync(int fd) override { return Next().Sync(fd); }
    int Close(int fd) override { return Next().Close(fd); }
    int Rename(const char* from, const char* to) override { return Next().Rename(from, to); }
    int Unlink(const char* path) override { return Next().Unlink(path); }
    int MakeDirectory(const char* path, mode_t mode) override { return Next().MakeDirectory(path, mode); }
    int SetTimes(const char* path, const timespec times[2]) override { return Next().SetTimes(path, times); }

private:
    engine::FileCalls& Next() {
        if (++count_ == k_) raise(SIGKILL);
        return engine::SystemFileCalls::Instance();
    }
    long k_;
    long count_ = 0;
};

int Fuds() { return FudsManager::CurrentFuds(); }

void Change() {
    FudsManager::AddFuds(1);
    const auto skin = *(GameServices::kSkins.begin() + Fuds() % static_cast<int>(GameServices::kSkins.size()));
    SkinObjectsManager::UnlockSkin(skin, true);
    SkinObjectsManager::SetCurrentSkinWithSkinID(skin);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[2];
    engine::testing::HeadlessEngine h(GameServices::Options(argv[1]));
    GameServices services(h);
    services.Start();
    const SkinObject* equipped = SkinObjectsManager::CurrentSkin();
    Say("loaded " + std::to_string(Fuds()) + " " +
        std::to_string(equipped != nullptr ? static_cast<int>(equipped->SkinID()) : 0));
    if (mode == "call" && argc == 4) {
        KillAtCall calls(std::strtol(argv[3], nullptr, 10));
        h.engine().files().InterposeCalls(calls);
        Change();
        h.Step();
        h.engine().files().ResetCalls();
        Say("saved " + std::to_string(Fuds()));
        Say("calls " + std::to_string(calls.count()));
        return 0;
    }
    if (mode != "loop") return 2;
    // Several writers may wait side by side: each starts saving only when told.
    if (argc == 4) {
        while (::access(argv[3], F_OK) != 0) ::usleep(200);
    }
    while (true) {
        Change();
        h.Step();
        Say("saved " + std::to_string(Fuds()));
    }
}
