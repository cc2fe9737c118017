#pragma once
// One engine for a whole fuzzing run of the analytics client's decoders,
// over a data folder of its own (removed at exit; in memory where the
// system has a memory file system, as each input is a file write), offline,
// without the log facade (the client's reports stay silent).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "engine/web/WebService.h"
#include "framework/ztr/Schema.h"

namespace Quellix::ZTR::fuzzing {

// A broken promise of the decoder: the fuzzer's finding.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class FuzzEngine {
public:
    FuzzEngine() {
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vornak-fuzz-ztr-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_Folder = pattern;
        engine::EngineSettings settings;
        settings.application.persistentDataPath = m_Folder / "persistent";
        settings.application.temporaryCachePath = m_Folder / "cache";
        settings.assetsPath = m_Folder / "assets";
        settings.logToConsole = false;
        std::filesystem::create_directories(settings.assetsPath);
        m_Engine = std::make_unique<engine::Engine>(std::move(settings));
        m_Engine->web().SetInternetReachability(engine::NetworkReachability::NotReachable);
        Schema::InitBaseLog(false);  // records get their base columns at once
    }
    ~FuzzEngine() {
        m_Engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;

    engine::Engine& Engine() { return *m_Engine; }
    std::filesystem::path Persistent() const { return m_Folder / "persistent"; }

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace Quellix::ZTR::fuzzing
