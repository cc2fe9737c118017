// vornak_test_servers: the loopback servers of the browser build's test page,
// as a program of their own. It serves the page (same origin), answers the
// page's requests as its tests script them, runs a second HTTP server on
// another origin, and starts web-socket servers when the page asks. The page
// scripts and reads everything by JSON at "/_control" (see ControlChannel.h
// of the page's side). Prints one line, {"http": port, "cross": port, "spki":
// the test certificate's key hash for Chromium's allow-list}, and runs until
// its standard input ends.
//
// Usage: vornak_test_servers PAGE.html   (its .js, .wasm and .data beside it)

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "base/Base64.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/WebSocketTestServer.h"
#include "tests/support/native/TestCertificates.h"

namespace {

using engine::testing::LoopbackHttpServer;
using engine::testing::TestCertificates;
using engine::testing::WebSocketTestServer;
using nlohmann::json;
using Reply = LoopbackHttpServer::Reply;

// Reads the whole file into memory as raw bytes. Binary mode keeps the .wasm and .data files
// unchanged on platforms that translate line ends. An empty file gives an empty string; one that
// can't be opened throws.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The base64 of the SHA-256 of the key's SubjectPublicKeyInfo.
std::string KeyHash(const std::filesystem::path& keyFile) {
    // OpenSSL's PEM reader takes a C FILE*, so this doesn't go through ReadFile. The file is
    // closed before the key is checked, which covers the failure path too.
    std::FILE* file = std::fopen(keyFile.c_str(), "r");
    if (file == nullptr) throw std::runtime_error("cannot read " + keyFile.string());
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (key == nullptr) throw std::runtime_error("cannot load " + keyFile.string());
    unsigned char* der = nullptr;
    // A private key also carries its public half, and i2d_PUBKEY encodes just that half, as DER.
    // Because `der` starts as null, OpenSSL allocates the buffer itself; it must be released with
    // OPENSSL_free, not free or delete. The encoding is a separate copy, so the key can go before
    // the hash is taken.
    const int length = i2d_PUBKEY(key, &der);
    EVP_PKEY_free(key);
    if (length <= 0) throw std::runtime_error("cannot encode the public key");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(der, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    // The array has room for the largest digest OpenSSL supports, so only the first digestLength
    // bytes count: 32 for SHA-256, which become 44 base64 characters.
    return base::Base64::Encode(std::span<const std::uint8_t>(digest, digestLength));
}

// Turns received messages into JSON in the order given. The data is base64 even for text messages,
// since a JSON string must be valid UTF-8 and a payload may hold other bytes; the `text` flag
// keeps the two kinds apart.
json Messages(const std::vector<WebSocketTestServer::Message>& messages) {
    json list = json::array();
    for (const auto& message : messages) {
        list.push_back(
            {{"data", base::Base64::Encode(std::span<const std::uint8_t>(message.data))}, {"text", message.text}});
    }
    return list;
}

// Owns the two HTTP servers and the web-socket servers the page asks for. A control request enters
// at Answer, which parses it and turns failures into a reply; Handle runs the HTTP operations and
// passes those starting with "ws." to HandleWebSocket. Servers and connections stay here between
// requests, and the page refers to them by number.
class Servers {
public:
    explicit Servers(const std::filesystem::path& page) {
        const std::map<std::string, std::string> types = {{".html", "text/html"},
                                                          {".js", "text/javascript"},
                                                          {".wasm", "application/wasm"},
                                                          {".data", "application/octet-stream"}};
        for (const auto& [extension, type] : types) {
            // Swaps the extension of the given page: out/page.html leads to out/page.js, served as
            // "/page.js". Files that don't exist are skipped, so a build without a .data file
            // still works. Contents are read once here; a rebuilt page needs a restart of the
            // program.
            std::filesystem::path file = page;
            file.replace_extension(extension);
            if (!std::filesystem::exists(file)) continue;
            main_.Script("/" + file.filename().string(), Reply{.body = ReadFile(file), .contentType = type});
        }
        main_.Script("/favicon.ico", Reply{.status = 204});
        // The handler keeps `this`, so the object must stay at its address while main_ serves.
        main_.Script("/_control", [this](const LoopbackHttpServer::Request& request) { return Answer(request); });
    }

    json Ports() const {
        return {{"http", main_.port()}, {"cross", cross_.port()}, {"spki", KeyHash(TestCertificates::Get().serverKey)}};
    }

private:
    // Malformed JSON, a missing field, an unknown id or an unknown operation all arrive here as
    // exceptions. The page gets status 500 with the message as the body, and the program goes on
    // serving.
    Reply Answer(const LoopbackHttpServer::Request& request) {
        try {
            return Reply{.body = Handle(json::parse(request.body)).dump(), .contentType = "application/json"};
        } catch (const std::exception& e) {
            return Reply{.status = 500, .body = e.what()};
        }
    }

    // Any value other than "cross" selects the main server, but the field itself must be present.
    LoopbackHttpServer& Http(const json& request) { return request.at("server") == "cross" ? cross_ : main_; }

    json Handle(const json& request) {
        const std::string op = request.at("op");
        if (op == "http.script") {
            const json& reply = request.at("reply");
            // Each field is read with at(), so the page must send all of them; a missing one
            // throws before anything is scripted. The body travels as base64 so that it can hold
            // arbitrary bytes.
            Reply scripted{.status = reply.at("status"),
                           .body = base::Base64::DecodeToString(reply.at("body").get<std::string>()),
                           .contentType = reply.at("contentType"),
                           .delay = std::chrono::milliseconds(reply.at("delayMs").get<long long>()),
                           .chunked = reply.at("chunked"),
                           .drop = static_cast<LoopbackHttpServer::Drop>(reply.at("drop").get<int>()),
                           .cors = reply.at("cors")};
            // Headers come as [name, value] pairs rather than an object, which keeps their order
            // and allows a repeated name.
            for (const json& header : reply.at("headers")) scripted.headers.emplace_back(header.at(0), header.at(1));
            Http(request).Script(request.at("path"), std::move(scripted));
            return json::object();
        }
        if (op == "http.requests") {
            const std::string prefix = request.at("prefix");
            json list = json::array();
            for (const auto& seen : Http(request).Requests()) {
                // The added slash makes the prefix match whole path segments: "/t1" selects
                // "/t1/a" but neither "/t10/a" nor "/t1" itself.
                if (!seen.path.starts_with(prefix + "/")) continue;
                json headers = json::array();
                for (const auto& [name, value] : seen.headers) headers.push_back({name, value});
                list.push_back({{"method", seen.method},
                                {"path", seen.path},
                                {"query", seen.query},
                                {"body", base::Base64::Encode(seen.body)},
                                {"headers", headers}});
            }
            return {{"requests", list}};
        }
        if (op == "http.closedPort") return {{"port", LoopbackHttpServer::ClosedPort()}};
        if (op.starts_with("ws.")) return HandleWebSocket(op, request);
        throw std::runtime_error("unknown operation " + op);
    }

    // Operations that create, delete or look up a server come first. The rest act on a connection,
    // so their requests must carry a "connection" id.
    json HandleWebSocket(const std::string& op, const json& request) {
        if (op == "ws.new") {
            const json& given = request.at("options");
            WebSocketTestServer::Options options;
            options.host = given.at("host");
            options.port = given.at("port");
            options.protocols = given.at("protocols").get<std::vector<std::string>>();
            options.forcedProtocol = given.at("forcedProtocol");
            options.refuse = given.at("refuse");
            options.stallHandshake = given.at("stallHandshake");
            options.echo = given.at("echo");
            options.readLimit = given.at("readLimit");
            options.testCertificate = given.at("testCertificate");
            // The server is built before the lock is taken, so other control requests aren't held
            // up by its start.
            auto server = std::make_unique<WebSocketTestServer>(options);
            const std::lock_guard lock(mutex_);
            const int id = ++lastId_;
            // Read before the move below, which leaves `server` empty.
            const int port = server->port();
            webSockets_.emplace(id, std::move(server));
            return {{"id", id}, {"port", port}};
        }
        if (op == "ws.delete") {
            // Its connections go first: they live on the server's own thread.
            const int id = request.at("id");
            const std::lock_guard lock(mutex_);
            // Each entry holds its server's id first. With connections 2 and 3 on server 1 and
            // connection 5 on server 4, deleting 1 removes 2 and 3 and leaves 5. An id that isn't
            // in the maps is no error.
            std::erase_if(connections_, [&](const auto& entry) { return entry.second.first == id; });
            webSockets_.erase(id);
            return json::object();
        }
        if (op == "ws.waitConnection") {
            const int serverId = request.at("id");
            // The wait runs without mutex_, which WebSocket releases on return; holding it would
            // block other requests that need the maps for up to limitMs. A null result is reported
            // as a null connection and uses up no id.
            auto connection = WebSocket(serverId).WaitForConnection(
                std::chrono::milliseconds(request.at("limitMs").get<long long>()));
            if (connection == nullptr) return {{"connection", nullptr}};
            const std::lock_guard lock(mutex_);
            const int id = ++lastId_;
            connections_.emplace(id, std::make_pair(serverId, std::move(connection)));
            return {{"connection", id}};
        }
        if (op == "ws.accepted") return {{"count", WebSocket(request.at("id")).acceptedCount()}};
        // An unknown id throws here, before the operation name is looked at.
        WebSocketTestServer::Connection& connection = Connection(request.at("connection"));
        if (op == "ws.state") {
            return {{"offeredProtocols", connection.offeredProtocols()},
                    {"requestTarget", connection.requestTarget()},
                    {"messages", Messages(connection.messages())}};
        }
        if (op == "ws.act") return Act(connection, request);
        if (op == "ws.wait") {
            const std::string what = request.at("what");
            const auto limit = std::chrono::milliseconds(request.at("limitMs").get<long long>());
            if (what == "messages") return {{"ok", connection.WaitForMessages(request.at("count"), limit)}};
            if (what == "open") return {{"ok", connection.WaitForOpen(limit)}};
            if (what == "end") return {{"ok", connection.WaitForEnd(limit)}};
            // Any other `what` waits for the client's close and answers with its code, or null
            // when there is none.
            const std::optional<std::uint16_t> code = connection.WaitForClientClose(limit);
            return {{"code", code ? json(*code) : json(nullptr)}};
        }
        throw std::runtime_error("unknown operation " + op);
    }

    // Carries out one scripted step on the connection. Payloads arrive as base64 for text too, so
    // a test can send bytes that JSON could not carry as a string.
    static json Act(WebSocketTestServer::Connection& connection, const json& request) {
        const std::string action = request.at("action");
        if (action == "sendBinary") {
            connection.SendBinary(base::Base64::Decode(request.at("data").get<std::string>()));
        } else if (action == "sendText") {
            connection.SendText(base::Base64::DecodeToString(request.at("data").get<std::string>()));
        } else if (action == "close") {
            connection.Close(request.at("code"));
        } else if (action == "closeWithoutStatus") {
            connection.CloseWithoutStatus();
        } else if (action == "drop") {
            connection.Drop();
        } else if (action == "stall") {
            connection.Stall();
        } else if (action == "ping") {
            connection.Ping();
        } else {
            throw std::runtime_error("unknown action " + action);
        }
        return json::object();
    }

    // The lock covers only the lookup. The reference stays valid while other servers come and go,
    // because the map holds pointers, but not past a "ws.delete" of this id. An unknown id throws
    // from at().
    WebSocketTestServer& WebSocket(int id) {
        const std::lock_guard lock(mutex_);
        return *webSockets_.at(id);
    }
    WebSocketTestServer::Connection& Connection(int id) {
        const std::lock_guard lock(mutex_);
        return *connections_.at(id).second;
    }

    LoopbackHttpServer main_;
    LoopbackHttpServer cross_;
    // Guards lastId_ and both maps. It isn't recursive, so WebSocket and Connection must not be
    // called while it is held.
    std::mutex mutex_;
    // Shared by servers and connections, so no number names both: the first server gets 1 and a
    // connection to it may get 2.
    int lastId_ = 0;
    std::map<int, std::unique_ptr<WebSocketTestServer>> webSockets_;
    // By id: the server's id and the connection (they end before the servers).
    std::map<int, std::pair<int, std::shared_ptr<WebSocketTestServer::Connection>>> connections_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vornak_test_servers PAGE.html\n", stderr);
        return 2;
    }
    try {
        Servers servers(argv[1]);
        // std::endl flushes, which matters when standard output is a pipe: the driver needs the
        // ports while the program is still running.
        std::cout << servers.Ports().dump() << std::endl;
        // Until the driver lets go of its end of the pipe.
        for (std::string line; std::getline(std::cin, line);) {
        }
    } catch (const std::exception& e) {
        // Reached when start-up throws, for instance over an unreadable page file or certificate
        // key. The message goes to standard error, keeping standard output for the JSON line.
        std::fprintf(stderr, "vornak_test_servers: %s\n", e.what());
        return 1;
    }
    return 0;
}
