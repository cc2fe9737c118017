#pragma once
// One engine for a fuzz target's whole run, for readers that make engine
// objects or write to the log: a hand-driven clock, the persistent data, the
// cache and the resources in a folder of its own (removed at exit), and the
// log kept off the console, so that refused inputs cost no output. The folder
// sits in memory where the system offers it: a target may write a file per input.
//
//   engine::Engine& engine = fuzz::QuietEngine::Get().engine();

#include "engine/runtime/Engine.h"
#include "engine/time/ManualClockSource.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace fuzz {

class QuietEngine {
public:
    static QuietEngine& Get() {
        static QuietEngine made;
        return made;
    }

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& assets() const { return assets_; }

private:
    QuietEngine() {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path parent =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "vornak-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        assets_ = folder_ / "assets";
        std::filesystem::create_directories(assets_);
        engine::EngineSettings settings;
        settings.application.persistentDataPath = folder_ / "persistent";
        settings.application.temporaryCachePath = folder_ / "cache";
        settings.assetsPath = assets_;
        settings.logToConsole = false;
        engine_ = std::make_unique<engine::Engine>(std::move(settings), std::make_unique<engine::ManualClockSource>());
    }
    ~QuietEngine() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
    std::filesystem::path assets_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fuzz
