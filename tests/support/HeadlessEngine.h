#pragma once
// A fresh engine per test: a hand-driven clock, a fresh temporary folder for
// the persistent data, the cache and (by default) the resources, a headless
// driver, and the log captured (console output off; the captured entries
// are printed when the test fails).
//
//   engine::testing::HeadlessEngine h;
//   h.AddScene("Start", [](engine::Scene) { engine::GameObject::Create("root"); });
//   h.Launch();
//   h.Step(3);

#include "engine/application/ApplicationState.h"
#include "engine/log/LogService.h"
#include "engine/loop/HeadlessDriver.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::testing {

// A folder of its own below the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornak-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class HeadlessEngine {
public:
    struct Options {
        float frameTime = HeadlessDriver::kDefaultFrameTime;
        // Empty: a fresh "assets" folder inside the temporary folder.
        std::filesystem::path assetsPath;
        bool console = false;
        ApplicationSettings application;
    };

    HeadlessEngine() : HeadlessEngine(Options()) {}
    explicit HeadlessEngine(float frameTime) : HeadlessEngine(WithFrameTime(frameTime)) {}
    explicit HeadlessEngine(Options options) {
        EngineSettings settings;
        settings.application = std::move(options.application);
        // A given folder outlives the engine: a later engine on it starts where this one ended.
        if (settings.application.persistentDataPath.empty()) {
            settings.application.persistentDataPath = folder_.path() / "persistent";
        }
        if (settings.application.temporaryCachePath.empty()) {
            settings.application.temporaryCachePath = folder_.path() / "cache";
        }
        settings.assetsPath = options.assetsPath.empty() ? folder_.path() / "assets" : options.assetsPath;
        std::filesystem::create_directories(settings.assetsPath);
        settings.logToConsole = options.console;
        auto clock = std::make_unique<ManualClockSource>();
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(settings), std::move(clock));
        driver_ = std::make_unique<HeadlessDriver>(*engine_, options.frameTime, clock_);
        engine_->log().entryLogged().Add([this](const LogEntry& entry) { logged_.push_back(entry); });
    }

    ~HeadlessEngine() {
        driver_.reset();
        engine_.reset();
        if (::testing::Test::HasFailure() && !logged_.empty()) {
            std::fputs("--- engine log ---\n", stderr);
            for (const LogEntry& entry : logged_) std::fputs(LogService::ConsoleText(entry).c_str(), stderr);
        }
    }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    static Options WithFrameTime(float frameTime) {
        Options options;
        options.frameTime = frameTime;
        return options;
    }
    // Tests of what only debug (or only release) builds do state the kind, so they
    // hold in the release-built browser tests as well.
    static Options WithDebugBuild(bool debug) {
        Options options;
        options.application.isDebugBuild = debug;
        return options;
    }

    Engine& engine() { return *engine_; }
    ManualClockSource& clock() { return *clock_; }
    HeadlessDriver& driver() { return *driver_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path assets() const { return engine_->resources().root(); }

    int AddScene(std::string name, SceneSystem::Builder builder = {}) {
        return engine_->scenes().Register(std::move(name), std::move(builder));
    }
    // Launches with the first registered scene; adds an empty "Start" scene when there is none.
    void Launch() {
        if (engine_->scenes().registeredCount() == 0) AddScene("Start");
        engine_->Launch();
    }
    std::int64_t Step(std::int64_t frames = 1) { return driver_->Step(frames); }

    // Writes a file below the resource folder.
    void WriteAsset(const std::string& relativePath, std::string_view content) {
        const std::filesystem::path file = assets() / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    const std::vector<LogEntry>& logged() const { return logged_; }
    std::vector<std::string> LoggedMessages(LogType type) const {
        std::vector<std::string> messages;
        for (const LogEntry& entry : logged_) {
            if (entry.type == type) messages.push_back(entry.message);
        }
        return messages;
    }
    void ClearLog() { logged_.clear(); }

private:
    TemporaryFolder folder_;
    ManualClockSource* clock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::vector<LogEntry> logged_;
};

}  // namespace engine::testing
