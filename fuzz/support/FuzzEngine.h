#pragma once
// One engine for a fuzz target's whole run, on a fresh temporary data
// folder, its console output off: for decoders that read through the
// engine's services (preferences, log, files).

#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzzing {

inline engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornak-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::EngineSettings settings;
        settings.application.persistentDataPath = pattern;
        settings.application.temporaryCachePath = std::filesystem::path(pattern) / "cache";
        settings.logToConsole = false;
        return std::make_unique<engine::Engine>(std::move(settings));
    }();
    return *engine;
}

}  // namespace fuzzing
