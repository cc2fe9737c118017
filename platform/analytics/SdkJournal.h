#pragma once
// What an SDK stand-in was given, as JSON lines in a file of the persistent
// folder: one object per call, {"call": name, ...the call's values}. Tests
// and developers read the file back; any thread may write.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class FileService;
}

namespace platform {

class SdkJournal {
public:
    SdkJournal(engine::FileService& files, std::filesystem::path file);

    // Appends {"call": call} followed by the members of `values` (an object).
    void Write(const std::string& call, nlohmann::ordered_json values = nlohmann::ordered_json::object());
    // Every line written so far, in order (also those of earlier runs).
    std::vector<nlohmann::ordered_json> Read() const;

    const std::filesystem::path& file() const { return file_; }

private:
    engine::FileService& files_;
    const std::filesystem::path file_;
    mutable std::mutex mutex_;
};

}  // namespace platform
