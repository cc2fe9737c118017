// The log file sink: one engine log entry written through MobileLogHandler
// (format, lock, append to log.txt), on the main thread and from four
// threads at once, beside the plain append of the same line by the engine's
// file service (the reference: the open, write and close the sink does for
// every entry).

#include "engine/files/FileService.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "game/frame/logging/MobileLogHandler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Sink {
    Sink() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornak-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        engine::EngineSettings settings;
        settings.application.persistentDataPath = folder;
        settings.application.temporaryCachePath = folder / "cache";
        settings.logToConsole = false;
        engine = std::make_unique<engine::Engine>(std::move(settings));
        handler = std::make_unique<DravEngine::Helpers::MobileLogHandler>(*engine, nullptr);
        handler->Initialize();
    }
    ~Sink() {
        handler.reset();
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<DravEngine::Helpers::MobileLogHandler> handler;
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

const std::string kText = "Player 12 reached level 4 with mass 1830";

void BM_LogEntry_MobileLogHandler(benchmark::State& state) {
    Sink& sink = TheSink();
    for (auto _ : state) {
        sink.engine->log().WriteWithStackTrace(engine::LogType::Log, kText, "");
    }
}
BENCHMARK(BM_LogEntry_MobileLogHandler)->Threads(1)->Threads(4)->UseRealTime();

void BM_LogEntry_PlainAppend(benchmark::State& state) {
    Sink& sink = TheSink();
    const std::filesystem::path file = sink.folder / "plain.txt";
    const std::string line = "LOG | 12/20/2026 13:52:36 | " + kText + "\n\n";
    for (auto _ : state) sink.engine->files().AppendAllText(file, line);
}
BENCHMARK(BM_LogEntry_PlainAppend)->Threads(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
