/*
 * Execute pairs the address from Config with the fields from GetQuery, posts them, and returns an
 * id; the outcome comes back through OnRequestComplete, which gives the caller's handler the same
 * id. For a single-run service _HasExecuted joins the two ends: Execute sets it and
 * OnRequestComplete clears it. GetQuery chooses between plain and signed fields and asks
 * GetHashCalculator for the signer, so an override or a changed item must be in place before
 * Execute to count for that request.
 */
#include "framework/networking/Service.h"

#include "framework/ambit/Log.h"

#include <limits>

namespace Quellix {
namespace {

// One counter serves all services. Ids run from 1 to 2147483647 and then start again at 1, so they
// never overflow and never meet the -1 that Execute returns for a refusal.
std::int32_t NextRequestId() {
    static std::int32_t last = 0;
    last = last == std::numeric_limits<std::int32_t>::max() ? 1 : last + 1;
    return last;
}

}  // namespace

std::int32_t Service::Execute(RequestCompleteHandler completionHandler, std::any userInfo) {
    if (!MultipleExecution) {
        if (_HasExecuted) return -1;
        // Set before the post, so a second Execute is refused from here until the completion, and
        // a completion that came during Post would still be the last to write the flag.
        _HasExecuted = true;
    }
    UrlComponents urlComponents{Config.ToString(), GetQuery()};
    const std::int32_t requestId = NextRequestId();
    const std::shared_ptr<Networking::HttpRequest> request = Networking::HttpRequest::Create(Timeout);
    request->Post(std::move(urlComponents),
                  [self = engine::Ref<Service>(this), requestId, handler = std::move(completionHandler),
                   userInfo = std::move(userInfo)](Networking::HttpRequest&, const Networking::HttpResponse& response,
                                                   const std::optional<Networking::HttpError>& error) {
                      // When the reference reads as none by the time the request ends, the outcome
                      // is dropped and the caller's handler is not called.
                      if (self) self->OnRequestComplete(requestId, handler, userInfo, response, error);
                  });
    return requestId;
}

void Service::OnRequestComplete(std::int32_t requestId, const RequestCompleteHandler& handler, const std::any& userInfo,
                                const Networking::HttpResponse& response,
                                const std::optional<Networking::HttpError>& error) {
    if (error) {
        Log::Verbose(name(), "Request complete with error: " + error->Message);
    } else {
        Log::Verbose(name(), "Request complete: " + response.Text);
    }
    // Cleared before the handler runs, on success and on error alike, so a handler may call
    // Execute on this same service again without getting -1.
    if (!MultipleExecution) _HasExecuted = false;
    if (handler)
        handler(
            ServiceRequestInfo{engine::Ref<Service>(this), requestId, response.Data, response.Text, error, userInfo});
}

void Service::SetQueryItem(std::string_view name, std::string_view value) {
    for (QueryItem& item : QueryItems) {
        if (item.Name == name) {
            // Replaces the whole reference, not the text behind it: an item that read a shared
            // variable becomes a constant, and the variable keeps its value for its other readers.
            // The item keeps its place in the list.
            item.Value = StringReference(std::string(value));
            return;
        }
    }
    QueryItems.push_back(QueryItem{std::string(name), StringReference(std::string(value))});
}

// The flag is separate from the calculator so that none can be an override too: GetHashCalculator
// then returns none instead of the Android one, and GetQuery signs without keys.
void Service::OverrideHashCalculator(engine::Ref<HashCalculator> calculator) {
    _ShouldOverrideHashCalculator = true;
    _Calculator = std::move(calculator);
}

engine::Ref<HashCalculator> Service::GetHashCalculator() const {
    return _ShouldOverrideHashCalculator ? _Calculator : AndroidHashCalculator;
}

Query Service::GetQuery() const {
    if (HashKey.empty()) {
        Query query;
        // Each value is read now and stored as a constant, so the query does not follow a shared
        // variable that changes later.
        for (const QueryItem& item : QueryItems)
            query.QueryItems.push_back(QueryItem{item.Name, StringReference(item.CurrentValue())});
        return query;
    }
    const engine::Ref<HashCalculator> calculator = GetHashCalculator();
    // A signed service without its calculator signs as one without keys.
    return Query{calculator ? calculator->GetHashedQueryItems(HashKey, QueryItems)
                            : HashCalculator::Sign(HashKey, QueryItems, {}, {})};
}

}  // namespace Quellix
