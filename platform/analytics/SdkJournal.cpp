/*
 * Stores calls as one JSON object per line and parses them back. One mutex covers both appending
 * and reading, so threads sharing a journal neither mix their lines nor read half of one.
 */
#include "platform/analytics/SdkJournal.h"

#include "engine/files/FileService.h"

#include <sstream>
#include <utility>

namespace platform {

SdkJournal::SdkJournal(engine::FileService& files, std::filesystem::path file)
    : files_(files), file_(std::move(file)) {}

void SdkJournal::Write(const std::string& call, nlohmann::ordered_json values) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["call"] = call;
    // A value named "call" would overwrite the name set above.
    for (auto& [key, value] : values.items()) line[key] = std::move(value);
    const std::lock_guard lock(mutex_);
    files_.CreateDirectory(file_.parent_path());
    // Compact output keeps the object on one line, and invalid UTF-8 is replaced instead of
    // throwing.
    files_.AppendAllText(file_, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

std::vector<nlohmann::ordered_json> SdkJournal::Read() const {
    const std::lock_guard lock(mutex_);
    std::vector<nlohmann::ordered_json> lines;
    if (!files_.Exists(file_)) return lines;
    std::istringstream text(files_.ReadAllText(file_));
    std::string line;
    while (std::getline(text, line)) {
        // A malformed line yields a discarded value, not an exception.
        if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
    }
    return lines;
}

}  // namespace platform
