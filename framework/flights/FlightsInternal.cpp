/*
 * Fetches configuration from a server and passes on only data that is new. A request goes through
 * Send to the service, and its answer returns to OnReply, which filters it, caches it and calls
 * Complete. The stored hash vouches for the cache file, so the two must change in the right order.
 */
#include "framework/flights/FlightsInternal.h"

#include "base/NumberParse.h"
#include "framework/files/FileUtils.h"
#include "framework/files/ObjectSerializer.h"
#include "framework/files/UserDefaults.h"
#include "framework/flights/FlightsServerResponseParser.h"
#include "framework/networking/ServerError.h"

namespace Quellix::Flights {
namespace {

// Gives empty text both for a missing key and for a value that is not a string; callers use
// contains where the difference matters.
std::string TextOf(const engine::json::Node& response, const char* key) {
    const auto found = response.find(key);
    return found != response.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

FlightsInternal::FlightsInternal(engine::Ref<Service> service, std::string lastUpdateHashKey, std::string cachePath)
    : _Service(std::move(service)),
      _LastUpdateHashKey(std::move(lastUpdateHashKey)),
      _CachePath(std::move(cachePath)) {}

const std::string& FlightsInternal::LastUpdateHash() {
    // The optional tells "not read yet" from a stored empty hash, so the preference is read at
    // most once per client.
    if (!_LastUpdateHash) _LastUpdateHash = Ambit::UserDefaults::GetString(_LastUpdateHashKey, "");
    return *_LastUpdateHash;
}

void FlightsInternal::SetLastUpdateHash(std::string_view hash) {
    _LastUpdateHash = std::string(hash);
    Ambit::UserDefaults::SetString(_LastUpdateHashKey, hash);
}

bool FlightsInternal::HasService() {
    if (_Service) return true;
    Failed(std::string(NoServiceError));
    return false;
}

std::string FlightsInternal::HashToSend() {
    // Without a cache path there is no file to miss, so the stored hash is sent.
    if (!_CachePath.empty() && !FileUtils::IsFileExist(_CachePath)) return {};
    return LastUpdateHash();
}

void FlightsInternal::RequestForData(std::string_view appName, std::string_view version, std::string_view udid,
                                     std::string_view flight) {
    // The busy test comes first, so a dropped request does not raise Failed.
    if (_IsRequesting || !HasService()) return;
    _IsRequesting = true;
    _Service->SetQueryItem("appName", appName);
    _Service->SetQueryItem("version", version);
    _Service->SetQueryItem("udid", udid);
    _Service->SetQueryItem("flight", flight);
    Send(HashToSend());
}

void FlightsInternal::RequestForData(std::string_view udid) {
    if (_IsRequesting || !HasService()) return;
    _IsRequesting = true;
    _Service->SetQueryItem("udid", udid);
    Send(HashToSend());
}

void FlightsInternal::Send(std::string hash) {
    _Service->SetQueryItem("lastUpdateHash", hash);
    // Kept for OnReply, because an earlier reply's cache write may change the stored hash while
    // this request is out.
    _SentHash = std::move(hash);
    // A weak pointer lets a late reply to a destroyed client be ignored.
    const std::weak_ptr<FlightsInternal> weak = weak_from_this();
    const std::int32_t id = _Service->Execute([weak](const ServiceRequestInfo& info) {
        if (const auto self = weak.lock()) self->OnReply(info);
    });
    // No reply will follow, so the flag is cleared here; otherwise later requests would all be
    // dropped.
    if (id == -1) {
        _IsRequesting = false;
        Failed(std::string(Service::BusyError));
    }
}

void FlightsInternal::OnReply(const ServiceRequestInfo& info) {
    // Cleared before the callbacks, so a handler can send the next request at once.
    _IsRequesting = false;
    if (info.Error) return Failed(info.Error->Message);
    if (const std::optional<ServerError> error = ServerError::Create(info.ResponseString))
        return Failed(error->Message);
    const engine::json::Node response = FlightsServerResponseParser(info.ResponseData).GetResponse();
    // Neither this return nor the next raises Complete or Failed, so unchanged data passes in
    // silence.
    if (response.empty()) return;
    // The contains test keeps a reply without a hash from matching an empty sent hash.
    if (response.contains("LastUpdateHash") && TextOf(response, "LastUpdateHash") == _SentHash) return;
    if (response.contains("FlightVersion")) {
        std::int32_t flight = 0;
        base::TryParseNumber(TextOf(response, "FlightVersion"), flight);
        FlightVersion = flight;
    }
    // Complete neither waits for the file write nor depends on its success.
    CacheResponse(response);
    Complete(response);
}

void FlightsInternal::CacheResponse(const engine::json::Node& response) {
    const bool hasHash = response.contains("LastUpdateHash");
    const std::string hash = TextOf(response, "LastUpdateHash");
    if (_CachePath.empty()) {
        if (hasHash) SetLastUpdateHash(hash);
        return;
    }
    const std::weak_ptr<FlightsInternal> weak = weak_from_this();
    ++_PendingCacheWrites;
    ObjectSerializer::WriteTextAsync(_CachePath, response.dump(), true)
        ->OnComplete([weak, hasHash, hash](IFuture<bool>& written) {
            const auto self = weak.lock();
            if (!self) return;
            --self->_PendingCacheWrites;
            // A failed write keeps the old hash, so the next request still asks for this data.
            if (hasHash && !written.Error() && written.Value()) self->SetLastUpdateHash(hash);
        });
}

}  // namespace Quellix::Flights
