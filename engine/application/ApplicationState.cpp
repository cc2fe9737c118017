/*
 * Works out the application's folders at construction, and handles the two requests that need more
 * than a plain setter: opening an address and quitting. Each folder comes from the settings or,
 * when empty there, from the environment, and is created and kept as normalized text. Addresses
 * are checked by scheme, recorded and then passed to the installed opener, while a quit request is
 * only stored for others to read.
 */
#include "engine/application/ApplicationState.h"

#include "engine/log/LogService.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// A variable that is set but empty counts as unset. The order is the variable, then the fallback
// below HOME, then the system's temporary folder.
std::filesystem::path UserFolder(const char* variable, const char* fallbackBelowHome) {
    if (const char* set = std::getenv(variable); set != nullptr && *set != '\0') return set;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / fallbackBelowHome;
    }
    return std::filesystem::temp_directory_path();
}

// A path from the settings is used as it is; company and product are added only to a default
// folder. With XDG_DATA_HOME unset, HOME=/home/me, company "studio" and product "vornak", the
// result is /home/me/.local/share/studio/vornak.
std::string Prepare(std::filesystem::path path, const char* variable, const char* fallback,
                    const ApplicationSettings& settings) {
    if (path.empty()) {
        path = UserFolder(variable, fallback);
        if (!settings.companyName.empty()) path /= settings.companyName;
        path /= settings.productName;
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Normalizing keeps a trailing separator: "/a/b/../c/" becomes "/a/c/", and the loop makes it
    // "/a/c". The size check leaves the root "/" whole.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

// The folder initializers read settings_, not the moved-from parameter, so settings_ must stay
// declared before both paths.
ApplicationState::ApplicationState(ApplicationSettings settings)
    : settings_(std::move(settings)),
      persistentDataPath_(Prepare(settings_.persistentDataPath, "XDG_DATA_HOME", ".local/share", settings_)),
      temporaryCachePath_(Prepare(settings_.temporaryCachePath, "XDG_CACHE_HOME", ".cache", settings_)) {}

bool ApplicationState::OpenUrl(std::string_view address, LogService& log) {
    const std::size_t colon = address.find(':');
    // Without a colon the scheme is empty, which is not in the list, so the address is refused.
    // Lower-casing lets "HTTPS:" match "https".
    std::string scheme(address.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kUrlSchemes.begin(), kUrlSchemes.end(), scheme) == kUrlSchemes.end()) {
        // The address itself may carry private data: only its scheme is logged.
        log.Write(LogType::Error, LogOption::None, "OpenURL refused an address with the scheme '" + scheme + "'.");
        return false;
    }
    // Recorded first, so the opener gets a reference into openedUrls_, valid only until another
    // address is added. The result is true even with no opener installed.
    openedUrls_.emplace_back(address);
    if (urlOpener_) urlOpener_(openedUrls_.back());
    return true;
}

// A repeated request replaces the exit code, so the last one counts.
void ApplicationState::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace engine
