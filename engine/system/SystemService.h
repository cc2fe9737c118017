#pragma once
// The engine's system facts and its profiler recorders, sampled once a
// frame in the Render slot; `SystemInfo` is the static facade.

#include <functional>
#include <memory>
#include <vector>

#include "engine/system/Ping.h"
#include "engine/system/ProfilerRecorder.h"
#include "engine/system/SystemFacts.h"

namespace engine {

class SystemService {
public:
    SystemService() : facts_(SystemFacts::Read()) {}

    const SystemFacts& facts() const { return facts_; }
    void SetFacts(SystemFacts facts) { facts_ = std::move(facts); }

    void Register(const std::shared_ptr<ProfilerRecorder::State>& recorder) { recorders_.push_back(recorder); }
    // One sample for every running recorder; forgets disposed ones.
    void Sample();

    // Who answers pings (Ping.h); none restores the default, which fails every ping at once.
    using PingResponder = std::function<void(std::shared_ptr<Ping::State> ping)>;
    void SetPingResponder(PingResponder responder) { pingResponder_ = std::move(responder); }
    void Answer(std::shared_ptr<Ping::State> ping);

private:
    SystemFacts facts_;
    std::vector<std::weak_ptr<ProfilerRecorder::State>> recorders_;
    PingResponder pingResponder_;
};

class SystemInfo {
public:
    static const std::string& operatingSystem();
    static OperatingSystemFamily operatingSystemFamily();
    static const std::string& deviceModel();
    static const std::string& deviceUniqueIdentifier();
    static int systemMemorySize();
    static const std::string& processorType();
    static int processorCount();
    static int processorFrequency();
    static const std::string& graphicsDeviceVendor();
    static const std::string& graphicsDeviceName();
    static GraphicsTier graphicsTier();
    static SystemLanguage systemLanguage();
    static const std::string& region();
    static bool isDebugBuild();
};

}  // namespace engine
