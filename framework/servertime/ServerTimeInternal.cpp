/*
 * Sends a server-time request and turns its reply into one call of Complete or Failed. The object
 * must be owned by a shared_ptr, because the reply callback finds it through weak_from_this.
 */
#include "framework/servertime/ServerTimeInternal.h"

#include "framework/ambit/Log.h"
#include "framework/networking/JsonServiceReply.h"

#include <limits>

namespace Quellix::ServerTime {
namespace {

constexpr std::string_view kLogTag = "ServerTimeInternal";

}  // namespace

void ServerTimeInternal::RequestForServerTime() {
    Log::Verbose(kLogTag, "Renewing QxServerTime...");
    if (!Service) return;
    _IsRequesting = true;
    // A reply that comes after the client was replaced finds no owner and is dropped.
    const std::weak_ptr<ServerTimeInternal> weak = weak_from_this();
    const std::int32_t id = Service->Execute([weak](const ServiceRequestInfo& info) {
        if (const auto self = weak.lock()) self->OnReply(info);
    });
    // No reply is awaited after -1, and neither callback is called here.
    if (id == -1) _IsRequesting = false;
}

void ServerTimeInternal::OnReply(const ServiceRequestInfo& info) {
    _IsRequesting = false;
    const JsonServiceReply reply = JsonServiceReply::Read(info);
    if (reply.Failure) return Failed(*reply.Failure);
    const auto timestamp = reply.Result.find("timestamp");
    if (timestamp == reply.Result.end()) return Failed(std::string(NoServerTime));
    // An unsigned value above 9223372036854775807 would turn negative as int64, and listeners read
    // negatives as failure.
    const bool fits =
        timestamp->is_number_integer() &&
        (!timestamp->is_number_unsigned() ||
         timestamp->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    if (!fits) return Failed(std::string(JsonServiceReply::InvalidResponse));
    const std::int64_t time = timestamp->get<std::int64_t>();
    Log::Verbose(kLogTag, "ServerTime: " + std::to_string(time));
    Complete(time);
}

}  // namespace Quellix::ServerTime
