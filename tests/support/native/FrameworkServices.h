#pragma once
// The makers' HTTP services for tests of the framework's clients, on the
// loopback server (127.0.0.1, a port of its own per fixture): replies
// scripted per service (flight lines, JSON, error lines, status codes, a
// delay, a dropped connection), the recorded requests with their form fields
// in order, and HTTPS with the test certificate authority, trusted or not.
//
//   FrameworkServices services;
//   services.PointAt(*flightsService);          // its scheme and host
//   services.Script(*flightsService, FrameworkServices::Lines({"flight=3", "lastUpdateHash=abc"}));
//   ... Execute ...; FrameworkServices::Settle(h);
//   services.FormOf(*flightsService)            // {{"appName", "..."}, ...}

#include "engine/web/WebService.h"
#include "framework/networking/Service.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LoopbackHttpServer.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quellix::testing {

class FrameworkServices {
public:
    using Reply = engine::testing::LoopbackHttpServer::Reply;
    using Request = engine::testing::LoopbackHttpServer::Request;
    using Drop = engine::testing::LoopbackHttpServer::Drop;
    using Form = std::vector<std::pair<std::string, std::string>>;

    enum class Transport {
        Http,
        // The engine trusts the test authority that signed the server's certificate.
        TrustedHttps,
        // The engine trusts only another authority.
        UntrustedHttps,
    };

    explicit FrameworkServices(Transport transport = Transport::Http);

    engine::testing::LoopbackHttpServer& server() { return *server_; }
    const engine::testing::LoopbackHttpServer& server() const { return *server_; }
    // Points a service's scheme and host at this server; for HTTPS also sets
    // the engine's trusted authorities.
    void PointAt(Service& service) const;
    // Answers the service's path.
    void Script(const Service& service, Reply reply);
    void Script(const Service& service, engine::testing::LoopbackHttpServer::Handler handler);

    std::vector<Request> RequestsTo(const Service& service) const;
    // The form fields of the last request to the service, decoded, in order.
    Form FormOf(const Service& service) const;
    static Form FormFields(const Request& request);

    // Replies.
    static Reply Lines(std::initializer_list<std::string_view> lines);
    static Reply Json(std::string body);
    static Reply ErrorLine(int code, std::string_view message, std::string_view more = {});
    static Reply Status(int status, std::string body = {});
    static Reply Delayed(Reply reply, std::chrono::milliseconds delay);
    static Reply Dropped(Drop where, std::string body = "0123456789abcdef");

    // Pumps the engine's web requests until none is in flight (15 s of real
    // time at most, without moving the engine's clock), then steps one frame
    // so that their routines see them end. False when requests are still out.
    static bool Settle(engine::testing::HeadlessEngine& h);

private:
    static std::string PathOf(const Service& service);

    Transport transport_;
    std::unique_ptr<engine::testing::LoopbackHttpServer> server_;
};

}  // namespace Quellix::testing
