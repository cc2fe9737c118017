#pragma once
// A headless run with the framework's root on the desktop's Android device
// and one log service on the
// loopback services, for the tests of the log senders: what reached the
// service (each request's form), what the spool folder holds, and files
// planted in it.

#include "engine/object/GameObject.h"
#include "framework/app/ApplicationContext.h"
#include "framework/files/FileUtils.h"
#include "framework/files/Paths.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Quellix::testing {

class LogServices {
public:
    using Form = FrameworkServices::Form;

    explicit LogServices(engine::testing::HeadlessEngine::Options options = {}) : h(std::move(options)) {
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        service = MakeAsset<Service>();
        service->SetName("LogService");
        service->Config.ServicePath = "quellixLogs/submit.php";
        services.PointAt(*service);
        services.Script(*service, FrameworkServices::Lines({"ok"}));
    }
    ~LogServices() { GlobalDispatcher::Shutdown(); }

    bool Settle() { return FrameworkServices::Settle(h); }

    // Every request's value of one field, in order.
    std::vector<std::string> Sent(const std::string& field) const {
        std::vector<std::string> values;
        for (const auto& request : services.RequestsTo(*service))
            values.push_back(Field(FrameworkServices::FormFields(request), field));
        return values;
    }
    static std::string Field(const Form& form, const std::string& name) {
        const auto found = std::find_if(form.begin(), form.end(), [&](const auto& pair) { return pair.first == name; });
        return found == form.end() ? std::string("<absent>") : found->second;
    }

    std::filesystem::path Folder(const std::string& directory) const {
        return std::filesystem::path(FileUtils::GetRootDirectory()) / directory;
    }
    // The file names in a spool folder, sorted.
    std::vector<std::string> Files(const std::string& directory) const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Folder(directory), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void Plant(const std::string& directory, const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(Folder(directory));
        std::ofstream(Folder(directory) / name, std::ios::binary) << content;
    }

    // The device's facts (identifier, system version) come through its bridge.
    AttachedDevice device;
    engine::testing::HeadlessEngine h;
    FrameworkServices services;
    engine::Ref<Service> service;
};

}  // namespace Quellix::testing
