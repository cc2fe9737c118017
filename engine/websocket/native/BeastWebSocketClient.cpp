// The desktop build's web-socket client on Boost.Beast: one thread of its own
// per connection runs an io_context with the connection's whole life on it
// (the trusted certificates, resolve, TCP connect, TLS, the opening
// handshake, the read loop, the queued writes and the close). Other threads
// only post to it.
#include "base/Exceptions.h"
#include "engine/websocket/WebSocketAddress.h"
#include "engine/websocket/WebSocketClient.h"

#include "engine/websocket/native/BeastStreams.h"

#include <boost/asio/executor_work_guard.hpp>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

namespace {

using namespace beastio;

// What a connection reports to its client; every call on the client's thread.
class SessionOwner {
public:
    virtual ~SessionOwner() = default;
    virtual const WebSocketSettings& settings() const = 0;
    virtual const WebSocketAddress& address() const = 0;
    virtual void Opened(std::string protocol) = 0;
    // The implementation must consume the whole message: the session reads the next one into the
    // same buffer, so leftover bytes would stand in front of it.
    virtual void Received(beast::flat_buffer& buffer, bool text) = 0;
    virtual void Log(WebSocketLogLevel level, const std::string& text) = 0;
    // The connection's end: the error (if any), then the close code.
    virtual void Ended(std::uint16_t code, std::optional<WebSocketError> error) = 0;
};

// Hides the stream type, so the client holds one pointer whether the connection is plain or TLS.
// Start, Send and Close run on the connection's thread.
class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void Start() = 0;
    virtual void Send(std::vector<std::uint8_t> data) = 0;
    virtual void Close(std::uint16_t code) = 0;
    // Whether a name resolution is in flight (read once the thread has stopped).
    virtual bool resolving() const = 0;
};

// Its members need no lock because one thread runs all the handlers. The handlers capture a bare
// this, so the session has to outlive the io_context's run. A connection moves through resolve,
// connect, TLS if secure, and the opening handshake to the read loop; whichever step ends it goes
// through Finish.
template <typename Stream>
class Session final : public SessionBase {
public:
    template <typename... StreamArgs>
    Session(SessionOwner& owner, net::io_context& io, StreamArgs&&... streamArgs)
        : owner_(owner), resolver_(io), ws_(std::forward<StreamArgs>(streamArgs)...) {}

    void Start() override {
        const WebSocketAddress& address = owner_.address();
        resolving_ = true;
        resolver_.async_resolve(address.host, std::to_string(address.port),
                                [this](const error_code& ec, const tcp::resolver::results_type& results) {
                                    resolving_ = false;
                                    OnResolved(ec, results);
                                });
    }

    bool resolving() const override { return resolving_; }

    // Beast allows one write at a time, so the queue's front is the message being written and the
    // others wait. Of three quick sends, the first makes the size 1 and starts writing; the second
    // and third only queue, and WriteNext's handler takes them in turn. Data sent before opening
    // or after Close is dropped.
    void Send(std::vector<std::uint8_t> data) override {
        if (finished_ || !open_ || closing_) return;
        outgoing_.push_back(std::move(data));
        if (outgoing_.size() == 1) WriteNext();
    }

    // Only the first call counts, so a later one cannot change the close code.
    void Close(std::uint16_t code) override {
        if (finished_ || closing_) return;
        closing_ = true;
        // Without an open web socket there is no peer to shake hands with. The connection just
        // ends as Abnormal, with no error, so the client raises its close event but not its error
        // event.
        if (!open_) {
            owner_.Log(WebSocketLogLevel::Info, "Connecting abandoned. Url: " + owner_.settings().url);
            Finish(WebSocketCloseCode::Abnormal, std::nullopt);
            return;
        }
        // The read loop keeps running meanwhile and may see the end first. Finish lets only the
        // first report through.
        ws_.async_close(websocket::close_reason(code), [this](const error_code& ec) {
            if (ec) {
                Fail("Closing handshake failed", ec);
            } else {
                FinishWithPeerReason();
            }
        });
    }

private:
    static constexpr bool kSecure = std::is_same_v<Stream, TlsStream>;

    void OnResolved(const error_code& ec, const tcp::resolver::results_type& results) {
        if (finished_) return;
        if (ec) return Fail("Could not resolve host " + owner_.address().host, ec);
        auto& tcpStream = beast::get_lowest_layer(ws_);
        // This one deadline spans both the TCP connect and the TLS handshake. It starts after the
        // name resolution, whose time it does not limit.
        tcpStream.expires_after(owner_.settings().handshakeTimeout);
        tcpStream.async_connect(
            results, [this](const error_code& connectError, const tcp::endpoint&) { OnConnected(connectError); });
    }

    void OnConnected(const error_code& ec) {
        if (finished_) return;
        if (ec) return Fail("Could not connect to " + owner_.address().hostAndPort(), ec);
        error_code optionError;
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(owner_.settings().noDelay), optionError);
        // The branch must be constexpr: a plain stream has no TLS layer, so neither this code nor
        // PrepareTls would compile for it.
        if constexpr (kSecure) {
            if (!PrepareTls()) return;
            ws_.next_layer().async_handshake(ssl::stream_base::client, [this](const error_code& tlsError) {
                if (finished_) return;
                if (tlsError) return Fail("TLS handshake failed", tlsError);
                StartHandshake();
            });
        } else {
            StartHandshake();
        }
    }

    // SNI for host names, and the peer's certificate checked against the host.
    bool PrepareTls() {
        const WebSocketAddress& address = owner_.address();
        SSL* const ssl = ws_.next_layer().native_handle();
        // The parameters belong to the SSL object and must not be freed here. They only name the
        // expected peer; the check itself happens in the handshake, because MakeSession sets
        // verify_peer.
        X509_VERIFY_PARAM* const param = SSL_get0_param(ssl);
        int ok = 0;
        // An address is matched against the certificate's IP entries and sends no SNI, which is
        // defined for host names only.
        if (address.hostIsAddress()) {
            ok = X509_VERIFY_PARAM_set1_ip_asc(param, address.host.c_str());
        } else {
            // A wildcard must be a whole label: a certificate's "f*" does not match "foo", while
            // "*" does. The length 0 below makes OpenSSL measure the string itself.
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            ok = X509_VERIFY_PARAM_set1_host(param, address.host.c_str(), 0) &&
                 SSL_set_tlsext_host_name(ssl, address.host.c_str());
        }
        if (ok != 1) {
            // Finish has already reported the failure when false is returned, so the caller just
            // stops.
            Finish(WebSocketCloseCode::Abnormal, WebSocketError{"TLS set-up failed for host " + address.host, {}});
            return false;
        }
        return true;
    }

    void StartHandshake() {
        const WebSocketSettings& settings = owner_.settings();
        // From here the web-socket stream keeps its own timer. The TCP deadline set in OnResolved
        // must be lifted, or it would cut off a healthy connection when it expires.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = settings.handshakeTimeout;
        // An open connection may stay silent for as long as it likes: there is no idle limit, and
        // no pings are sent to probe it.
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        ws_.set_option(timeout);
        // The decorator edits the upgrade request just before it is sent. The joined list is
        // captured by value, and the header is left out when no subprotocol is offered.
        ws_.set_option(websocket::stream_base::decorator(
            [protocols = settings.JoinedSubprotocols(", ")](websocket::request_type& request) {
                request.set(http::field::user_agent, "vornak");
                if (!protocols.empty()) request.set(http::field::sec_websocket_protocol, protocols);
            }));
        ws_.read_message_max(settings.readLimit);
        // Each queued vector goes out as a single frame, marked binary by the next option.
        ws_.auto_fragment(false);
        ws_.binary(true);
        ws_.async_handshake(response_, owner_.address().hostAndPort(), owner_.address().target,
                            [this](const error_code& ec) { OnHandshake(ec); });
    }

    void OnHandshake(const error_code& ec) {
        if (finished_) return;
        if (ec) return Fail("Web-socket handshake failed", ec);
        // Copied into a string because the field is a view into response_, which is cleared below.
        const std::string chosen(response_[http::field::sec_websocket_protocol]);
        const std::vector<std::string>& offered = owner_.settings().subprotocols;
        // An empty choice is accepted even if some were offered. With "a" and "b" offered, "b" or
        // nothing passes, but "c" ends the connection before it counts as open.
        if (!chosen.empty() && std::find(offered.begin(), offered.end(), chosen) == offered.end()) {
            Finish(WebSocketCloseCode::Abnormal,
                   WebSocketError{"The server chose the subprotocol '" + chosen + "', which was not offered", {}});
            return;
        }
        response_ = {};
        open_ = true;
        // Reported before the first read starts, so the client is in the Open state before any
        // message reaches it.
        owner_.Opened(chosen);
        ReadNext();
    }

    void ReadNext() {
        // Completes once per whole message, however many frames it came in. OnRead starts the next
        // read only after the owner has taken this one, so messages arrive in order and reads
        // never overlap.
        ws_.async_read(readBuffer_, [this](const error_code& ec, std::size_t) { OnRead(ec); });
    }

    void OnRead(const error_code& ec) {
        if (finished_) return;
        if (ec == websocket::error::closed) return FinishWithPeerReason();
        // Beast raises this when a message exceeds the read_message_max limit set in
        // StartHandshake. It gets its own close code instead of the Abnormal one that Fail gives.
        if (ec == websocket::error::message_too_big) {
            return Finish(WebSocketCloseCode::TooBig,
                          WebSocketError{"A received message is longer than " +
                                             std::to_string(owner_.settings().readLimit) + " bytes",
                                         ec.message()});
        }
        if (ec) {
            // Our own close ends the read as well; the close's handler reports it.
            if (closing_) return;
            return Fail("Connection lost", ec);
        }
        owner_.Received(readBuffer_, ws_.got_text());
        if (!finished_) ReadNext();
    }

    void WriteNext() {
        // The buffer only points into the front vector, which therefore stays queued until the
        // handler runs. Adding to the back of a deque does not move it.
        ws_.async_write(net::buffer(outgoing_.front()), [this](const error_code& ec, std::size_t) {
            // Finish has emptied the queue by then, and popping from an empty deque is undefined.
            if (finished_) return;
            outgoing_.pop_front();
            // A failed write ends the connection; the read loop reports how.
            if (ec) {
                outgoing_.clear();
                return;
            }
            if (!outgoing_.empty()) WriteNext();
        });
    }

    // Valid only after a close frame has been received, since it reads the code from it. A code of
    // 1000 is passed on as it is, 5000 becomes ProtocolError with an error, and a frame without a
    // code becomes NoStatus.
    void FinishWithPeerReason() {
        const std::uint16_t code = ws_.reason().code;
        if (code > WebSocketCloseCode::HighestDefined) {
            // Beast takes any code above the reserved ones; none above 4999 means anything.
            return Finish(WebSocketCloseCode::ProtocolError, UndefinedCloseCodeError(code));
        }
        Finish(code == websocket::close_code::none ? WebSocketCloseCode::NoStatus : code, std::nullopt);
    }

    void Fail(std::string message, const error_code& ec) {
        Finish(WebSocketCloseCode::Abnormal, WebSocketError{std::move(message), ec.message()});
    }

    // The single way out, and it takes effect once. The flag is set first and the socket closed
    // before the owner hears of it; Ended comes last because it runs the client's events and stops
    // the io_context.
    void Finish(std::uint16_t code, std::optional<WebSocketError> error) {
        if (finished_) return;
        finished_ = true;
        CloseSocket();
        outgoing_.clear();
        owner_.Ended(code, std::move(error));
    }

    void CloseSocket() {
        // Covers an end at any stage: a pending resolution is cancelled, and the socket errors are
        // ignored because the socket may never have been opened or connected.
        resolver_.cancel();
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    SessionOwner& owner_;
    tcp::resolver resolver_;
    Stream ws_;
    websocket::response_type response_;
    beast::flat_buffer readBuffer_;
    std::deque<std::vector<std::uint8_t>> outgoing_;
    bool resolving_ = false;
    bool open_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

// What the connection's thread runs on.
struct ConnectionIo {
    // The order of these members matters. They are destroyed from the last to the first, so the
    // session goes before the TLS context and the io_context that its streams refer to. The 1
    // tells Asio that a single thread runs it.
    net::io_context io{1};
    std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
    std::optional<ssl::context> tls;
    std::unique_ptr<SessionBase> session;
};

// Callers use the public methods from their own threads, while the SessionOwner methods run on the
// connection's thread. The two sides share the atomics, the locked protocol, and settings and
// address that no longer change once the thread runs.
class BeastWebSocketClient final : public WebSocketClient, public SessionOwner {
public:
    BeastWebSocketClient(WebSocketSettings settings, WebSocketEvents events)
        : settings_(std::move(settings)), events_(std::move(events)) {}

    ~BeastWebSocketClient() override {
        // Without a thread nothing was ever started. Otherwise the join below means the client
        // must not be destroyed inside one of its own events, since those run on that very thread.
        if (!thread_.joinable()) return;
        // The connection's sockets close with the session. Stopping ends the
        // thread after the handler it is in; nothing after that calls back.
        silent_ = true;
        io_->io.stop();
        thread_.join();
        // With a name resolution in flight, destroying the io_context joins the
        // resolver's thread, which may take the resolver's whole time-out: a
        // thread of its own waits for that instead of the caller.
        if (io_->session != nullptr && io_->session->resolving()) {
            // Moving io_ out hands the new thread everything the resolver still needs, so it no
            // longer depends on this object.
            std::thread([io = std::move(io_)]() mutable { io.reset(); }).detach();
        }
    }

    BeastWebSocketClient(const BeastWebSocketClient&) = delete;
    BeastWebSocketClient& operator=(const BeastWebSocketClient&) = delete;

    void ConnectAsync() override {
        // The thread stays joinable until the destructor, even after the connection has ended, so
        // a client serves one connection. A URL that fails to parse throws before the thread
        // exists and leaves the state as it was.
        if (thread_.joinable()) throw base::InvalidOperationException("The web socket has already connected once.");
        std::string error;
        std::optional<WebSocketAddress> address = WebSocketAddress::Parse(settings_.url, error);
        if (!address) throw base::ArgumentException(error);
        address_ = std::move(*address);

        // Set before the thread starts; afterwards it could overwrite a state that the connection
        // has already reached.
        state_ = WebSocketState::Connecting;
        // Keeps run() from returning when no handler is pending. The thread therefore ends only
        // through stop().
        io_->work.emplace(io_->io.get_executor());
        // The session is made on the connection's thread: loading the trusted
        // certificates takes a while that the caller's frame should not wait.
        net::post(io_->io, [this] {
            std::optional<WebSocketError> setupError;
            io_->session = MakeSession(setupError);
            if (setupError) {
                Ended(WebSocketCloseCode::Abnormal, std::move(setupError));
            } else {
                io_->session->Start();
            }
        });
        thread_ = std::thread([this] { io_->io.run(); });
    }

    WebSocketState ReadyState() const override { return state_.load(); }

    // True means the data was queued, not sent: if the connection ends before the handler runs,
    // the data is dropped. The session needs no null check here, since only a session can bring
    // the state to Open.
    bool SendAsync(std::vector<std::uint8_t> data) override {
        if (state_.load() != WebSocketState::Open) return false;
        net::post(io_->io, [this, data = std::move(data)]() mutable { io_->session->Send(std::move(data)); });
        return true;
    }

    // Returns at once as well: a server that ignores the close frame would
    // otherwise hold the caller up to the handshake time-out.
    void Close(std::uint16_t code) override { CloseAsync(code); }

    void CloseAsync(std::uint16_t code) override {
        if (!thread_.joinable()) return;
        WebSocketState expected = WebSocketState::Open;
        // Only Open turns into Closing. A client still connecting keeps reading Connecting until
        // Ended sets Closed, and a closed one stays Closed.
        state_.compare_exchange_strong(expected, WebSocketState::Closing);
        net::post(io_->io, [this, code] {
            if (io_->session != nullptr) io_->session->Close(code);
        });
    }

    const std::string& url() const override { return settings_.url; }

    std::string protocol() const override {
        // The connection's thread writes the string in Opened, so it is copied out under the lock.
        const std::lock_guard lock(protocolMutex_);
        return protocol_;
    }

private:
    std::unique_ptr<SessionBase> MakeSession(std::optional<WebSocketError>& setupError) {
        net::io_context& io = io_->io;
        // The first io feeds the session's resolver; what follows it is forwarded to the stream's
        // constructor.
        if (!address_.secure) return std::make_unique<Session<PlainStream>>(*this, io, io);
        std::optional<ssl::context>& tls = io_->tls;
        tls.emplace(ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
        tls->set_verify_mode(ssl::verify_peer);
        error_code ec;
        // A given file is used instead of the system's certificates, not in addition to them. On
        // failure a session is still returned, but the caller sees setupError and never starts it.
        if (settings_.caFile.empty()) {
            tls->set_default_verify_paths(ec);
        } else {
            tls->load_verify_file(settings_.caFile, ec);
        }
        if (ec) setupError = WebSocketError{"Could not load the trusted certificates", ec.message()};
        return std::make_unique<Session<TlsStream>>(*this, io, io, *tls);
    }

    const WebSocketSettings& settings() const override { return settings_; }
    const WebSocketAddress& address() const override { return address_; }

    void Opened(std::string protocol) override {
        {
            // The protocol is stored before the state changes, so a thread that reads Open also
            // finds the final protocol.
            const std::lock_guard lock(protocolMutex_);
            protocol_ = std::move(protocol);
        }
        WebSocketState expected = WebSocketState::Connecting;
        state_.compare_exchange_strong(expected, WebSocketState::Open);
        Log(WebSocketLogLevel::Info, "Connected. Url: " + settings_.url);
    }

    void Received(beast::flat_buffer& buffer, bool text) override {
        const std::size_t size = buffer.size();
        // The message is copied out because the read buffer is reused. The event then owns the
        // array; with no event to take it, the array goes back to the hook, if there is one.
        std::vector<std::uint8_t> array = ArrayForMessage(settings_.bufferHook, size);
        net::buffer_copy(net::buffer(array), buffer.data());
        buffer.consume(size);
        const WebSocketMessageKind kind = text ? WebSocketMessageKind::Text : WebSocketMessageKind::Binary;
        if (events_.message && !silent_) {
            events_.message(std::move(array), kind);
        } else if (settings_.bufferHook != nullptr) {
            settings_.bufferHook->ReleaseBuffer(std::move(array));
        }
    }

    void Log(WebSocketLogLevel level, const std::string& text) override {
        if (events_.log && !silent_) events_.log(level, text);
    }

    // Reached from Finish or from a failed certificate set-up. The order is fixed: state, log,
    // error event, close event, stop. The close event comes even without an error, but a client
    // being destroyed raises neither.
    void Ended(std::uint16_t code, std::optional<WebSocketError> error) override {
        // As in browsers: the state reads Closed by the time the events run.
        state_ = WebSocketState::Closed;
        if (!silent_) {
            if (error) {
                Log(WebSocketLogLevel::Error,
                    error->message + (error->exception.empty() ? "" : ": " + error->exception));
                if (events_.error) events_.error(*error);
            }
            if (events_.close) events_.close(code);
        }
        // Beast's handshake timer would keep the thread alive until it expires.
        io_->io.stop();
    }

    const WebSocketSettings settings_;
    const WebSocketEvents events_;
    WebSocketAddress address_;
    std::atomic<WebSocketState> state_{WebSocketState::Closed};
    // Set by the destructor and read on the connection's thread, where it holds back events from a
    // handler that is still running.
    std::atomic<bool> silent_{false};
    mutable std::mutex protocolMutex_;
    std::string protocol_;

    std::unique_ptr<ConnectionIo> io_ = std::make_unique<ConnectionIo>();
    std::thread thread_;
};

}  // namespace

// Nothing connects yet; the thread and the session come with ConnectAsync.
std::unique_ptr<WebSocketClient> MakeWebSocketClient(WebSocketSettings settings, WebSocketEvents events) {
    return std::make_unique<BeastWebSocketClient>(std::move(settings), std::move(events));
}

}  // namespace engine
