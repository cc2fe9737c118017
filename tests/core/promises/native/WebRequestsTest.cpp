/*
 * Sends requests to a loopback HTTP server and checks how `PromiseText` turns each outcome into a
 * promise's state and value. A request that gets sent settles in later frames, so the fixture
 * launches the engine first and `Await` hands it to the settling helper. Without internet, or with
 * a request that was already sent, the promise is settled before the call returns.
 */
#include "core/promises/WebRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/web/WebForm.h"
#include "tests/core/native/SettlePromise.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LoopbackHttpServer.h"

namespace Quellix::Ostrel {
namespace {

using engine::testing::LoopbackHttpServer;

class WebRequestsTest : public ::testing::Test {
protected:
    WebRequestsTest() { h.Launch(); }

    void Await(const Promise<std::string>& promise) { testing::Settle(h, promise); }

    engine::testing::HeadlessEngine h;
    LoopbackHttpServer server;
};

TEST_F(WebRequestsTest, OutcomesSettleThePromise) {
    server.Script("/ok", {.status = 200, .body = "{\"result\":1}"});
    server.Script("/bad", {.status = 200, .body = "error: no such user"});
    struct Case {
        const char* path;
        std::optional<std::string> errorSubstring;
        PromiseState state;
        const char* value;
    };
    // An empty error text matches nothing, although every string contains it, so the second case
    // succeeds like the first. A 200 reply fails when its body contains the given text, and the
    // body stays readable as the value. For the unscripted path, the value is the HTTP status
    // line.
    const Case cases[] = {
        {"/ok", std::nullopt, PromiseState::Succeeded, "{\"result\":1}"},
        {"/ok", std::string(""), PromiseState::Succeeded, "{\"result\":1}"},
        {"/bad", std::string("error:"), PromiseState::Failed, "error: no such user"},
        {"/missing", std::nullopt, PromiseState::Failed, "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = engine::WebRequest::Get(server.Url(c.path));
        request->SetTimeout(10);
        const auto promise =
            WebRequests::PromiseText(h.engine().web(), request, c.errorSubstring, Promise<std::string>::Make(true));
        // The reply needs frames to arrive, so the promise must still be open when the call
        // returns.
        EXPECT_FALSE(promise->IsCompleted());
        Await(*promise);
        EXPECT_EQ(promise->State(), c.state);
        EXPECT_EQ(promise->Value(), c.value);
    }
    EXPECT_FALSE(WebRequests::Succeeded(nullptr));
}

TEST_F(WebRequestsTest, NoInternetForgetsAndASecondSendFails) {
    // Forces the engine's answer about the network. The promise is then forgotten without a frame
    // passing, and the server's empty request list shows that nothing was sent.
    h.engine().web().SetInternetReachability(engine::NetworkReachability::NotReachable);
    const auto forgotten = WebRequests::PromiseText(h.engine().web(), engine::WebRequest::Get(server.Url("/ok")));
    EXPECT_EQ(forgotten->State(), PromiseState::Forgotten);
    EXPECT_TRUE(server.Requests().empty());
    // Lifts the forced answer; otherwise the second half would end as Forgotten too and never
    // reach the repeated send.
    h.engine().web().SetInternetReachability(std::nullopt);

    auto request = engine::WebRequest::Get(server.Url("/ok"));
    // Uses up the request's single send, so the one inside `PromiseText` is refused and its error
    // lands in the promise.
    request->SendWebRequest(h.engine().web());
    const auto refused =
        WebRequests::PromiseText(h.engine().web(), request, std::nullopt, Promise<std::string>::Make(true));
    EXPECT_EQ(refused->State(), PromiseState::Failed);  // sent once only: the error, not an exception
    EXPECT_TRUE(refused->Exception());
}

}  // namespace
}  // namespace Quellix::Ostrel
