#pragma once
// The back end's addresses, the request time-out and the API key, and the
// three requests: one record, a batch and the install's birth date. All are
// JSON POSTs that carry the key in "x-zelkor-cloud-api-key". The key goes
// only to HTTPS addresses (or plain HTTP on the loopback host, for tests):
// any other address counts as missing, and the key is never logged.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/FieldTable.h"
#include "core/promises/WebRequests.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"

namespace Quellix::ZTR {

struct Endpoints {
    static constexpr std::string_view API_KEY_HEADER = "x-zelkor-cloud-api-key";
    static constexpr std::string_view CONTENT_TYPE = "application/json";
    // The client's own request time-out (seconds).
    static constexpr int32_t DEFAULT_TIMEOUT = 30;

    std::string VerifyAPI;
    std::string PostLog;
    std::string PostLogBatch;
    std::string UserDatabase;
    // Whole seconds; 0 sets none.
    int32_t Timeout = DEFAULT_TIMEOUT;

    // A key, and one of the two upload addresses that may carry it.
    bool CanSend() const;
    void SetKey(std::string apiKey) { m_APIKey = std::move(apiKey); }
    bool HasKey() const { return !m_APIKey.empty(); }

    // None when the address is missing or may not carry the key, or when
    // data is shorter than 4 characters.
    std::shared_ptr<engine::WebRequest> SendLog(engine::WebService& web, std::string data) const;
    std::shared_ptr<engine::WebRequest> SendBatch(engine::WebService& web, std::string data) const;
    // Posts data to the address with the time-out and both headers; the running request.
    std::shared_ptr<engine::WebRequest> Send(engine::WebService& web, const std::string& address,
                                             std::string data) const;
    // {"device_uuid":"...","birth_date":seconds} to UserDatabase; the reply text.
    Ostrel::WebRequests::TextPromise GetUserBirthdate(engine::WebService& web, const std::string& deviceUuid,
                                                      int64_t birthDateSeconds) const;

    // An https address with a host, or plain http to a loopback host.
    static bool MayCarryKey(std::string_view address);

private:
    std::shared_ptr<engine::WebRequest> MakeRequest(const std::string& address, std::string data) const;

    std::string m_APIKey;
};
VORNAK_FIELDS(Endpoints, VerifyAPI, PostLog, PostLogBatch, UserDatabase, Timeout)

}  // namespace Quellix::ZTR
