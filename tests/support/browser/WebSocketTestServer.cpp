// The test page's web-socket test server: one the servers program starts for
// the page and runs through its control address. Its waits happen in the
// program, while the page's own events keep arriving.

#include "tests/support/WebSocketTestServer.h"

#include <stdexcept>

#include "tests/support/browser/ControlChannel.h"

namespace engine::testing {

namespace {

// A handle on a connection that lives in the servers program. It holds only the id, so every
// operation and every getter is a round trip through Control and may throw its std::runtime_error;
// letting the handle go does not end the connection.
class RemoteConnection final : public WebSocketTestServer::Connection {
public:
    explicit RemoteConnection(int id) : id_(id) {}

    void SendBinary(std::vector<std::uint8_t> data) override {
        Act("sendBinary", {{"data", ToBase64(std::string(data.begin(), data.end()))}});
    }
    // Text travels as Base64 too, so that a test can send bytes that are not valid UTF-8.
    void SendText(std::string text) override { Act("sendText", {{"data", ToBase64(text)}}); }
    void Close(std::uint16_t code) override { Act("close", {{"code", code}}); }
    void CloseWithoutStatus() override { Act("closeWithoutStatus", {}); }
    void Drop() override { Act("drop", {}); }
    void Stall() override { Act("stall", {}); }
    void Ping() override { Act("ping", {}); }

    std::string offeredProtocols() const override { return State().at("offeredProtocols").get<std::string>(); }
    std::string requestTarget() const override { return State().at("requestTarget").get<std::string>(); }
    std::vector<WebSocketTestServer::Message> messages() const override {
        std::vector<WebSocketTestServer::Message> messages;
        // Kept in a local because at() returns a reference into it, which would dangle in the loop
        // if it came from a temporary. It also makes all the messages come from one snapshot.
        const nlohmann::json state = State();
        for (const nlohmann::json& message : state.at("messages")) {
            const std::string data = FromBase64(message.at("data").get<std::string>());
            messages.push_back({std::vector<std::uint8_t>(data.begin(), data.end()), message.at("text").get<bool>()});
        }
        return messages;
    }
    // The overrides repeat no default limit; callers get the one declared in Connection, as they
    // hold the object by that type.
    bool WaitForMessages(std::size_t count, std::chrono::milliseconds limit) const override {
        return Wait("messages", limit, count).at("ok").get<bool>();
    }
    std::optional<std::uint16_t> WaitForClientClose(std::chrono::milliseconds limit) const override {
        const nlohmann::json reply = Wait("clientClose", limit);
        // Null means no close frame was seen in time. A close frame without a status comes as 0
        // and is passed on, so the two stay distinct.
        if (reply.at("code").is_null()) return std::nullopt;
        return reply.at("code").get<std::uint16_t>();
    }
    bool WaitForOpen(std::chrono::milliseconds limit) const override {
        return Wait("open", limit).at("ok").get<bool>();
    }
    bool WaitForEnd(std::chrono::milliseconds limit) const override { return Wait("end", limit).at("ok").get<bool>(); }

private:
    void Act(const char* action, nlohmann::json request) const {
        // Actions without data pass {}, which is a null JSON value; the first assignment by key
        // turns it into an object.
        request["op"] = "ws.act";
        request["connection"] = id_;
        request["action"] = action;
        Control(request);
    }
    nlohmann::json State() const { return Control({{"op", "ws.state"}, {"connection", id_}}); }
    // The program does the waiting and answers when the condition holds or the limit has passed.
    // The count matters to "messages" only; the other waits send 0.
    nlohmann::json Wait(const char* what, std::chrono::milliseconds limit, std::size_t count = 0) const {
        return Control(
            {{"op", "ws.wait"}, {"connection", id_}, {"what", what}, {"count", count}, {"limitMs", limit.count()}});
    }

    const int id_;
};

}  // namespace

struct WebSocketTestServer::Impl {
    // Given by the program in its reply to "ws.new"; the later requests about this server name it.
    int id = 0;
    std::string base;  // "ws://host:port"
};

WebSocketTestServer::WebSocketTestServer() : WebSocketTestServer(Options()) {}

WebSocketTestServer::WebSocketTestServer(Options options) : impl_(std::make_unique<Impl>()) {
    // Options the program cannot honour are refused before anything is sent, so no server is left
    // running there. They throw std::logic_error, which OnOnePort does not catch: it retries on
    // std::runtime_error only.
    if (!options.certificateFile.empty()) {
        throw std::logic_error("the test page's servers have the test certificate only (testCertificate)");
    }
    if (options.onMessage) throw std::logic_error("the test page's servers take no message handler (onMessage)");
    // A bind that fails in the program comes back as Control's std::runtime_error, on which
    // OnOnePort tries again. The constructor then never finishes, so the destructor does not run
    // and no "ws.delete" goes out for a server that was not made.
    const nlohmann::json reply = Control({{"op", "ws.new"},
                                          {"options",
                                           {{"host", options.host},
                                            {"port", options.port},
                                            {"protocols", options.protocols},
                                            {"forcedProtocol", options.forcedProtocol},
                                            {"refuse", options.refuse},
                                            {"stallHandshake", options.stallHandshake},
                                            {"echo", options.echo},
                                            {"readLimit", options.readLimit},
                                            {"testCertificate", options.testCertificate}}}});
    impl_->id = reply.at("id").get<int>();
    // Taken from the reply and not from the options, where 0 asks for an ephemeral port.
    port_ = reply.at("port").get<std::uint16_t>();
    impl_->base =
        std::string(options.testCertificate ? "wss://" : "ws://") + options.host + ":" + std::to_string(port_);
}

WebSocketTestServer::~WebSocketTestServer() {
    // An exception leaving a destructor would end the whole test program, so a failed request is
    // swallowed here.
    try {
        Control({{"op", "ws.delete"}, {"id", impl_->id}});
    } catch (const std::exception&) {
        // The program is gone already; nothing is left to stop.
    }
}

std::string WebSocketTestServer::url(const std::string& target) const { return impl_->base + target; }

std::shared_ptr<WebSocketTestServer::Connection> WebSocketTestServer::WaitForConnection(
    std::chrono::milliseconds limit) {
    const nlohmann::json reply = Control({{"op", "ws.waitConnection"}, {"id", impl_->id}, {"limitMs", limit.count()}});
    // Null when the limit passed first; callers must check the pointer before they use it.
    if (reply.at("connection").is_null()) return nullptr;
    return std::make_shared<RemoteConnection>(reply.at("connection").get<int>());
}

std::string WebSocketTestServer::TestAuthorityFile() { return {}; }

// Asked of the program on each call, so the count can grow between two calls.
std::size_t WebSocketTestServer::acceptedCount() const {
    return Control({{"op", "ws.accepted"}, {"id", impl_->id}}).at("count").get<std::size_t>();
}

}  // namespace engine::testing
