#pragma once
// A service of the makers: a data asset with an endpoint, named items, a
// time-out, a single-run flag and an optional signing setup. Execute posts
// the items as form fields and hands the outcome to a callback on the main
// thread. The request takes the items as they stand at Execute (their
// values, signed when HashKey is set): a later SetQueryItem changes the
// next request, never one already made.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/networking/HashCalculator.h"
#include "framework/networking/HttpRequest.h"
#include "framework/networking/QueryItem.h"
#include "framework/networking/ServiceConfig.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quellix {

class Service;

// What a completion callback is given.
struct ServiceRequestInfo {
    engine::Ref<Quellix::Service> Service;
    std::int32_t RequestID = 0;
    std::string ResponseData;
    std::string ResponseString;
    std::optional<Networking::HttpError> Error;
    std::any UserInfo;
};

class Service : public engine::ScriptableObject {
    VORNAK_FRIEND_FIELD_TABLE(Service, VORNAK_FIELD(Config), VORNAK_FIELD(QueryItems), VORNAK_FIELD(Timeout),
                              VORNAK_FIELD(MultipleExecution), VORNAK_FIELD(AndroidHashCalculator),
                              VORNAK_FIELD(IOSHashCalculator), VORNAK_FIELD(HashKey),
                              VORNAK_PRIVATE_FIELD(_ShouldOverrideHashCalculator), VORNAK_PRIVATE_FIELD(_Calculator))

public:
    using RequestCompleteHandler = std::function<void(const ServiceRequestInfo& requestInfo)>;

    // What a client reports when a busy single-run service refuses its request.
    static constexpr std::string_view BusyError = "The service is busy with another request.";

    ServiceConfig Config;
    std::vector<QueryItem> QueryItems;
    // Seconds.
    std::int32_t Timeout = 3;
    // False: one request at a time.
    bool MultipleExecution = true;
    engine::Ref<HashCalculator> AndroidHashCalculator;
    engine::Ref<HashCalculator> IOSHashCalculator;
    // When not empty, requests are signed; it also names the item the keyless signature starts from.
    std::string HashKey;

    // The request's identifier, or -1 (nothing sent, nothing called) while a
    // single-run service is busy.
    std::int32_t Execute(RequestCompleteHandler completionHandler = {}, std::any userInfo = {});
    // The first item of the name takes the value as a constant; a new name is appended.
    void SetQueryItem(std::string_view name, std::string_view value);
    void OverrideHashCalculator(engine::Ref<HashCalculator> calculator);
    // The override when set, else the Android one (this is the Android build).
    engine::Ref<HashCalculator> GetHashCalculator() const;
    bool IsRunning() const { return _HasExecuted; }
    // The items to send now, with their values, signed when HashKey is set.
    Query GetQuery() const;

private:
    void OnRequestComplete(std::int32_t requestId, const RequestCompleteHandler& handler, const std::any& userInfo,
                           const Networking::HttpResponse& response, const std::optional<Networking::HttpError>& error);

    bool _ShouldOverrideHashCalculator = false;
    engine::Ref<HashCalculator> _Calculator;
    bool _HasExecuted = false;
};

}  // namespace Quellix
