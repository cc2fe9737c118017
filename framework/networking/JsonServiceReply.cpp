/*
 * Turns a completed service request into a failure text or a result object. Read tests the reply
 * stage by stage and returns at the first failure, using JsonObjectResponseParser for the body.
 */
#include "framework/networking/JsonServiceReply.h"

#include "engine/json/JsonParser.h"
#include "framework/networking/ServerError.h"
#include "framework/networking/ServerResponseParser.h"

namespace Quellix {

engine::json::Node JsonObjectResponseParser::GetResponse() const {
    // A parse exception ends in the same null as a body that is no object, so Read needs one check
    // for both.
    try {
        std::optional<engine::json::Node> parsed = engine::json::ParseContent(Text());
        if (parsed && parsed->is_object()) return std::move(*parsed);
    } catch (const std::exception&) {
    }
    return nullptr;
}

JsonServiceReply JsonServiceReply::Read(const ServiceRequestInfo& info) {
    if (info.Error) return Failed(info.Error->Message);
    // The error line is not JSON, so it must be looked for before parsing, or its message would be
    // lost to "Invalid Response".
    if (const std::optional<ServerError> error = ServerError::Create(info.ResponseString))
        return Failed(error->Message);
    const engine::json::Node reply = JsonObjectResponseParser(info.ResponseData).GetResponse();
    if (!reply.is_object()) return Failed(InvalidResponse);
    // Presence alone means failure: even "error": null ends as "Invalid Response".
    if (const auto error = reply.find("error"); error != reply.end()) {
        if (!error->is_object()) return Failed(InvalidResponse);
        const auto message = error->find("message");
        if (message == error->end() || !message->is_string()) return Failed(UnknownError);
        return Failed(message->get_ref<const std::string&>());
    }
    JsonServiceReply outcome;
    // Without a "status" the reply succeeds with an empty Result, and a "result" member is
    // ignored.
    if (const auto status = reply.find("status"); status != reply.end()) {
        if (!status->is_string() || status->get_ref<const std::string&>() != "ok") return Failed(UnknownError);
        if (const auto result = reply.find("result"); result != reply.end()) {
            if (!result->is_object()) return Failed(InvalidResponse);
            outcome.Result = *result;
        }
    }
    return outcome;
}

}  // namespace Quellix
