/*
 * Gathers the machine's facts from uname, sysconf and small text files under /etc, /proc and /sys.
 * Each source may fail by itself: its fact then keeps the default or becomes "n/a", and the rest
 * are still read. Language and region come from the locale variables, not from a file.
 */
#include "engine/system/SystemFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace engine {
namespace {

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// The value of "key : value" lines (as in /proc/cpuinfo) or key="value" (os-release).
std::string Field(const char* file, std::string_view key, char separator) {
    // The first line that starts with the key and has the separator wins, so /proc/cpuinfo answers
    // for its first listed processor. PRETTY_NAME="Debian GNU/Linux 12" gives the text without its
    // quotes; a missing file or key gives an empty string.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key)) continue;
        const std::size_t at = line.find(separator);
        if (at == std::string::npos) continue;
        std::string value = line.substr(at + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.front() == '"')) {
            value.erase(0, 1);
        }
        while (!value.empty() && (value.back() == ' ' || value.back() == '"')) value.pop_back();
        return value;
    }
    return {};
}

std::string OrNotAvailable(std::string text) { return text.empty() ? "n/a" : text; }

}  // namespace

SystemFacts SystemFacts::Read() {
    SystemFacts facts;
    utsname names{};
    if (::uname(&names) == 0) {
        facts.operatingSystem = std::string(names.sysname) + " " + names.release;
        const std::string pretty = Field("/etc/os-release", "PRETTY_NAME", '=');
        if (!pretty.empty()) facts.operatingSystem += " (" + pretty + ")";
    }
#if defined(__linux__)
    facts.operatingSystemFamily = OperatingSystemFamily::Linux;
#endif
    facts.deviceModel = OrNotAvailable(FirstLine("/sys/devices/virtual/dmi/id/product_name"));
    facts.deviceUniqueIdentifier = OrNotAvailable(FirstLine("/etc/machine-id"));
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which must not reach the unsigned product. 4194304 pages of
    // 4096 bytes give 16384 MB.
    if (pages > 0 && pageSize > 0) {
        facts.systemMemorySize = static_cast<int>(static_cast<unsigned long long>(pages) *
                                                  static_cast<unsigned long long>(pageSize) / (1024 * 1024));
    }
    facts.processorType = OrNotAvailable(Field("/proc/cpuinfo", "model name", ':'));
    facts.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    const std::string mhz = Field("/proc/cpuinfo", "cpu MHz", ':');
    // The fraction is cut off: "2400.123" becomes 2400.
    if (!mhz.empty()) facts.processorFrequency = static_cast<int>(std::strtod(mhz.c_str(), nullptr));
    const LocaleFacts locale = ReadLocaleFromEnvironment();
    facts.systemLanguage = locale.language;
    facts.region = locale.country;
#ifndef NDEBUG
    facts.isDebugBuild = true;
#endif
    return facts;
}

}  // namespace engine
