/*
 * Runs a scripted HTTP or HTTPS server on a background thread for tests. The constructors hand an
 * httplib server to Start, which routes requests into one lambda, binds a port and starts
 * listening. The lambda converts each request, lets Answer record it and pick a Reply, sits out
 * the delay, and sends the reply whole, chunked or cut short. Tests and request handlers share the
 * scripts, the recorded requests and the stop flag under one mutex. The destructor has to wake
 * delayed replies before it stops the server and joins the thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine::testing {

// Request handlers capture a pointer to this object, so it must stay at one address until the
// thread is joined. The mutex guards stopping, scripts and requests; port is written before the
// listening thread starts.
struct LoopbackHttpServer::Impl {
    explicit Impl(std::unique_ptr<httplib::Server> made, std::string givenScheme)
        : server(std::move(made)), scheme(std::move(givenScheme)) {}

    void Start();
    Reply Answer(const Request& request);
    void Wait(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> server;
    std::string scheme;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<std::pair<std::string, Handler>> scripts;
    std::vector<Request> requests;
};

namespace {

// Gives the local or the peer port, depending on whether getsockname or getpeername is passed in.
// A descriptor that is no IPv4 socket, or has no peer, gives -1, which matches no real port.
int PortOf(int fd, int (*name)(int, sockaddr*, socklen_t*)) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (name(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET) return -1;
    return ntohs(address.sin_port);
}

// Closes the connection between the two ports under the server's feet: its
// socket's descriptor is replaced by /dev/null, so the peer sees the
// connection end and whatever the server still writes goes nowhere (and
// raises no SIGPIPE). The server closes the descriptor as it would have.
void DropConnection(int localPort, int remotePort) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        // Both ports must match, because the client may live in this same process. With the server
        // on 40000 and the client on 50000, the server's end is 40000/50000, the client's is
        // 50000/40000, and the listening socket has no peer at all.
        if (PortOf(fd, ::getsockname) != localPort || PortOf(fd, ::getpeername) != remotePort) continue;
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0) throw std::runtime_error("the test server could not open /dev/null");
        ::dup2(null, fd);
        ::close(null);
        return;
    }
    throw std::runtime_error("the test server could not find the connection to drop");
}

// What a page of another origin needs to read a reply, or to be let send its request.
void AllowCrossOrigin(const LoopbackHttpServer::Request& request, const LoopbackHttpServer::Reply& reply,
                      httplib::Response& out) {
    const std::string origin = request.Header("Origin");
    out.set_header("Access-Control-Allow-Origin", origin.empty() ? "*" : origin);
    if (request.method == "OPTIONS") {
        // A preflight is answered here in full: the caller returns right after, so the scripted
        // status, delay, body and drop don't apply to it.
        out.status = 204;
        out.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
        const std::string asked = request.Header("Access-Control-Request-Headers");
        if (!asked.empty()) out.set_header("Access-Control-Allow-Headers", asked);
        return;
    }
    std::string exposed;
    // Browsers hide other than basic headers from a page's scripts unless they are listed, so the
    // scripted names are joined, as in "X-A, X-B".
    for (const auto& [name, value] : reply.headers) exposed += (exposed.empty() ? "" : ", ") + name;
    if (!exposed.empty()) out.set_header("Access-Control-Expose-Headers", exposed);
}

}  // namespace

void LoopbackHttpServer::Impl::Start() {
    const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
        Request request{in.method, in.path, {}, in.body, {}};
        const std::size_t question = in.target.find('?');
        // Taken from the raw target so that it stays undecoded: "/a?x=%20" gives "x=%20".
        if (question != std::string::npos) request.query = in.target.substr(question + 1);
        for (const auto& [name, value] : in.headers) {
            // httplib adds these four entries itself; the client did not send them, so they stay
            // out of the record.
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
                request.headers.emplace_back(name, value);
            }
        }
        const Reply reply = Answer(request);
        if (reply.cors) AllowCrossOrigin(request, reply, out);
        if (reply.cors && request.method == "OPTIONS") return;
        Wait(reply.delay);
        if (reply.drop == Drop::BeforeStatusLine) {
            DropConnection(std::stoi(in.get_header_value("LOCAL_PORT")), std::stoi(in.get_header_value("REMOTE_PORT")));
            return;
        }
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) out.set_header(name, value);
        if (reply.drop == Drop::MidBody) {
            // The provider stops after half the body: the server then ends the connection.
            out.set_content_provider(reply.body.size(), reply.contentType,
                                     [body = reply.body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         // The headers announce the full size, so a body of 5
                                         // bytes sends 2 and leaves the client 3 short when the
                                         // connection ends. Returning false is what makes httplib
                                         // give up.
                                         sink.write(body.data(), body.size() / 2);
                                         return false;
                                     });
            return;
        }
        if (!reply.chunked) {
            out.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        out.set_chunked_content_provider(reply.contentType, [body = reply.body](std::size_t, httplib::DataSink& sink) {
            // A body of 2500 bytes goes out as 1024, 1024 and 452. An empty one skips the loop,
            // and done() still ends the chunked reply.
            for (std::size_t at = 0; at < body.size(); at += 1024) {
                sink.write(body.data() + at, std::min<std::size_t>(1024, body.size() - at));
            }
            sink.done();
            return true;
        });
    };
    server->Get(".*", handle);
    server->Post(".*", handle);
    server->Put(".*", handle);
    server->Delete(".*", handle);
    server->Options(".*", handle);
    server->set_keep_alive_max_count(1);
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Listening begins on the other thread, so the constructor waits up to five seconds for it.
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(Options()) {}

LoopbackHttpServer::LoopbackHttpServer(Options /*options*/)
    : impl_(std::make_unique<Impl>(std::make_unique<httplib::Server>(), "http")) {
    impl_->Start();
}

LoopbackHttpServer::LoopbackHttpServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : impl_(std::make_unique<Impl>(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()), "https")) {
    if (!impl_->server->is_valid()) throw std::runtime_error("the HTTPS test server could not load its certificate");
    impl_->Start();
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Set under the mutex, so that a Wait between its check and its sleep can't miss the
        // wake-up. A delay left sleeping would hold up the join.
        const std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server->stop();
    impl_->thread.join();
}

void LoopbackHttpServer::Script(std::string path, Reply reply) {
    Script(std::move(path), [reply = std::move(reply)](const Request&) { return reply; });
}

void LoopbackHttpServer::Script(std::string path, Handler handler) {
    const std::lock_guard lock(impl_->mutex);
    impl_->scripts.emplace_back(std::move(path), std::move(handler));
}

int LoopbackHttpServer::port() const { return impl_->port; }

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return impl_->scheme + "://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int LoopbackHttpServer::ClosedPort() {
    // Port 0 in the zeroed address lets the system choose; getsockname then reads the choice back.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no loopback port could be found");
    }
    // Bound but never listening, then closed: connecting is refused.
    ::close(socket);
    return ntohs(address.sin_port);
}

LoopbackHttpServer::Reply LoopbackHttpServer::Impl::Answer(const Request& request) {
    // The handler is copied out and called after the lock is released, so it may itself call
    // Script or Requests without deadlock. The request is recorded first, so the handler finds it
    // in Requests.
    Handler handler;
    {
        const std::lock_guard lock(mutex);
        requests.push_back(request);
        // The latest script for the path wins.
        for (auto script = scripts.rbegin(); script != scripts.rend() && !handler; ++script) {
            if (script->first == request.path) handler = script->second;
        }
    }
    if (!handler) return Reply{404, "not scripted: " + request.path};
    return handler(request);
}

void LoopbackHttpServer::Impl::Wait(std::chrono::milliseconds delay) {
    // Sleeping releases the mutex, so other requests carry on meanwhile. A zero delay returns at
    // once.
    std::unique_lock lock(mutex);
    stopped.wait_for(lock, delay, [this] { return stopping; });
}

}  // namespace engine::testing
