#include "tests/support/WebSocketTestServer.h"

#include <stdexcept>

namespace engine::testing {

// A port another program holds on one of the addresses fails that server's
// bind (natively a system_error, in the test page the servers program's
// error reply): all of them start again on a new port.
std::vector<std::unique_ptr<WebSocketTestServer>> WebSocketTestServer::OnOnePort(std::vector<Options> options) {
    for (int attempt = 0;; ++attempt) {
        std::vector<std::unique_ptr<WebSocketTestServer>> servers;
        try {
            std::uint16_t port = 0;
            for (Options server : options) {
                server.port = port;
                servers.push_back(std::make_unique<WebSocketTestServer>(std::move(server)));
                port = servers.back()->port();
            }
            return servers;
        } catch (const std::runtime_error&) {
            if (attempt == 20) throw;
        }
    }
}

}  // namespace engine::testing
