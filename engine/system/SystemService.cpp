/*
 * Drives the registered recorders and routes pings for the running engine, and answers the static
 * SystemInfo calls from that engine's stored facts. Nothing is read from the machine here, so
 * facts replaced with SetFacts show up in the next call.
 */
#include "engine/system/SystemService.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

void SystemService::Sample() {
    if (recorders_.empty()) return;
    // Locking the weak pointer keeps the state alive while it is sampled. An expired one is erased
    // in the same pass, while a stopped recorder stays listed, so it can be started again without
    // registering anew.
    std::erase_if(recorders_, [](const std::weak_ptr<ProfilerRecorder::State>& held) {
        const std::shared_ptr<ProfilerRecorder::State> recorder = held.lock();
        if (recorder == nullptr) return true;
        recorder->Sample();
        return false;
    });
}

void SystemService::Answer(std::shared_ptr<Ping::State> ping) {
    if (pingResponder_) {
        pingResponder_(std::move(ping));
    } else {
        ping->Finish(-1);
    }
}

namespace {

// Needs a running engine. The strings returned below are references into its service, so they
// change with SetFacts and must not outlive it.
const SystemFacts& Facts() { return Engine::Current().system().facts(); }

}  // namespace

const std::string& SystemInfo::operatingSystem() { return Facts().operatingSystem; }
OperatingSystemFamily SystemInfo::operatingSystemFamily() { return Facts().operatingSystemFamily; }
const std::string& SystemInfo::deviceModel() { return Facts().deviceModel; }
const std::string& SystemInfo::deviceUniqueIdentifier() { return Facts().deviceUniqueIdentifier; }
int SystemInfo::systemMemorySize() { return Facts().systemMemorySize; }
const std::string& SystemInfo::processorType() { return Facts().processorType; }
int SystemInfo::processorCount() { return Facts().processorCount; }
int SystemInfo::processorFrequency() { return Facts().processorFrequency; }
const std::string& SystemInfo::graphicsDeviceVendor() { return Facts().graphicsDeviceVendor; }
const std::string& SystemInfo::graphicsDeviceName() { return Facts().graphicsDeviceName; }
GraphicsTier SystemInfo::graphicsTier() { return Facts().graphicsTier; }
SystemLanguage SystemInfo::systemLanguage() { return Facts().systemLanguage; }
const std::string& SystemInfo::region() { return Facts().region; }
bool SystemInfo::isDebugBuild() { return Facts().isDebugBuild; }

}  // namespace engine
