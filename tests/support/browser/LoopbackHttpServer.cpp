// The test page's loopback HTTP server: the servers program's, scripted and
// read through its control address, below a path prefix of this object's.

#include "tests/support/LoopbackHttpServer.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

#include "tests/support/browser/ControlChannel.h"

// Apart for each page load and object, so that nothing one scripted or
// caused reaches another.
// clang-format off
EM_JS(double, vornak_page_load_token, (), {
    if (!Module['vornakLoadToken']) Module['vornakLoadToken'] = Date.now();
    return Module['vornakLoadToken'];
});
// clang-format on

namespace engine::testing {

struct LoopbackHttpServer::Impl {
    // Chooses which of the program's HTTP servers the script and request calls address.
    std::string server;  // "main" (the page's origin) or "cross"
    std::string prefix;
    int port = 0;
};

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(Options()) {}

LoopbackHttpServer::LoopbackHttpServer(Options options) : impl_(std::make_unique<Impl>()) {
    // Counts up and never back, so a later object in the same page load cannot meet an earlier
    // one's scripts or requests.
    static int made = 0;
    impl_->server = options.crossOrigin ? "cross" : "main";
    // The token arrives as a double; the cast to an integer keeps decimals out of the path. With
    // token 5 the first object gets "/t5-1".
    impl_->prefix =
        "/t" + std::to_string(static_cast<long long>(vornak_page_load_token())) + "-" + std::to_string(++made);
    // Under node there is no program: the test skips before it sends anything.
    const std::string port = PageParameter(options.crossOrigin ? "cross" : "http");
    // std::stoi throws on empty text, so a missing parameter becomes port 0 instead.
    impl_->port = port.empty() ? 0 : std::stoi(port);
}

LoopbackHttpServer::LoopbackHttpServer(const std::filesystem::path&, const std::filesystem::path&) {
    throw std::logic_error("the test page has no HTTPS server of its own");
}

// Sends nothing to the program: what was scripted is told apart by its prefix alone.
LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::Script(std::string path, Reply reply) {
    // Made an array up front, so a reply without headers sends [] and not null. Name and value
    // pairs, unlike an object's keys, keep their order and allow a name twice.
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : reply.headers) headers.push_back({name, value});
    // The body goes as Base64 because a JSON string must be valid UTF-8, which arbitrary bytes are
    // not. The prefix added to the path here is the one Url adds, so a client reaches the scripted
    // reply.
    Control({{"op", "http.script"},
             {"server", impl_->server},
             {"path", impl_->prefix + path},
             {"reply",
              {{"status", reply.status},
               {"body", ToBase64(reply.body)},
               {"contentType", reply.contentType},
               {"headers", headers},
               {"delayMs", reply.delay.count()},
               {"chunked", reply.chunked},
               {"drop", static_cast<int>(reply.drop)},
               {"cors", reply.cors}}}});
}

void LoopbackHttpServer::Script(std::string, Handler) {
    throw std::logic_error("a handler runs in the server: the test page scripts replies only");
}

int LoopbackHttpServer::port() const { return impl_->port; }

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + impl_->prefix + std::string(path);
}

// Asks the program afresh on each call and names the prefix, so that other objects' requests stay
// out.
std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    const nlohmann::json reply =
        Control({{"op", "http.requests"}, {"server", impl_->server}, {"prefix", impl_->prefix}});
    std::vector<Request> requests;
    for (const nlohmann::json& seen : reply.at("requests")) {
        Request request;
        request.method = seen.at("method").get<std::string>();
        // Cuts the prefix off again, so a test compares with the path it scripted: "/t5-1/a"
        // becomes "/a".
        request.path = seen.at("path").get<std::string>().substr(impl_->prefix.size());
        request.query = seen.at("query").get<std::string>();
        request.body = FromBase64(seen.at("body").get<std::string>());
        for (const nlohmann::json& header : seen.at("headers")) {
            request.headers.emplace_back(header.at(0).get<std::string>(), header.at(1).get<std::string>());
        }
        requests.push_back(std::move(request));
    }
    return requests;
}

// The program picks the port; neither this object's server nor its prefix takes part.
int LoopbackHttpServer::ClosedPort() { return Control({{"op", "http.closedPort"}}).at("port").get<int>(); }

}  // namespace engine::testing
