/*
 * Runs each request as one routine, Connect, which owns the socket and calls the hooks that
 * GetPing and GetServer fill in: connected sends the frame, message or messageThreaded takes the
 * reply, and ended reports the failure value if nothing was reported before. A ping is measured on
 * the socket's thread but reported on the main thread, so its hooks share an atomic PingOutcome. A
 * server request is handled on the main thread throughout and needs no atomics. Sockets still
 * closing when their routine finishes are kept in _closingSockets.
 */
#include "game/net/balancers/ServerLoadBalancer.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/json/Node.h"
#include "engine/log/LogService.h"
#include "engine/object/Component.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "game/frame/threading/DispatchGate.h"
#include "game/net/balancers/ServerGetResponse.h"
#include "game/net/websocket/TickCount.h"
#include "game/net/websocket/WebSocket.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <limits>
#include <utility>

namespace Vornak::Network {

using DWebSockets::WebSocket;

namespace {

const std::vector<std::uint8_t> kPingRequest = {0x03, 0x00, 0x00, 0x00, 0x00};
const std::vector<std::uint8_t> kGetServerRequest = {0x00, 0x01, 0x00, 0x02, 0x01};

constexpr const char* kConnectWarning = "An error occurred while connecting to load balancer. Url: {0}, Error: {1}";

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// Text from outside as a log line shows it: in quotes, control bytes escaped.
std::string Quoted(const std::string& text) {
    // With the replace handler, bytes that are not UTF-8 become U+FFFD instead of raising an
    // exception while a warning is being built.
    return engine::json::Node(text).dump(-1, ' ', false, engine::json::Node::error_handler_t::replace);
}

// A ping's outcome, decided once: by the reply on the socket's thread or by
// the request's end on the main thread, whichever comes first.
struct PingOutcome {
    // Lies outside the range of a 32-bit ping, so it cannot be mistaken for a measured value or
    // for -1.
    static constexpr std::int64_t kUndecided = std::numeric_limits<std::int64_t>::min();

    // Stored with release order after sentAt, so a thread that reads true here also sees the send
    // time.
    std::atomic<bool> sent{false};
    std::atomic<std::int32_t> sentAt{0};
    std::atomic<std::int64_t> value{kUndecided};

    bool Decide(std::int64_t ping) {
        // The exchange succeeds only for the first caller. If a reply stores 42 and the request
        // then ends, Decide(-1) returns false and 42 stays.
        std::int64_t expected = kUndecided;
        return value.compare_exchange_strong(expected, ping, std::memory_order_acq_rel);
    }
};

// Runs its report once, on the main thread. The request's routine owns it, so
// a report posted to the level's queue finds it gone once the request ended
// (having reported) or its component went.
class ReportOnce {
public:
    explicit ReportOnce(std::function<void()> report) : report_(std::move(report)) {}
    void operator()() {
        if (!report_) return;
        // The member is emptied before the call, so a report that comes back here finds nothing to
        // run, while the local keeps the callable alive. A moved-from function has no guaranteed
        // state, hence the explicit nullptr.
        const std::function<void()> report = std::move(report_);
        report_ = nullptr;
        report();
    }

private:
    std::function<void()> report_;
};

}  // namespace

ServerLoadBalancer::ServerLoadBalancer(engine::Engine& engine, std::string url, bool isSecure, std::int32_t port,
                                       engine::Component& routineObject, float requestTimeoutSeconds)
    : _engine(engine),
      _url(std::move(url)),
      _isSecure(isSecure),
      _port(port),
      _routineObject(routineObject),
      _requestTimeoutSeconds(requestTimeoutSeconds) {}

ServerLoadBalancer::~ServerLoadBalancer() = default;

std::string ServerLoadBalancer::Address() const {
    return std::string(_isSecure ? "wss://" : "ws://") + _url + ":" + std::to_string(_port);
}

void ServerLoadBalancer::Warning(const std::string& text) const {
    _engine.log().Write(engine::LogType::Warning, engine::LogOption::None, text);
}

void ServerLoadBalancer::Send(WebSocket& socket, const std::vector<std::uint8_t>& frame, const char* warning) {
    // A failed send is only logged. The request still ends through Connect, whose loop watches the
    // socket's state and the time limit.
    if (socket.Send(frame)) return;
    const std::optional<std::string> error = socket.Error();
    Warning(base::Format(warning, Address(), error ? *error : std::string("The connection is not open.")));
}

void ServerLoadBalancer::Retire(std::unique_ptr<WebSocket> socket) {
    // Finished sockets are dropped when another one retires, so the list is trimmed by later
    // requests and not by a timer.
    std::erase_if(_closingSockets, [](const std::unique_ptr<WebSocket>& closing) { return closing->IsDisconnected(); });
    if (!socket->IsDisconnected()) _closingSockets.push_back(std::move(socket));
}

// Callbacks are taken by value because the coroutine must keep them after GetPing or GetServer has
// returned.
engine::Routine ServerLoadBalancer::Connect(Callbacks callbacks) {
    const std::string address = Address();
    std::unique_ptr<WebSocket> socket;
    std::string addressError;
    try {
        socket = std::make_unique<WebSocket>(_engine, address);
    } catch (const base::ArgumentException& error) {
        addressError = error.Message();
    }
    // An address the socket refuses ends the request without a connection, yet ended still runs,
    // so the caller gets its report.
    if (socket == nullptr) {
        Warning(base::Format(kConnectWarning, address, addressError));
        if (callbacks.ended) callbacks.ended();
        co_return;
    }
    base::EventToken forwarding;
    // Subscribed before connecting, so that no early message is missed. The lambda refers to the
    // WebSocket itself and not to the unique_ptr, which is moved away at the end.
    if (callbacks.messageThreaded) {
        forwarding =
            socket->OnMessageThreaded.Add([&socket = *socket, forward = callbacks.messageThreaded](
                                              const std::vector<std::uint8_t>& message) { forward(socket, message); });
    }

    co_await socket->Connect(kConnectTimeoutSeconds);
    // An error text that is missing, empty or only white space does not count as a failure.
    const auto failed = [&socket] {
        const std::optional<std::string> error = socket->Error();
        return error.has_value() && !error->empty() && !IsBlank(*error);
    };
    if (socket->IsConnected() && !failed()) {
        // The frame goes out one second after the connection opened. The time limit starts after
        // that, so this wait takes nothing from the balancer's time to answer.
        co_await engine::WaitForSeconds{1.0f};
        if (callbacks.connected) callbacks.connected(*socket);
        const engine::ClockService& clock = _engine.clock();
        const std::int32_t sentAt = clock.TickCount();
        // In milliseconds, like the tick counts it is compared with: 5.0 seconds gives 5000.
        const std::int64_t limit = static_cast<std::int64_t>(_requestTimeoutSeconds * 1000.0f);
        // At most one message is taken per frame, and empty ones are ignored. A ping sets no
        // message hook, so its replies are merely drained here. The state check after the hook is
        // what ends the loop once a hook has closed the socket.
        for (;;) {
            // A reply that came just before the close is still a reply.
            if (std::optional<std::vector<std::uint8_t>> message = socket->Recv();
                message && !message->empty() && callbacks.message) {
                callbacks.message(*socket, *message);
            }
            if (socket->IsDisconnected() || socket->IsDisconnecting() || failed()) break;
            if (DWebSockets::TicksBetween(sentAt, clock.TickCount()) >= limit) {
                Warning(base::Format("The load balancer did not answer in time. Url: {0}", address));
                socket->Close();
                break;
            }
            co_await engine::NextFrame{};
        }
    }
    // Covers a failed connect as well as an error during the exchange; a timeout has already
    // logged its own warning.
    if (failed()) Warning(base::Format(kConnectWarning, address, *socket->Error()));
    // The report comes first, while the socket still exists. The subscription is then removed
    // before the socket is handed on, so one that is still closing no longer forwards messages to
    // a finished request.
    if (callbacks.ended) callbacks.ended();
    socket->OnMessageThreaded.Remove(forwarding);
    Retire(std::move(socket));
}

void ServerLoadBalancer::GetPing(OnPingGet onPingGetCallback, LevelQueue dispatcher) {
    // Shared ownership, because the hooks use it on two threads after this call has returned.
    auto outcome = std::make_shared<PingOutcome>();
    auto report = std::make_shared<ReportOnce>([outcome, onPingGetCallback = std::move(onPingGetCallback)] {
        onPingGetCallback(static_cast<std::int32_t>(outcome->value.load(std::memory_order_acquire)));
    });
    const engine::ClockService& clock = _engine.clock();

    Callbacks callbacks;
    callbacks.connected = [this, outcome, &clock](WebSocket& socket) {
        // Both stores come before the send; otherwise a quick reply could find sent still false
        // and be ignored.
        outcome->sentAt.store(clock.TickCount(), std::memory_order_relaxed);
        outcome->sent.store(true, std::memory_order_release);
        Send(socket, kPingRequest, "An error occurred while sending ping request. Url: {0}, Error: {1}");
    };
    callbacks.messageThreaded = [outcome, weakReport = std::weak_ptr<ReportOnce>(report), dispatcher, &clock](
                                    WebSocket& socket, const std::vector<std::uint8_t>&) {
        // A message that arrives before the request went out, for example during the one-second
        // wait, is no answer to it.
        if (!outcome->sent.load(std::memory_order_acquire)) return;
        // Sent at tick 1000 and answered at tick 1042, the ping is 42.
        const std::int32_t ping =
            DWebSockets::TicksBetween(outcome->sentAt.load(std::memory_order_relaxed), clock.TickCount());
        // A second message, or one that comes after the request ended, loses here and neither
        // closes the socket nor posts anything.
        if (!outcome->Decide(ping)) return;
        socket.Close();
        // The queue of the level bound now; without one the request's end reports.
        if (const std::shared_ptr<DravEngine::Threading::DispatchGate> queue = dispatcher ? dispatcher() : nullptr) {
            // This report and the one in ended may both be reached. They read the same decided
            // value, and ReportOnce lets only the first through.
            queue->Dispatch([weakReport] {
                if (const std::shared_ptr<ReportOnce> pending = weakReport.lock()) (*pending)();
            });
        }
    };
    callbacks.ended = [outcome, report] {
        // Changes nothing once a reply has decided the outcome, so -1 is left for requests without
        // a measured reply.
        outcome->Decide(-1);
        (*report)();
    };
    // Without its component no routine can be started, so the caller gets -1 from within this
    // call.
    if (!_routineObject) {
        callbacks.ended();
        return;
    }
    _routineObject->StartCoroutine(Connect(std::move(callbacks)));
}

void ServerLoadBalancer::GetServer(OnServerGet onServerGetCallback) {
    // Both hooks hold a copy of reportOnce, and the shared pointer makes them empty the same
    // callback. With a copy of the callback each, a server could be reported and then "NONE" after
    // it.
    auto report = std::make_shared<OnServerGet>(std::move(onServerGetCallback));
    const auto reportOnce = [report](const std::string& address, std::int32_t port) {
        if (!*report) return;
        const OnServerGet callback = std::move(*report);
        *report = nullptr;
        callback(address, port);
    };

    Callbacks callbacks;
    callbacks.connected = [this](WebSocket& socket) {
        Send(socket, kGetServerRequest, "An error occurred while sending server request. Url: {0}, Error: {1}");
    };
    callbacks.message = [this, reportOnce](WebSocket& socket, const std::vector<std::uint8_t>& message) {
        // Whatever is thrown inside, also by the caller's callback, becomes a warning, so the
        // Close below is still reached. A reply too short to hold JSON gives no response and no
        // warning.
        try {
            if (const std::optional<ServerGetResponse> response = ServerGetResponse::Read(message)) {
                if (response->address.empty() || response->address == NO_SERVER_NAME) {
                    // No server: the end reports "NONE".
                } else if (!response->NamesUsableServer()) {
                    // Nothing is reported here; the caller learns of it as "NONE" when the request
                    // ends. The address is quoted because it is outside text going into a log
                    // line.
                    Warning(
                        base::Format("The load balancer named an unusable server. Url: {0}, "
                                     "Address: {1}, Port: {2}",
                                     Address(), Quoted(response->address), response->port));
                } else {
                    reportOnce(response->address, response->port);
                }
            }
        } catch (...) {
            Warning(
                base::Format("An error occurred while deserializing load balancer response. Url: {0}, Error: "
                             "{1} ",
                             Address(), engine::LogService::ExceptionText(std::current_exception())));
        }
        socket.Close();
    };
    // Runs at the end of every request that gets that far, and does nothing if a server was
    // already reported.
    callbacks.ended = [reportOnce] { reportOnce(std::string(NO_SERVER_NAME), 0); };
    if (!_routineObject) {
        callbacks.ended();
        return;
    }
    _routineObject->StartCoroutine(Connect(std::move(callbacks)));
}

}  // namespace Vornak::Network
