#pragma once
// An HTTP (or HTTPS) server for tests on 127.0.0.1. Natively it runs inside
// the test, on a port the system picks, started by the constructor and
// stopped by the destructor. In the test page (the browser build) it stands
// for the servers program (tests/support/native/programs/TestServers.cpp) that serves
// the page: each object scripts and reads only the paths below a prefix of
// its own there, through the program's control address.
//
// Replies are scripted per path (any method); an unscripted path answers
// 404. Every request is recorded. A reply may wait before it is sent; the
// wait ends early when the server stops, so no test waits for it. A reply
// may also drop the connection: before the status line (the client gets
// nothing), or in the middle of its body (after the headers, which announce
// the whole length, and the first half of the body).
//
//   LoopbackHttpServer server;
//   server.Script("/config", {.status = 200, .body = "{}"});
//   ... request server.Url("/config") ...
//   EXPECT_EQ(server.Requests()[0].body, "a=1");

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing {

class LoopbackHttpServer {
public:
    enum class Drop { None, BeforeStatusLine, MidBody };
    struct Reply {
        int status = 200;
        std::string body = {};
        std::string contentType = "text/plain";
        std::vector<std::pair<std::string, std::string>> headers = {};
        std::chrono::milliseconds delay{0};
        // Sent in chunks, without a length announced.
        bool chunked = false;
        // MidBody needs a body of two bytes or more.
        Drop drop = Drop::None;
        // Open to pages of other origins: the preflight is answered (any
        // method, the headers asked for) and the reply's headers are exposed.
        bool cors = false;
    };
    struct Request {
        std::string method;
        std::string path;   // without the query
        std::string query;  // the raw text after '?', empty when none
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string Header(std::string_view name) const;  // "" when absent; any case
    };
    using Handler = std::function<Reply(const Request&)>;
    struct Options {
        // In the test page: on the servers program's second server, whose
        // origin is not the page's. Natively every server is its own origin.
        bool crossOrigin = false;
    };

    // Plain HTTP, or (natively) HTTPS with the given certificate and key (PEM files).
    LoopbackHttpServer();
    explicit LoopbackHttpServer(Options options);
    LoopbackHttpServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Script(std::string path, Reply reply);
    // Natively only: the handler runs in the server.
    void Script(std::string path, Handler handler);

    int port() const;
    // "http://127.0.0.1:<port><path>" (https with certificates).
    std::string Url(std::string_view path) const;
    std::vector<Request> Requests() const;

    // A port on 127.0.0.1 that nobody listens on.
    static int ClosedPort();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::testing
