#pragma once

#include "engine/application/ApplicationSettings.h"

#include <filesystem>

namespace engine {

struct EngineSettings {
    ApplicationSettings application;
    // The resource folder (the project's assets/).
    std::filesystem::path assetsPath;
    // The log's console output; receivers get every entry either way.
    bool logToConsole = true;
};

}  // namespace engine
