/*
 * Vets an address or package id, then appends what passes to the opened list and writes a log
 * entry. Store pages go through the same checks, since OpenStorePage builds a market address and
 * hands it to Open. A refusal returns false, logs a warning and leaves the list unchanged.
 */
#include "platform/apps/Browser.h"

#include <cctype>

namespace platform {

namespace {

bool HasOpenableScheme(std::string_view address) {
    std::string scheme;
    for (const char c : address.substr(0, address.find(':'))) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Without a colon the scheme above is the whole text, so this must return before substr is
    // given a start past the end, which would throw.
    if (address.find(':') == std::string_view::npos) return false;
    const std::string_view rest = address.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    return scheme == "market" && rest.substr(0, 2) == "//" && rest.size() > 2;
}

bool IsPackageId(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id) {
        // Keeping out characters such as '&' and '#' means an id cannot add further parameters to
        // the store address.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '_') return false;
    }
    return true;
}

}  // namespace

bool Browser::Open(std::string_view address) {
    for (const char c : address) {
        // Compared as unsigned, so bytes of 0x80 and above, as in UTF-8 text, pass rather than
        // count as negative.
        if (static_cast<unsigned char>(c) <= ' ') {
            log_.Write(engine::LogType::Warning, engine::LogOption::NoStacktrace,
                       "Refused to open an address with blanks or control characters");
            return false;
        }
    }
    if (!HasOpenableScheme(address)) {
        log_.Write(engine::LogType::Warning, engine::LogOption::NoStacktrace,
                   "Refused to open: " + std::string(address));
        return false;
    }
    opened_.emplace_back(address);
    log_.Write(engine::LogType::Log, engine::LogOption::NoStacktrace, "Opened: " + std::string(address));
    return true;
}

bool Browser::OpenStorePage(std::string_view packageId) {
    if (!IsPackageId(packageId)) {
        log_.Write(engine::LogType::Warning, engine::LogOption::NoStacktrace,
                   "Refused to open the store page of: " + std::string(packageId));
        return false;
    }
    return Open("market://details?id=" + std::string(packageId));
}

}  // namespace platform
