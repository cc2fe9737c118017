#pragma once
// One remote-configuration client: a service, the preference key of its
// stored update hash and its cache file. One request at a time (requests
// made meanwhile are dropped). The request carries the stored hash, or the
// empty hash when the cache file is missing (a new version deletes it), so
// that the server sends the data again. A reply is accepted unless it is
// empty of recognised lines or carries the hash that was sent; an accepted
// one is written to the cache file (atomically, on a worker) and its hash
// becomes the stored one only once that write has succeeded, then Complete
// runs with it. Failures (transport, HTTP, the error line, a busy
// single-run service) reach Failed with their text. Main thread.

#include "engine/json/Node.h"
#include "engine/object/Ref.h"
#include "framework/networking/RequestEventHandler.h"
#include "framework/networking/Service.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quellix::Flights {

class FlightsInternal : public std::enable_shared_from_this<FlightsInternal> {
public:
    static constexpr std::string_view NoServiceError = "The flights client has no service.";

    // `cachePath` empty: no cache, and a reply's hash is stored at once.
    FlightsInternal(engine::Ref<Service> service, std::string lastUpdateHashKey, std::string cachePath);

    // The flight number of the last accepted reply.
    std::int32_t FlightVersion = -1;
    RequestEventHandler::CompleteEventHandler Complete = [](const engine::json::Node&) {};
    RequestEventHandler::FailedEventHandler Failed = [](const std::string&) {};

    void RequestForData(std::string_view appName, std::string_view version, std::string_view udid,
                        std::string_view flight);
    // Only "udid" and "lastUpdateHash"; the other items keep the asset's values.
    void RequestForData(std::string_view udid);

    const std::string& LastUpdateHash();
    // None or empty is stored as empty; not saved at once.
    void SetLastUpdateHash(std::string_view hash);
    bool IsRequesting() const { return _IsRequesting; }
    // Accepted replies whose cache write has not reported back yet.
    int PendingCacheWrites() const { return _PendingCacheWrites; }
    const engine::Ref<Service>& GetService() const { return _Service; }

private:
    // False (after Failed) without a service.
    bool HasService();
    std::string HashToSend();
    void Send(std::string hash);
    void OnReply(const ServiceRequestInfo& info);
    void CacheResponse(const engine::json::Node& response);

    engine::Ref<Service> _Service;
    bool _IsRequesting = false;
    std::string _LastUpdateHashKey;
    std::optional<std::string> _LastUpdateHash;
    std::string _CachePath;
    std::string _SentHash;
    int _PendingCacheWrites = 0;
};

}  // namespace Quellix::Flights
