// The analytics client's session file ("ztr/sm"), as a crash or another
// program may leave it: reading it never raises; a file that reads gives a
// ring of four with the current slot inside it, on which a start, a pause
// and a close run and their records are made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/ztr/InternalPools.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/SessionMan.h"
#include "fuzz/framework/ZtrFuzzEngine.h"

namespace {

using namespace Quellix::ZTR;

using fuzzing::Fail;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzEngine run;
    const std::filesystem::path path = SessionMan::SerializedPath();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    SessionMan sessions;
    if (!sessions.TryDeserialize()) return 0;  // a fresh start follows; nothing of the file is used
    if (sessions.Sessions().size() != SessionMan::MAX_RETAINED_SESSIONS || sessions.Index() < 0 ||
        sessions.Index() >= SessionMan::MAX_RETAINED_SESSIONS) {
        Fail("the ring is not four slots around its current one");
    }
    Session started;
    Session previous;
    sessions.Start(started, previous);
    RecordList records;
    records.push_back(Schema::MakeSessionStart(started, previous));
    if (previous.Closed != 0) records.push_back(Schema::MakeSessionClose(previous, sessions.Previous()));
    sessions.Pause(false);
    // Close without writing the file (each write is flushed to disk).
    Session closed = sessions.Current();
    closed.TryClose(closed.Updated);
    records.push_back(Schema::MakeSessionClose(closed, sessions.Previous()));
    InternalPools::ReturnChildren(records);
    return 0;
}
