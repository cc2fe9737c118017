// A spool file of the analytics client's upload queue, as a kill, a full
// disk or another program may leave it: reading it never raises or hangs; a
// file that reads is either records or "no JSON array" (never a passing
// read failure, which would keep it for ever); the records taken are unique
// by uuid, and what a spool write of them holds reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "core/json/LeanJson.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/SpoolFolder.h"
#include "fuzz/framework/ZtrFuzzEngine.h"

namespace {

using namespace Quellix::ZTR;

std::string UuidOf(const RecordMap& record) {
    const std::any* uuid = record->FindPtr("uuid");
    if (uuid == nullptr || !uuid->has_value()) return {};
    const auto* text = std::any_cast<std::string>(uuid);
    return text != nullptr ? *text : ClientJson::Write(*uuid);
}

using fuzzing::Fail;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FuzzEngine run;
    static const std::string folder = (run.Persistent() / "ztr/logs").string();
    static const SpoolFolder spool(folder);
    static const std::shared_ptr<LogQueue> queue = [] {
        auto made = LogQueue::Make(folder, run.Engine().web());
        made->SetQueueCap(0);  // no sends, no writes of its own
        return made;
    }();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/1";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Quellix::Ostrel::JsonArrayPtr records;
    switch (spool.TryRead(path, records)) {
        case SpoolFolder::Read::Unavailable: Fail("a file that reads counted as unavailable");
        case SpoolFolder::Read::NotAnArray: break;
        case SpoolFolder::Read::Records: {
            queue->ReceiveBatch(*records);
            const RecordList taken = queue->Logs();
            std::set<std::string> uuids;
            for (const RecordMap& record : taken) {
                const std::string uuid = UuidOf(record);
                if (!uuid.empty() && !uuids.insert(uuid).second) Fail("a uuid taken twice");
            }
            // What a spool write would hold (the same writer and reader, without the disk).
            const Quellix::Ostrel::JsonArray list(taken.begin(), taken.end());
            const std::string text = ClientJson::Write(list);
            Quellix::Ostrel::JsonArrayPtr again;
            {
                const ClientJson::Scope pooled;
                const std::any read = Quellix::Ostrel::LeanJson::Deserialize(text);
                if (const auto* array = Quellix::Ostrel::AsJsonArray(read)) again = *array;
            }
            if (!again || again->size() != taken.size()) Fail("the written records do not read back");
            for (size_t i = 0; i < taken.size(); ++i) {
                const RecordMap* back = AsRecordMap((*again)[i]);
                if (back == nullptr || UuidOf(*back) != UuidOf(taken[i])) Fail("a record changed on its way back");
            }
            queue->Drop();
            break;
        }
    }
    return 0;
}
