/*
 * Runs a WebSocket server on one io_context thread and lets a test drive and observe each
 * connection from its own thread. Impl accepts sockets and starts a ServerConnection for each,
 * which goes through the optional TLS handshake, the HTTP request and the upgrade, and then loops
 * over reads. Calls from the test are posted to the server thread, so the connection's own flags
 * and queue need no lock. What the test reads back is recorded in RecordingConnection under a
 * mutex, with a condition variable for the waits.
 */
#include "tests/support/WebSocketTestServer.h"

#include "engine/websocket/native/BeastStreams.h"
#include "tests/support/native/TestCertificates.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace engine::testing {

using namespace engine::beastio;

namespace {

// What a connection records, and the waits on it.
class RecordingConnection : public WebSocketTestServer::Connection {
public:
    std::string offeredProtocols() const override {
        const std::lock_guard lock(mutex_);
        return offeredProtocols_;
    }
    std::string requestTarget() const override {
        const std::lock_guard lock(mutex_);
        return requestTarget_;
    }
    std::vector<WebSocketTestServer::Message> messages() const override {
        const std::lock_guard lock(mutex_);
        return messages_;
    }
    bool WaitForMessages(std::size_t count, std::chrono::milliseconds limit) const override {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return messages_.size() >= count; });
    }
    std::optional<std::uint16_t> WaitForClientClose(std::chrono::milliseconds limit) const override {
        std::unique_lock lock(mutex_);
        // The end of the connection also wakes this wait, so a client that vanishes without a
        // close frame gives nullopt at once instead of after the whole limit. OnRead records the
        // code before it calls End, so a real close code is not missed.
        changed_.wait_for(lock, limit, [&] { return clientClose_.has_value() || ended_; });
        return clientClose_;
    }
    bool WaitForOpen(std::chrono::milliseconds limit) const override {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return opened_; });
    }
    bool WaitForEnd(std::chrono::milliseconds limit) const override {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return ended_; });
    }

protected:
    void RecordRequest(std::string protocols, std::string target) {
        // Nothing waits for these two, so there is no notification. They are written before
        // RecordOpen, so they are set once WaitForOpen returns true.
        const std::lock_guard lock(mutex_);
        offeredProtocols_ = std::move(protocols);
        requestTarget_ = std::move(target);
    }
    void RecordOpen() {
        Change([&] { opened_ = true; });
    }
    void RecordMessage(WebSocketTestServer::Message message) {
        Change([&] { messages_.push_back(std::move(message)); });
    }
    void RecordClientClose(std::uint16_t code) {
        Change([&] { clientClose_ = code; });
    }
    void RecordEnd() {
        Change([&] { ended_ = true; });
    }

private:
    template <typename Action>
    void Change(Action action) {
        const std::lock_guard lock(mutex_);
        action();
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string offeredProtocols_;
    std::string requestTarget_;
    std::vector<WebSocketTestServer::Message> messages_;
    std::optional<std::uint16_t> clientClose_;
    bool opened_ = false;
    bool ended_ = false;
};

// The client's order decides, not the server's: offered "a, b ,c" with accepted {"c", "b"}, "a"
// has no match, " b " is trimmed to "b" and is returned. Blank items are skipped, and no match
// gives an empty string.
std::string ChooseProtocol(const std::string& offered, const std::vector<std::string>& accepted) {
    std::istringstream items(offered);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t first = item.find_first_not_of(' ');
        const std::size_t last = item.find_last_not_of(' ');
        if (first == std::string::npos) continue;
        item = item.substr(first, last - first + 1);
        for (const std::string& candidate : accepted) {
            if (candidate == item) return item;
        }
    }
    return {};
}

template <typename Stream>
class ServerConnection final : public RecordingConnection,
                               public std::enable_shared_from_this<ServerConnection<Stream>> {
public:
    template <typename... Args>
    ServerConnection(const WebSocketTestServer::Options& options, Args&&... args)
        : options_(options), ws_(std::forward<Args>(args)...) {}

    void Start() {
        // Needs if constexpr, as the plain stream's next layer has no async_handshake to compile
        // against.
        if constexpr (kSecure) {
            ws_.next_layer().async_handshake(ssl::stream_base::server, [self = Self()](const error_code& ec) {
                if (ec) return self->End();
                self->ReadRequest();
            });
        } else {
            ReadRequest();
        }
    }

    void SendBinary(std::vector<std::uint8_t> data) override {
        Post([data = std::move(data)](ServerConnection& self) mutable { self.Queue(std::move(data), false); });
    }
    void SendText(std::string text) override {
        Post([text = std::move(text)](ServerConnection& self) {
            self.Queue(std::vector<std::uint8_t>(text.begin(), text.end()), true);
        });
    }
    void Close(std::uint16_t code) override {
        Post([code](ServerConnection& self) { self.StartClose(websocket::close_reason(code)); });
    }
    void CloseWithoutStatus() override {
        Post([](ServerConnection& self) { self.StartClose(websocket::close_reason()); });
    }
    void Drop() override {
        Post([](ServerConnection& self) { self.End(); });
    }
    void Stall() override {
        Post([](ServerConnection& self) {
            // Cancelling makes the pending read finish with an error, but OnRead sees stalled_ and
            // returns before it reaches End. The socket thus stays open while nothing more is read
            // or queued.
            self.stalled_ = true;
            error_code ignored;
            beast::get_lowest_layer(self.ws_).socket().cancel(ignored);
        });
    }
    void Ping() override {
        Post([](ServerConnection& self) {
            if (self.stalled_ || self.ended_) return;
            self.ws_.async_ping({}, [keep = self.Self()](const error_code&) {});
        });
    }

    // From the server's thread at shutdown.
    void End() {
        // Several failing operations can each lead here, so a second call must do nothing. Closing
        // the socket makes pending operations complete with an error, and their handlers can come
        // back to this check.
        if (ended_) return;
        ended_ = true;
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
        RecordEnd();
    }

private:
    static constexpr bool kSecure = std::is_same_v<Stream, TlsStream>;

    // Handlers capture this so that the connection outlives its pending operations. It works only
    // once a shared_ptr owns the object, so Start is called after make_shared and not by the
    // constructor.
    std::shared_ptr<ServerConnection> Self() { return this->shared_from_this(); }

    template <typename Action>
    void Post(Action action) {
        // The check runs on the server thread when the action's turn comes, so a send that reaches
        // its turn after the connection ended is dropped.
        net::post(ws_.get_executor(), [self = Self(), action = std::move(action)]() mutable {
            if (!self->ended_) action(*self);
        });
    }

    void ReadRequest() {
        // With no operation started the client's upgrade goes unanswered; over TLS the handshake
        // has already succeeded by then.
        if (options_.stallHandshake) return;
        http::async_read(ws_.next_layer(), buffer_, request_, [self = Self()](const error_code& ec, std::size_t) {
            if (ec) return self->End();
            self->Upgrade();
        });
    }

    void Upgrade() {
        RecordRequest(std::string(request_[http::field::sec_websocket_protocol]), std::string(request_.target()));
        if (options_.refuse || !websocket::is_upgrade(request_)) {
            // async_write keeps a reference to the response, so the handler holds it until the
            // write is finished.
            auto response =
                std::make_shared<http::response<http::string_body>>(http::status::forbidden, request_.version());
            response->body() = "refused";
            response->prepare_payload();
            response->keep_alive(false);
            http::async_write(ws_.next_layer(), *response,
                              [self = Self(), response](const error_code&, std::size_t) { self->End(); });
            return;
        }
        // A forced protocol is sent even if the client did not offer it. An empty result leaves
        // the header out.
        const std::string chosen =
            !options_.forcedProtocol.empty()
                ? options_.forcedProtocol
                : ChooseProtocol(std::string(request_[http::field::sec_websocket_protocol]), options_.protocols);
        ws_.set_option(websocket::stream_base::decorator([chosen](websocket::response_type& response) {
            if (!chosen.empty()) response.set(http::field::sec_websocket_protocol, chosen);
        }));
        ws_.read_message_max(options_.readLimit);
        ws_.async_accept(request_, [self = Self()](const error_code& ec) {
            if (ec) return self->End();
            self->open_ = true;
            self->RecordOpen();
            self->Read();
        });
    }

    void Read() {
        if (stalled_) return;
        ws_.async_read(readBuffer_, [self = Self()](const error_code& ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(const error_code& ec) {
        if (ended_ || stalled_) return;
        if (ec == websocket::error::closed) {
            RecordClientClose(ws_.reason().code);
            return End();
        }
        if (ec) return End();
        const auto data = readBuffer_.data();
        WebSocketTestServer::Message message;
        // A flat_buffer holds its bytes in one block, so one pointer range covers the message. The
        // copy must come before consume.
        message.data.assign(static_cast<const std::uint8_t*>(data.data()),
                            static_cast<const std::uint8_t*>(data.data()) + data.size());
        message.text = ws_.got_text();
        readBuffer_.consume(readBuffer_.size());
        // Queued directly, whereas sends made by onMessage are posted, so the echo goes first.
        if (options_.echo) Queue(message.data, message.text);
        if (options_.onMessage) {
            // Recording moves the message away, so the callback gets a copy. It runs after the
            // record and without the mutex, so it may call messages() and find this message there;
            // the next read waits until it returns.
            const WebSocketTestServer::Message seen = message;
            RecordMessage(std::move(message));
            options_.onMessage(*this, seen);
        } else {
            RecordMessage(std::move(message));
        }
        Read();
    }

    void Queue(std::vector<std::uint8_t> data, bool text) {
        if (!open_ || stalled_) return;
        outgoing_.push_back({std::move(data), text});
        // Beast allows one write at a time. A size of 1 means none is under way; with a second
        // message the size is 2, and the handler of the first write starts it.
        if (outgoing_.size() == 1) WriteNext();
    }

    void WriteNext() {
        ws_.text(outgoing_.front().text);
        ws_.async_write(net::buffer(outgoing_.front().data), [self = Self()](const error_code& ec, std::size_t) {
            if (self->ended_) return;
            // Removed only now because the write was reading from this element; push_back on a
            // deque leaves references to it valid.
            self->outgoing_.pop_front();
            if (!ec && !self->outgoing_.empty()) self->WriteNext();
        });
    }

    void StartClose(const websocket::close_reason& reason) {
        // Before the upgrade or after a stall no close handshake is possible, so the socket is
        // just cut.
        if (!open_ || stalled_) return End();
        ws_.async_close(reason, [self = Self()](const error_code&) { self->End(); });
    }

    const WebSocketTestServer::Options& options_;
    Stream ws_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    beast::flat_buffer readBuffer_;
    std::deque<WebSocketTestServer::Message> outgoing_;
    bool open_ = false;
    bool stalled_ = false;
    // Separate from the base class's flag of the same name: this one belongs to the server thread,
    // the other is set by RecordEnd for the waiting test.
    bool ended_ = false;
};

using PlainConnection = ServerConnection<PlainStream>;
using TlsConnection = ServerConnection<TlsStream>;

}  // namespace

struct WebSocketTestServer::Impl {
    static Options WithCertificate(Options options) {
        if (options.testCertificate) {
            const TestCertificates& certificates = TestCertificates::Get();
            options.certificateFile = certificates.serverCertificate.string();
            options.keyFile = certificates.serverKey.string();
        }
        return options;
    }

    explicit Impl(Options givenOptions) : options(WithCertificate(std::move(givenOptions))), acceptor(io) {
        secure = !options.certificateFile.empty() && !options.keyFile.empty();
        if (secure) {
            tls.emplace(ssl::context::tls_server);
            SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
            tls->use_certificate_chain_file(options.certificateFile);
            tls->use_private_key_file(options.keyFile, ssl::context::pem);
        }
        const tcp::endpoint endpoint(net::ip::make_address(options.host), options.port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(net::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen();
        port = acceptor.local_endpoint().port();
        // Must come before the thread starts, since io.run() returns at once when there is no
        // work.
        Accept();
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() {
        // Connections belong to the server thread, so they are ended there. The stop is posted
        // after this and so runs second; only after the join can the lists be cleared from this
        // thread.
        net::post(io, [this] {
            error_code ignored;
            acceptor.close(ignored);
            for (const auto& end : ends) end();
        });
        net::post(io, [this] { io.stop(); });
        thread.join();
        const std::lock_guard lock(mutex);
        accepted.clear();
        ends.clear();
    }

    void Accept() {
        acceptor.async_accept([this](const error_code& ec, tcp::socket socket) {
            if (ec) return;
            std::shared_ptr<Connection> connection;
            if (secure) {
                auto made = std::make_shared<TlsConnection>(options, std::move(socket), *tls);
                // Keeps End callable without knowing the stream type, and holds a weak_ptr so that
                // this list doesn't keep the connection alive.
                ends.push_back([weak = std::weak_ptr<TlsConnection>(made)] {
                    if (auto c = weak.lock()) c->End();
                });
                made->Start();
                connection = made;
            } else {
                auto made = std::make_shared<PlainConnection>(options, std::move(socket));
                ends.push_back([weak = std::weak_ptr<PlainConnection>(made)] {
                    if (auto c = weak.lock()) c->End();
                });
                made->Start();
                connection = made;
            }
            {
                const std::lock_guard lock(mutex);
                accepted.push_back(std::move(connection));
            }
            changed.notify_all();
            Accept();
        });
    }

    // Declared first and so destroyed last, since connections hold a reference to it, including
    // those kept by handlers still queued in io.
    const Options options;
    bool secure = false;
    std::uint16_t port = 0;
    net::io_context io{1};
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor;
    std::thread thread;
    std::vector<std::function<void()>> ends;  // server thread only
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Connection>> accepted;
    std::size_t handedOut = 0;
};

WebSocketTestServer::WebSocketTestServer() : WebSocketTestServer(Options()) {}

WebSocketTestServer::WebSocketTestServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
    port_ = impl_->port;
}

WebSocketTestServer::~WebSocketTestServer() = default;

std::string WebSocketTestServer::url(const std::string& target) const {
    return std::string(impl_->secure ? "wss://" : "ws://") + impl_->options.host + ":" + std::to_string(port_) + target;
}

std::shared_ptr<WebSocketTestServer::Connection> WebSocketTestServer::WaitForConnection(
    std::chrono::milliseconds limit) {
    std::unique_lock lock(impl_->mutex);
    // handedOut is the index of the next connection to return: with two accepted and one handed
    // out, this returns accepted[1], and the next call waits for a third.
    if (!impl_->changed.wait_for(lock, limit, [&] { return impl_->accepted.size() > impl_->handedOut; }))
        return nullptr;
    return impl_->accepted[impl_->handedOut++];
}

std::string WebSocketTestServer::TestAuthorityFile() { return TestCertificates::Get().caFile.string(); }

std::size_t WebSocketTestServer::acceptedCount() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->accepted.size();
}

}  // namespace engine::testing
