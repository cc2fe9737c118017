#include "engine/application/ApplicationState.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path UserFolder(const char* variable, const char* fallbackBelowHome) {
    if (const char* set = std::getenv(variable); set != nullptr && *set != '\0') return set;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / fallbackBelowHome;
    }
    return std::filesystem::temp_directory_path();
}

std::string Prepare(std::filesystem::path path, const char* variable, const char* fallback,
                    const ApplicationSettings& settings) {
    if (path.empty()) {
        path = UserFolder(variable, fallback);
        if (!settings.companyName.empty()) path /= settings.companyName;
        path /= settings.productName;
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

ApplicationState::ApplicationState(ApplicationSettings settings)
    : settings_(std::move(settings)),
      persistentDataPath_(Prepare(settings_.persistentDataPath, "XDG_DATA_HOME", ".local/share", settings_)),
      temporaryCachePath_(Prepare(settings_.temporaryCachePath, "XDG_CACHE_HOME", ".cache", settings_)) {}

void ApplicationState::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
