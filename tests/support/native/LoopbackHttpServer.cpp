#include "tests/support/native/LoopbackHttpServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "engine/web/HeaderName.h"

namespace engine::testing {
namespace {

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
        if (PortOf(fd, ::getsockname) != localPort || PortOf(fd, ::getpeername) != remotePort) continue;
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0) throw std::runtime_error("the test server could not open /dev/null");
        ::dup2(null, fd);
        ::close(null);
        return;
    }
    throw std::runtime_error("the test server could not find the connection to drop");
}

}  // namespace

std::string LoopbackHttpServer::Request::Header(std::string_view name) const {
    for (const auto& [header, value] : headers) {
        if (engine::SameHeaderName(header, name)) return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") { Start(); }

LoopbackHttpServer::LoopbackHttpServer(const std::filesystem::path& certificate,
                                       const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
      scheme_("https") {
    if (!server_->is_valid()) throw std::runtime_error("the HTTPS test server could not load its certificate");
    Start();
}

void LoopbackHttpServer::Start() {
    const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
        Request request{in.method, in.path, {}, in.body, {}};
        const std::size_t question = in.target.find('?');
        if (question != std::string::npos) request.query = in.target.substr(question + 1);
        for (const auto& [name, value] : in.headers) {
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
                request.headers.emplace_back(name, value);
            }
        }
        const Reply reply = Answer(request);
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
            for (std::size_t at = 0; at < body.size(); at += 1024) {
                sink.write(body.data() + at, std::min<std::size_t>(1024, body.size() - at));
            }
            sink.done();
            return true;
        });
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    server_->Delete(".*", handle);
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    thread_.join();
}

void LoopbackHttpServer::Script(std::string path, Reply reply) {
    Script(std::move(path), [reply = std::move(reply)](const Request&) { return reply; });
}

void LoopbackHttpServer::Script(std::string path, Handler handler) {
    const std::lock_guard lock(mutex_);
    scripts_.emplace_back(std::move(path), std::move(handler));
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Answer(const Request& request) {
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // The latest script for the path wins.
        for (auto script = scripts_.rbegin(); script != scripts_.rend() && !handler; ++script) {
            if (script->first == request.path) handler = script->second;
        }
    }
    if (!handler) return Reply{404, "not scripted: " + request.path};
    return handler(request);
}

void LoopbackHttpServer::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

}  // namespace engine::testing
