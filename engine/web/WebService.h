#pragma once
// The engine's web requests: the back end (libcurl unless one is given), the
// limits every reply is held to, the trusted authorities, the reachability
// of the network, and the requests in flight. `Pump` runs once a frame in
// the early slot; requests end inside it, on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/WebTransport.h"

namespace engine {

class FileCalls;
class LogService;
class WebRequest;

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// What this build can tell of the network, chosen at link time: the
// machine's interfaces (a wired or wireless one with an address counts as
// the local network), or in the page the browser's online flag.
NetworkReachability DetectNetworkReachability();

struct WebSettings {
    // A larger body fails the request (DataProcessingError).
    std::int64_t maxBodyBytes = std::int64_t{64} << 20;
    // More header bytes (all responses of a redirect chain together) fail it too.
    std::size_t maxHeaderBytes = 64 * 1024;
    int maxRedirects = 8;
    // The time-out of a request that sets none; 0: none (a silent server is waited for).
    int defaultTimeoutSeconds = 60;
    // The file of trusted authorities; empty: the system's.
    std::string caFile;
};

class WebService {
public:
    WebService(FileCalls& calls, LogService& log, std::unique_ptr<WebTransport> transport = nullptr);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    WebSettings& settings() { return settings_; }

    // DetectNetworkReachability() unless set.
    NetworkReachability internetReachability() const { return forced_ ? *forced_ : DetectNetworkReachability(); }
    void SetInternetReachability(std::optional<NetworkReachability> forced) { forced_ = forced; }

    void Pump();
    std::size_t InFlight() const { return inFlight_.size(); }

private:
    friend class WebRequest;
    void Send(const std::shared_ptr<WebRequest>& request);

    FileCalls& calls_;
    std::unique_ptr<WebTransport> transport_;
    WebSettings settings_;
    std::optional<NetworkReachability> forced_;
    std::vector<std::shared_ptr<WebRequest>> inFlight_;
};

}  // namespace engine
