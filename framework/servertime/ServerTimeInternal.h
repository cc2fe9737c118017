#pragma once
// The server-time client: one request per call, even while one runs (a
// busy single-run service refuses it; the feature asks again later).
// Failures (transport, HTTP, the error line, the JSON reply convention, no
// integer "timestamp") reach Failed with a text. Main thread.

#include "engine/object/Ref.h"
#include "framework/networking/RequestEventHandler.h"
#include "framework/networking/Service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quellix::ServerTime {

class ServerTimeInternal : public std::enable_shared_from_this<ServerTimeInternal> {
public:
    static constexpr std::string_view NoServerTime = "No ServerTime Found";

    explicit ServerTimeInternal(engine::Ref<Quellix::Service> service) : Service(std::move(service)) {}

    engine::Ref<Quellix::Service> Service;
    // Seconds since 1970.
    std::function<void(std::int64_t serverTime)> Complete = [](std::int64_t) {};
    RequestEventHandler::FailedEventHandler Failed = [](const std::string&) {};

    void RequestForServerTime();
    bool IsRequesting() const { return _IsRequesting; }

private:
    void OnReply(const ServiceRequestInfo& info);

    bool _IsRequesting = false;
};

}  // namespace Quellix::ServerTime
