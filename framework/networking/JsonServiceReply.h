#pragma once
// The reply convention of the JSON services (country, server time), checked
// in this order: a transport or HTTP error, the error line (ServerError), a
// body that is not a JSON object, an "error" member (its "message" is the
// failure), a "status" other than "ok" ("Unknown Error"); otherwise the
// payload is the "result" object of a reply with a status, empty when there
// is none. A body, "error" or "result" of the wrong kind is "Invalid
// Response"; an error without a text message "Unknown Error".

#include "engine/json/Node.h"
#include "framework/networking/Service.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quellix {

struct JsonServiceReply {
    static constexpr std::string_view UnknownError = "Unknown Error";
    // A body or member of the wrong kind.
    static constexpr std::string_view InvalidResponse = "Invalid Response";

    std::optional<std::string> Failure;
    engine::json::Node Result = engine::json::Node::object();

    static JsonServiceReply Read(const ServiceRequestInfo& info);
    static JsonServiceReply Failed(std::string_view failure) { return JsonServiceReply{std::string(failure), {}}; }
};

}  // namespace Quellix
