#pragma once
// The static server-time client: OnServerTimeFetched hears the time (then
// the bus event OnServerTimeRequestCompleteEvent) or -1 on a failure. Main
// thread.

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "framework/networking/Service.h"
#include "framework/servertime/ServerTimeInternal.h"

#include <cstdint>

namespace Quellix::ServerTime {

class ServerTime {
public:
    static void Init(engine::Ref<Service> service);
    // Nothing before Init.
    static void RequestForServerTime();
    static base::Event<std::int64_t>& OnServerTimeFetched();
    // None before Init.
    static ServerTimeInternal* Client();

private:
    static void OnRequestComplete(std::int64_t serverTime);
    static void OnRequestFailed(const std::string& error);
};

}  // namespace Quellix::ServerTime
