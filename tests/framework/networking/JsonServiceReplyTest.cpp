// The JSON services' reply convention: failures and the payload.

#include "framework/networking/JsonServiceReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Quellix::testing {
namespace {

// Feeds reply bodies through JsonServiceReply::Read and expects either a failure text or the
// payload. The rows also fix which finding wins: an error object beats an "ok" status, and a
// transport error beats a body that is fine in itself. A failure without a usable message becomes
// "Unknown Error", while a body, error or result of the wrong shape becomes "Invalid Response".
TEST(JsonServiceReplyTest, RepliesGiveAFailureTextOrTheResult) {
    struct Case {
        const char* body;
        std::optional<std::string> failure;
        const char* result;  // the payload's JSON when there is no failure
    };
    // In the row with the byte FF, which is not valid UTF-8, the reply is still accepted and the
    // byte is replaced by U+FFFD, written EF BF BD.
    const Case cases[] = {
        {R"({"status":"ok","result":{"countryCode":"NZ"}})", std::nullopt, R"({"countryCode":"NZ"})"},
        {R"({"status":"ok"})", std::nullopt, "{}"},
        {R"({"result":{"countryCode":"NZ"}})", std::nullopt, "{}"},  // no status: the result is not read
        {R"({"status":"busy","result":{}})", "Unknown Error", ""},
        {R"({"status":1})", "Unknown Error", ""},
        {R"({"error":{"message":"No key"},"status":"ok"})", "No key", ""},
        {R"({"error":{"code":3}})", "Unknown Error", ""},
        {R"({"error":{"message":3}})", "Unknown Error", ""},
        {R"({"error":"text"})", "Invalid Response", ""},
        {R"({"status":"ok","result":[1]})", "Invalid Response", ""},
        {"[1,2]", "Invalid Response", ""},
        {"not json", "Invalid Response", ""},
        {"", "Invalid Response", ""},
        {"{\"status\":\"ok\",\"result\":{\"countryCode\":\"N\xFF\"}}", std::nullopt,
         "{\"countryCode\":\"N\xEF\xBF\xBD\"}"},
        {"Error::403::Forbidden;;;{}", "Forbidden", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ServiceRequestInfo info;
        info.ResponseData = c.body;
        info.ResponseString = c.body;
        const JsonServiceReply reply = JsonServiceReply::Read(info);
        EXPECT_EQ(reply.Failure, c.failure);
        // The payload is compared only on success, so the empty result text in the failure rows is
        // never used.
        if (!c.failure) {
            EXPECT_EQ(reply.Result.dump(), c.result);
        }
    }
    ServiceRequestInfo failed;
    // On its own this body would succeed, so the expected text can come only from the transport
    // error.
    failed.ResponseData = R"({"status":"ok"})";
    failed.Error = Networking::HttpError{0, "Couldn't connect to server", true};
    EXPECT_EQ(JsonServiceReply::Read(failed).Failure, "Couldn't connect to server")
        << "the transport error comes first";
}

}  // namespace
}  // namespace Quellix::testing
