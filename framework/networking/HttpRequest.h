#pragma once
// One POST of a service's items as form fields, run as a routine on the
// framework's global context; its completion arrives on the main thread.
// Without a global context nothing is sent and nothing completes.

#include "engine/web/WebRequest.h"
#include "framework/networking/QueryItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quellix {
class IContext;
}

namespace Quellix::Networking {

// What was downloaded, also when the request failed.
struct HttpResponse {
    std::string Data;
    std::string Text;
};

struct HttpError {
    // The response code; 0 without a response.
    std::int64_t Code = 0;
    std::string Message;
    bool isNetworkError = false;

    // "HttpError: {0}: {1}".
    std::string ToString() const;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
    struct Private {};

public:
    using OnRequestComplete =
        std::function<void(HttpRequest& request, const HttpResponse& response, const std::optional<HttpError>& error)>;

    // A request bound to the global context (none when there is none).
    static std::shared_ptr<HttpRequest> Create(int timeout);
    HttpRequest(Private, IContext* context, int timeout);

    bool IsRunning() const { return _IsRunning; }
    int Timeout() const { return _Timeout; }

    // Sends the items once; nothing while running or without a context.
    void Post(UrlComponents urlComponents, OnRequestComplete completionHandler);
    // Runs `action` marked running, unless already running.
    void StartRequest(const std::function<void()>& action);
    // Clears the running mark only: a request already out still completes.
    void StopRequest() { _IsRunning = false; }

private:
    IContext* _Context;
    int _Timeout;
    bool _IsRunning = false;
};

// The engine request behind a post: the items as form fields in list order.
class AmbitWebRequestHelper {
public:
    static std::shared_ptr<engine::WebRequest> Post(const UrlComponents& urlComponents, int timeout);
};

class AmbitWebRequestExtension {
public:
    static HttpResponse GetHttpResponse(const engine::WebRequest& request);
    // None when the engine's request has no error text.
    static std::optional<HttpError> GetHttpError(const engine::WebRequest& request);
};

}  // namespace Quellix::Networking
