/*
 * Plays the backend for framework services: a loopback HTTP or HTTPS server answers the scripted
 * replies and keeps the requests for inspection. A test points a service at it with PointAt,
 * scripts a reply built by one of the helpers, lets the service send, and calls Settle before it
 * looks at the results. Script and RequestsTo both find a service by the path PathOf makes, so its
 * ServicePath must not change in between.
 */
#include "tests/support/native/FrameworkServices.h"

#include "engine/runtime/Engine.h"
#include "framework/ambit/TextSplit.h"
#include "tests/support/native/TestCertificates.h"

#include <chrono>
#include <thread>

namespace Quellix::testing {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded back to text.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // An incomplete or non-hex escape is not an error and stays as it is: "%4" remains
            // "%4", while "%41" becomes 4 * 16 + 1 = 65, "A".
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

FrameworkServices::FrameworkServices(Transport transport) : transport_(transport) {
    if (transport == Transport::Http) {
        server_ = std::make_unique<engine::testing::LoopbackHttpServer>();
    } else {
        // Every HTTPS transport gets the same server certificate; they differ only in the
        // authority PointAt gives the client.
        const auto& certificates = engine::testing::TestCertificates::Get();
        server_ = std::make_unique<engine::testing::LoopbackHttpServer>(certificates.serverCertificate,
                                                                        certificates.serverKey);
    }
}

void FrameworkServices::PointAt(Service& service) const {
    service.Config.Scheme = transport_ == Transport::Http ? "http" : "https";
    service.Config.RootUrl = "127.0.0.1:" + std::to_string(server_->port());
    // Plain HTTP leaves the engine's caFile as it was.
    if (transport_ == Transport::Http) return;
    const auto& certificates = engine::testing::TestCertificates::Get();
    // This setting belongs to the current engine, not to the service, so it reaches the engine's
    // other web requests too, and an engine must be running when PointAt is called.
    engine::Engine::Current().web().settings().caFile =
        (transport_ == Transport::TrustedHttps ? certificates.caFile : certificates.otherCaFile).string();
}

std::string FrameworkServices::PathOf(const Service& service) { return "/" + service.Config.ServicePath; }

void FrameworkServices::Script(const Service& service, Reply reply) {
    server_->Script(PathOf(service), std::move(reply));
}

void FrameworkServices::Script(const Service& service, engine::testing::LoopbackHttpServer::Handler handler) {
    server_->Script(PathOf(service), std::move(handler));
}

std::vector<FrameworkServices::Request> FrameworkServices::RequestsTo(const Service& service) const {
    std::vector<Request> found;
    for (Request& request : server_->Requests()) {
        // Moving is fine here: Requests() returns its own list, not the server's record.
        if (request.path == PathOf(service)) found.push_back(std::move(request));
    }
    return found;
}

FrameworkServices::Form FrameworkServices::FormOf(const Service& service) const {
    const std::vector<Request> requests = RequestsTo(service);
    // The latest request counts. No request and a request with an empty body both give an empty
    // form.
    return requests.empty() ? Form{} : FormFields(requests.back());
}

FrameworkServices::Form FrameworkServices::FormFields(const Request& request) {
    Form form;
    if (request.body.empty()) return form;
    // Split first and unescape after, so that an escaped "&" or "=" inside a value does not
    // separate anything.
    for (const std::string_view field : Ambit::SplitText(request.body, "&")) {
        // Only the first "=" separates: "a=b=c" gives "a" and "b=c". A field without one becomes a
        // name with an empty value.
        const std::size_t equals = field.find('=');
        form.emplace_back(Unescape(field.substr(0, equals)),
                          equals == std::string_view::npos ? std::string() : Unescape(field.substr(equals + 1)));
    }
    return form;
}

FrameworkServices::Reply FrameworkServices::Lines(std::initializer_list<std::string_view> lines) {
    std::string body;
    // The last line ends with a newline too: {"a", "b"} gives "a\nb\n".
    for (const std::string_view line : lines) body.append(line).append("\n");
    return Reply{.body = std::move(body)};
}

FrameworkServices::Reply FrameworkServices::Json(std::string body) {
    return Reply{.body = std::move(body), .contentType = "application/json"};
}

FrameworkServices::Reply FrameworkServices::ErrorLine(int code, std::string_view message, std::string_view more) {
    // Code 7, message "bad" and more "x" give "Error::7::bad;;;x"; with an empty more the ";;;" is
    // left out as well.
    std::string body = "Error::" + std::to_string(code) + "::" + std::string(message);
    if (!more.empty()) body += ";;;" + std::string(more);
    return Reply{.body = std::move(body)};
}

FrameworkServices::Reply FrameworkServices::Status(int status, std::string body) {
    return Reply{.status = status, .body = std::move(body)};
}

FrameworkServices::Reply FrameworkServices::Delayed(Reply reply, std::chrono::milliseconds delay) {
    reply.delay = delay;
    return reply;
}

FrameworkServices::Reply FrameworkServices::Dropped(Drop where, std::string body) {
    return Reply{.body = std::move(body), .drop = where};
}

// Pumps the web service on the calling thread until nothing is in flight or 15 seconds have
// passed; false means requests were still open.
bool FrameworkServices::Settle(engine::testing::HeadlessEngine& h) {
    engine::WebService& web = h.engine().web();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (web.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        web.Pump();
        // Checked again after the pump, so that the last completion costs no extra sleep.
        if (web.InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read before the step, because code run in that frame may start new requests.
    const bool settled = web.InFlight() == 0;
    h.Step();
    return settled;
}

}  // namespace Quellix::testing
