#pragma once
// An HTTP (or HTTPS) server inside the test, on 127.0.0.1 and a port the
// system picks, started by the constructor and stopped by the destructor.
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
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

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
    };
    struct Request {
        std::string method;
        std::string path;    // without the query
        std::string query;   // the raw text after '?', empty when none
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string Header(std::string_view name) const;  // "" when absent; any case
    };
    using Handler = std::function<Reply(const Request&)>;

    // Plain HTTP, or HTTPS with the given certificate and key (PEM files).
    LoopbackHttpServer();
    LoopbackHttpServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Script(std::string path, Reply reply);
    void Script(std::string path, Handler handler);

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>" (https with certificates).
    std::string Url(std::string_view path) const;
    std::vector<Request> Requests() const;

private:
    void Start();
    Reply Answer(const Request& request);
    void Wait(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::pair<std::string, Handler>> scripts_;
    std::vector<Request> requests_;
};

}  // namespace engine::testing
