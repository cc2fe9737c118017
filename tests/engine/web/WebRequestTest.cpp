// Web requests against the loopback server: forms and raw bodies, status
// errors and their texts, time-outs, refused connections, refused
// addresses, downloads, aborts, owners that go away, the reply limits,
// redirects, headers the browser forbids and other origins. The same tests
// run natively on libcurl and, in the test page, on the browser's fetch.

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebForm.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/RealTimeWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::kBrowserBuild;
using testing::LetRealTimePass;
using testing::LoopbackHttpServer;
using testing::TemporaryFolder;
using Result = WebRequest::Result;
using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

class Host : public Component {};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        VORNAK_NEEDS_LOOPBACK_SERVERS();
        h.AddScene("Start", [this](Scene) { host = &GameObject::Create("host").AddComponent<Host>(); });
        h.Launch();
    }
    WebService& web() { return h.engine().web(); }

    // Steps frames until the request ends (15 s of real time at most).
    void Await(const WebRequest& request) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            h.Step();
            LetRealTimePass(1ms);
        }
        ASSERT_TRUE(request.isDone()) << request.url();
    }
    std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        request->SetTimeout(10);
        request->SendWebRequest();
        Await(*request);
        return request;
    }

    HeadlessEngine h;
    Host* host = nullptr;
    LoopbackHttpServer server;
};

TEST_F(WebRequestTest, FormFieldsGoInOrderUrlEncoded) {
    server.Script("/form", Reply{200, "thanks"});
    WebForm form;
    form.AddField("zeta", "2");
    form.AddField("alpha", "x y&z=1+");
    form.AddField("name", "\xC3\xA9t\xC3\xA9");
    form.AddField("count", 7);
    const auto request = Fetch(WebRequest::Post(server.Url("/form"), form));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "thanks");
    EXPECT_EQ(request->error(), "");
    ASSERT_EQ(server.Requests().size(), 1u);
    const LoopbackHttpServer::Request seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "zeta=2&alpha=x+y%26z%3D1%2B&name=%C3%A9t%C3%A9&count=7");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, RawBodyAndHeadersBothWays) {
    server.Script(
        "/raw",
        Reply{.status = 201, .body = "{\"ok\":1}", .contentType = "application/json", .headers = {{"X-Reply", "yes"}}});
    const std::string body("{\"a\":\"\\u0000\"}\0tail", 19);
    auto request = WebRequest::Post(server.Url("/raw?q=1"), body, "application/json");
    request->SetRequestHeader("X-Api-Key", "key-1");
    request->SetRequestHeader("x-api-key", "key-2");  // one header, the last value
    Fetch(request);
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 201);
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->GetResponseHeader("X-Missing"), std::nullopt);
    const LoopbackHttpServer::Request seen = server.Requests().at(0);
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.query, "q=1");
    EXPECT_EQ(seen.Header("X-Api-Key"), "key-2");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    EXPECT_EQ(seen.Header("Expect"), "");

    EXPECT_THROW(request->SetRequestHeader("Bad\r\nName", "v"), base::ArgumentException);
    EXPECT_THROW(request->SetRequestHeader("X", "v\r\nInjected: 1"), base::ArgumentException);
    EXPECT_THROW(request->SendWebRequest(), base::InvalidOperationException);
}

TEST_F(WebRequestTest, StatusErrorsKeepTheirCodeAndBody) {
    struct Case {
        int status;
        const char* error;
    };
    const Case cases[] = {
        {400, "HTTP/1.1 400 Bad Request"},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
        {503, "HTTP/1.1 503 Service Unavailable"},
        {418, "Unknown HTTP Error"},
    };
    for (const Case& c : cases) {
        const std::string path = "/status" + std::to_string(c.status);
        server.Script(path, Reply{c.status, "why: " + std::to_string(c.status)});
        const auto request = Fetch(WebRequest::Get(server.Url(path)));
        EXPECT_EQ(request->result(), Result::ProtocolError) << c.status;
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->text(), "why: " + std::to_string(c.status));
    }
    server.Script("/fine", Reply{204, ""});
    EXPECT_EQ(Fetch(WebRequest::Get(server.Url("/fine")))->result(), Result::Success);
}

TEST_F(WebRequestTest, AStalledReplyEndsAtTheTimeOut) {
    server.Script("/slow", Reply{.body = "late", .delay = std::chrono::milliseconds(4000)});
    auto request = WebRequest::Get(server.Url("/slow"));
    request->SetTimeout(1);
    request->SendWebRequest();
    const auto start = std::chrono::steady_clock::now();
    Await(*request);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, ARefusedConnectionIsAConnectionError) {
    const int closedPort = LoopbackHttpServer::ClosedPort();
    const auto request = Fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/"));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Cannot connect to destination host");
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, AddressesThatAreNotPlainHttpNeverGoOut) {
    const char* const addresses[] = {
        "",
        "127.0.0.1/plain",
        "ftp://127.0.0.1:21/file",
        "file:///etc/passwd",
        "gopher://127.0.0.1/",
        "http://",
        "http://exa mple.com/",
        "http://127.0.0.1:99999/",
        "http://127.0.0.1:0/",
        "http://127.0.0.1/\r\nHost: evil",
        "https://[::1/",
    };
    for (const char* address : addresses) {
        auto request = WebRequest::Get(address);
        request->SendWebRequest();
        EXPECT_FALSE(request->isDone()) << "ends in a later frame: " << address;
        Await(*request);
        EXPECT_EQ(request->result(), Result::ConnectionError) << address;
        EXPECT_TRUE(request->error().starts_with("Malformed URL: ")) << address << ": " << request->error();
        EXPECT_EQ(request->responseCode(), 0);
    }
    EXPECT_TRUE(server.Requests().empty());
    // Upper-case schemes are still http.
    server.Script("/up", Reply{200, "up"});
    EXPECT_EQ(Fetch(WebRequest::Get("HTTP" + server.Url("/up").substr(4)))->result(), Result::Success);
}

TEST_F(WebRequestTest, DownloadsLandOnlyWhenComplete) {
    TemporaryFolder folder;
    const std::filesystem::path target = folder.path() / "video.bin";
    std::ofstream(target) << "old";
    const auto leftovers = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            count += entry.path() != target;
        }
        return count;
    };

    const std::string payload(200'000, 'v');
    server.Script("/video", Reply{200, payload});
    auto good = WebRequest::Get(server.Url("/video"));
    good->SetDownloadFile(target);
    Fetch(good);
    EXPECT_EQ(good->result(), Result::Success);
    EXPECT_EQ(ReadFile(target), payload);
    EXPECT_EQ(good->data(), "");
    EXPECT_EQ(leftovers(), 0);

    std::ofstream(target) << "old";
    server.Script("/missing", Reply{404, "no video"});
    auto missing = WebRequest::Get(server.Url("/missing"));
    missing->SetDownloadFile(target);
    Fetch(missing);
    EXPECT_EQ(missing->result(), Result::ProtocolError);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(leftovers(), 0);

    server.Script("/slow", Reply{.body = payload, .delay = std::chrono::milliseconds(3000)});
    auto aborted = WebRequest::Get(server.Url("/slow"));
    aborted->SetDownloadFile(target);
    aborted->SendWebRequest();
    h.Step(3);
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), Result::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(leftovers(), 0);

    auto nowhere = WebRequest::Get(server.Url("/video"));
    nowhere->SetDownloadFile(folder.path() / "no-such-folder" / "file");
    Fetch(nowhere);
    EXPECT_EQ(nowhere->result(), Result::ConnectionError);
    EXPECT_TRUE(nowhere->error().starts_with("Cannot write the download")) << nowhere->error();
}

TEST_F(WebRequestTest, CallbacksRunOnceOnTheMainThreadUnlessTheirOwnerIsGone) {
    server.Script("/a", Reply{200, "a"});
    int plain = 0;
    int owned = 0;
    int orphaned = 0;
    GameObject& doomed = GameObject::Create("doomed");
    auto request = WebRequest::Get(server.Url("/a"));
    request->OnComplete([&](WebRequest& r) {
        ++plain;
        EXPECT_EQ(r.result(), Result::Success);
    });
    request->OnComplete(host, [&](WebRequest&) { ++owned; });
    request->OnComplete(&doomed, [&](WebRequest&) { ++orphaned; });
    Object::DestroyImmediate(&doomed);
    Fetch(request);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(orphaned, 0);
    request->Abort();  // already done: nothing more
    EXPECT_EQ(plain, 1);
    int late = 0;
    request->OnComplete([&](WebRequest&) { ++late; });  // on a finished request: at once
    EXPECT_EQ(late, 1);
}

TEST_F(WebRequestTest, RoutinesAwaitARequest) {
    server.Script("/r", Reply{200, "routine"});
    std::string seen;
    auto routine = [&]() -> Routine {
        auto request = WebRequest::Get(server.Url("/r"));
        request->SetTimeout(10);
        co_await std::shared_ptr<AsyncOperation>(request->SendWebRequest());
        seen = request->text();
    };
    host->StartCoroutine(routine());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (seen.empty() && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        LetRealTimePass(1ms);
    }
    EXPECT_EQ(seen, "routine");
}

TEST_F(WebRequestTest, RepliesOverTheLimitsFail) {
    web().settings().maxBodyBytes = 1000;
    web().settings().maxHeaderBytes = 2048;
    server.Script("/big", Reply{200, std::string(5000, 'b')});
    const auto big = Fetch(WebRequest::Get(server.Url("/big")));
    EXPECT_EQ(big->result(), Result::DataProcessingError);
    EXPECT_EQ(big->error(), "The response body exceeds the limit of 1000 bytes");
    EXPECT_LE(big->data().size(), 1000u);

    // Without a length announced the body is cut off as it grows.
    server.Script("/stream", Reply{.body = std::string(5000, 's'), .chunked = true});
    const auto stream = Fetch(WebRequest::Get(server.Url("/stream")));
    EXPECT_EQ(stream->result(), Result::DataProcessingError);
    EXPECT_EQ(stream->error(), "The response body exceeds the limit of 1000 bytes");
    EXPECT_LE(stream->data().size(), 1000u);

    server.Script("/headers", Reply{.body = "x", .headers = {{"X-Huge", std::string(4000, 'h')}}});
    const auto headers = Fetch(WebRequest::Get(server.Url("/headers")));
    EXPECT_EQ(headers->result(), Result::DataProcessingError);
    EXPECT_EQ(headers->error(), "The response headers exceed the limit of 2048 bytes");

    // A single line longer than the back end takes is refused by the same limit, in the same words.
    server.Script("/line", Reply{.body = "x", .headers = {{"X-Line", std::string(200 * 1024, 'l')}}});
    const auto line = Fetch(WebRequest::Get(server.Url("/line")));
    EXPECT_EQ(line->result(), Result::DataProcessingError);
    EXPECT_EQ(line->error(), "The response headers exceed the limit of 2048 bytes");

    server.Script("/small", Reply{200, std::string(1000, 'k')});
    EXPECT_EQ(Fetch(WebRequest::Get(server.Url("/small")))->result(), Result::Success);
}

TEST_F(WebRequestTest, RedirectsAreFollowedWithinLimitsAndOnlyToHttp) {
    server.Script("/moved", Reply{.status = 302, .headers = {{"Location", server.Url("/here")}}});
    server.Script("/here", Reply{200, "arrived"});
    const auto moved = Fetch(WebRequest::Get(server.Url("/moved")));
    EXPECT_EQ(moved->result(), Result::Success);
    EXPECT_EQ(moved->text(), "arrived");
    EXPECT_EQ(moved->responseCode(), 200);

    // The browser refuses these itself, and says no more than for a refused connection.
    server.Script("/to-file", Reply{.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
    server.Script("/to-ftp", Reply{.status = 301, .headers = {{"Location", "ftp://127.0.0.1/x"}}});
    for (const char* path : {"/to-file", "/to-ftp"}) {
        const auto refused = Fetch(WebRequest::Get(server.Url(path)));
        EXPECT_EQ(refused->result(), Result::ConnectionError) << path;
        EXPECT_EQ(refused->error(), kBrowserBuild ? "Cannot connect to destination host" : "Unsupported protocol")
            << path;
    }

    // The browser's own limit is 20 hops, whatever the setting.
    web().settings().maxRedirects = 3;
    server.Script("/loop", Reply{.status = 302, .headers = {{"Location", server.Url("/loop")}}});
    const auto loop = Fetch(WebRequest::Get(server.Url("/loop")));
    EXPECT_EQ(loop->result(), Result::ConnectionError);
    EXPECT_EQ(loop->error(), kBrowserBuild ? "Cannot connect to destination host" : "Redirect limit exceeded");
    const std::size_t loops = kBrowserBuild ? 1u + 20u : 1u + 3u;  // the first request and the redirects
    EXPECT_EQ(server.Requests().size(), 2u + 1u + 1u + loops);
}

TEST_F(WebRequestTest, HeadersTheBrowserForbidsAreLeftOutThere) {
    server.Script("/who", Reply{200, "you"});
    auto request = WebRequest::Get(server.Url("/who"));
    request->SetRequestHeader("Host", "elsewhere.test");
    request->SetRequestHeader("Cookie", "session=1");
    request->SetRequestHeader("X-Kept", "yes");
    Fetch(request);
    EXPECT_EQ(request->result(), Result::Success);
    const LoopbackHttpServer::Request seen = server.Requests().at(0);
    EXPECT_EQ(seen.Header("X-Kept"), "yes");
    if (kBrowserBuild) {
        EXPECT_EQ(seen.Header("Host"), "127.0.0.1:" + std::to_string(server.port()));
        EXPECT_EQ(seen.Header("Cookie"), "");
        const auto left = [&](const std::string& name) {
            const std::string line = "The page cannot send the request header '" + name + "'; it is left out.";
            return std::count_if(h.logged().begin(), h.logged().end(),
                                 [&](const auto& entry) { return entry.message == line; });
        };
        EXPECT_EQ(left("Host"), 1);
        EXPECT_EQ(left("Cookie"), 1);
    } else {
        EXPECT_EQ(seen.Header("Host"), "elsewhere.test");
        EXPECT_EQ(seen.Header("Cookie"), "session=1");
    }
}

// In the page another origin answers only with CORS, and a refusal reads as
// a refused connection; natively every server is its own origin.
TEST_F(WebRequestTest, AnotherOriginAnswersThePageOnlyWithCors) {
    LoopbackHttpServer other({.crossOrigin = true});
    other.Script("/open", Reply{.body = "open", .headers = {{"X-Exposed", "1"}}, .cors = true});
    other.Script("/closed", Reply{.body = "closed"});
    auto open = WebRequest::Post(other.Url("/open"), "{}", "application/json");
    open->SetRequestHeader("X-Api-Key", "key");  // a header that needs the preflight
    Fetch(open);
    EXPECT_EQ(open->result(), Result::Success) << open->error();
    EXPECT_EQ(open->text(), "open");
    EXPECT_EQ(open->GetResponseHeader("X-Exposed"), "1");

    const auto start = std::chrono::steady_clock::now();
    const auto closed = Fetch(WebRequest::Get(other.Url("/closed")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    if (kBrowserBuild) {
        EXPECT_EQ(closed->result(), Result::ConnectionError);
        EXPECT_EQ(closed->error(), "Cannot connect to destination host");
        EXPECT_EQ(closed->responseCode(), 0);
        EXPECT_EQ(closed->text(), "");
    } else {
        EXPECT_EQ(closed->result(), Result::Success);
    }
}

TEST(WebReachabilityTest, CanBeSetForTests) {
    HeadlessEngine h;
    WebService& web = h.engine().web();
    web.SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(web.internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    web.SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(web.internetReachability(), NetworkReachability::NotReachable);
    web.SetInternetReachability(std::nullopt);
    const NetworkReachability detected = web.internetReachability();
    EXPECT_NE(detected, NetworkReachability::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace engine
