#pragma once
// Load balancers on loopback for the load-balancer client's tests (and the
// game-server fixture built on them): one WebSocketTestServer per balancer,
// on 127.0.0.1, 127.0.0.2, ... behind one port, each answering as its
// script says. Replies are built with the protocol's message serializer, so
// the client's fixed frames and the server's replies are checked against
// the bytes the balancers really exchange, not against one shared table.
//
//   LoopbackLoadBalancers balancers({{.ping = Ping::Hold}, {.refuse = true}, {}});
//   manager.SetLoadBalancerUrls(balancers.hosts());  manager.SetPort(balancers.port());
//   ASSERT_TRUE(balancers.WaitForHeldPings(0, 1));
//   balancers.ReleasePings(0);
//
// Header-only: its frames come from the protocol layer, which the support
// library does not link.

#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"
#include "tests/support/HangLimit.h"
#include "tests/support/WebSocketTestServer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

class LoopbackLoadBalancers {
public:
    using Bytes = std::vector<std::uint8_t>;
    using MessageType = DWebSockets::Serialization::MessageSerializer::MessageType;
    enum class Answer {
        Reply,   // at once
        Hold,    // when the test releases it (pings only)
        Silent,  // never
        Drop,    // the TCP connection is cut, without a close frame
    };
    struct Script {
        // The upgrade is refused with 403.
        bool refuse = false;
        Answer ping = Answer::Reply;
        Answer server = Answer::Reply;
        // The get-server reply (default: no server).
        Bytes serverReply = ServerReply(R"({"address":"NONE","port":0})");
        // TLS from these PEM files.
        std::string certificateFile{};
        std::string keyFile{};
    };

    // The requests as the client sends them: the frames a load balancer expects.
    static Bytes PingRequest() { return Frame(MessageType::pingType, 0, std::uint8_t{0}); }
    static Bytes GetServerRequest() { return Frame(MessageType::operationType, 1, true); }
    // A get-server reply carrying `json`: the operation's 6-byte header (message type, operation
    // code, key, the text's type code and its 16-bit length), then the text.
    static Bytes ServerReply(std::string_view json) { return Frame(MessageType::operationType, 1, std::string(json)); }
    static Bytes ServerReply(const std::string& address, std::int32_t port) {
        return ServerReply(R"({"address":")" + address + R"(","port":)" + std::to_string(port) + "}");
    }

    explicit LoopbackLoadBalancers(std::vector<Script> scripts) : balancers_(scripts.size()) {
        std::vector<WebSocketTestServer::Options> options;
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            balancers_[i].script = scripts[i];
            WebSocketTestServer::Options server;
            server.host = host(i);
            server.refuse = scripts[i].refuse;
            server.certificateFile = scripts[i].certificateFile;
            server.keyFile = scripts[i].keyFile;
            server.onMessage = [this, i](WebSocketTestServer::Connection& connection,
                                         const WebSocketTestServer::Message& message) {
                Respond(i, connection, message.data);
            };
            options.push_back(std::move(server));
        }
        servers_ = WebSocketTestServer::OnOnePort(std::move(options));
    }
    ~LoopbackLoadBalancers() { servers_.clear(); }
    LoopbackLoadBalancers(const LoopbackLoadBalancers&) = delete;
    LoopbackLoadBalancers& operator=(const LoopbackLoadBalancers&) = delete;

    std::uint16_t port() const { return servers_.front()->port(); }
    static std::string host(std::size_t index) { return "127.0.0." + std::to_string(index + 1); }
    std::vector<std::string> hosts() const {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < balancers_.size(); ++i) all.push_back(host(i));
        return all;
    }
    WebSocketTestServer& server(std::size_t index) { return *servers_[index]; }

    // A new script for the requests that come from now on.
    void SetScript(std::size_t index, Script script) {
        const std::lock_guard lock(mutex_);
        balancers_[index].script = std::move(script);
    }
    std::size_t pingRequests(std::size_t index) const { return Count(index, &Balancer::pings); }
    std::size_t serverRequests(std::size_t index) const { return Count(index, &Balancer::servers); }
    // Messages that are neither request.
    std::size_t otherMessages(std::size_t index) const { return Count(index, &Balancer::others); }

    bool WaitForRequests(std::size_t index, std::size_t pings, std::size_t servers,
                         std::chrono::milliseconds limit = kHangLimit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(
            lock, limit, [&] { return balancers_[index].pings >= pings && balancers_[index].servers >= servers; });
    }
    bool WaitForHeldPings(std::size_t index, std::size_t count, std::chrono::milliseconds limit = kHangLimit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return balancers_[index].held.size() >= count; });
    }
    // Answers the held pings.
    void ReleasePings(std::size_t index) {
        std::vector<WebSocketTestServer::Connection*> held;
        {
            const std::lock_guard lock(mutex_);
            held.swap(balancers_[index].held);
        }
        for (WebSocketTestServer::Connection* connection : held) connection->SendBinary(PingRequest());
    }

private:
    struct Balancer {
        Script script;
        std::size_t pings = 0;
        std::size_t servers = 0;
        std::size_t others = 0;
        std::vector<WebSocketTestServer::Connection*> held;
    };

    // On the server's thread.
    void Respond(std::size_t index, WebSocketTestServer::Connection& connection, const Bytes& message) {
        const bool ping = message == PingRequest();
        const bool server = message == GetServerRequest();
        Answer answer = Answer::Silent;
        Bytes reply;
        {
            const std::lock_guard lock(mutex_);
            Balancer& balancer = balancers_[index];
            if (ping) {
                ++balancer.pings;
                answer = balancer.script.ping;
                if (answer == Answer::Hold) balancer.held.push_back(&connection);
                reply = PingRequest();
            } else if (server) {
                ++balancer.servers;
                answer = balancer.script.server;
                reply = balancer.script.serverReply;
            } else {
                ++balancer.others;
            }
        }
        changed_.notify_all();
        if (answer == Answer::Reply) connection.SendBinary(std::move(reply));
        if (answer == Answer::Drop) connection.Drop();
    }

    std::size_t Count(std::size_t index, std::size_t Balancer::*count) const {
        const std::lock_guard lock(mutex_);
        return balancers_[index].*count;
    }

    static Bytes Frame(MessageType type, std::uint8_t operation, DWebSockets::Serialization::TypedValue parameter) {
        using namespace DWebSockets::Serialization;
        SerializationTypeRegister typeRegister;
        Caching::SingleBufferPool pool(70000);
        const MessageSerializer serializer(typeRegister, pool);
        auto request = std::make_shared<OperationRequest>();
        request->OperationCode = operation;
        request->Parameters = std::make_shared<ParameterTable>(ParameterTable{{0, std::move(parameter)}});
        const std::vector<MessageSerializer::SerializationRequestData> requests = {{type, request, {}}};
        return serializer.Serialize(requests);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Balancer> balancers_;
    std::vector<std::unique_ptr<WebSocketTestServer>> servers_;
};

}  // namespace engine::testing
