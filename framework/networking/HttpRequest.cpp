/*
 * Sends one form POST and reports its outcome. Post marks the request running and starts
 * RequestRoutine on the context; the routine builds the engine request, waits for it, and turns
 * the result into a response and an optional error. The completion handler gets both, and the
 * running mark is cleared after it returns.
 */
#include "framework/networking/HttpRequest.h"

#include "engine/routine/Routine.h"
#include "engine/web/WebForm.h"
#include "framework/ambit/Log.h"
#include "framework/app/IContext.h"

namespace Quellix::Networking {
namespace {

constexpr std::string_view kLogTag = "HttpRequest";

// Parameters are taken by value because the coroutine outlives the call that starts it; the shared
// pointer keeps the request alive until completion.
engine::Routine RequestRoutine(std::shared_ptr<HttpRequest> request, UrlComponents urlComponents,
                               HttpRequest::OnRequestComplete completionHandler) {
    const std::shared_ptr<engine::WebRequest> web = AmbitWebRequestHelper::Post(urlComponents, request->Timeout());
    co_await web->SendWebRequest();
    Log::Verbose(kLogTag, "SendPostRequest: " + urlComponents.FullAddress());
    const HttpResponse response = AmbitWebRequestExtension::GetHttpResponse(*web);
    const std::optional<HttpError> error = AmbitWebRequestExtension::GetHttpError(*web);
    // The request still counts as running here, so a Post on it from inside the handler does
    // nothing unless the handler calls StopRequest first.
    if (completionHandler) completionHandler(*request, response, error);
    request->StopRequest();
}

}  // namespace

std::string HttpError::ToString() const { return "HttpError: " + std::to_string(Code) + ": " + Message; }

// The Private tag lets make_shared use a public constructor that outside code cannot call, so
// requests are shared from the start, as shared_from_this in Post requires.
std::shared_ptr<HttpRequest> HttpRequest::Create(int timeout) {
    return std::make_shared<HttpRequest>(Private{}, GlobalContext::Get(), timeout);
}

HttpRequest::HttpRequest(Private, IContext* context, int timeout) : _Context(context), _Timeout(timeout) {}

void HttpRequest::StartRequest(const std::function<void()>& action) {
    if (_IsRunning) return;
    _IsRunning = true;
    action();
}

void HttpRequest::Post(UrlComponents urlComponents, OnRequestComplete completionHandler) {
    // Checked before the mark is set; otherwise the request would stay marked running with no
    // routine to clear it.
    if (_Context == nullptr) return;
    // Capturing by reference works because StartRequest runs the action before it returns.
    StartRequest([&] {
        _Context->StartRoutine(
            RequestRoutine(shared_from_this(), std::move(urlComponents), std::move(completionHandler)));
    });
}

std::shared_ptr<engine::WebRequest> AmbitWebRequestHelper::Post(const UrlComponents& urlComponents, int timeout) {
    Log::Verbose(kLogTag, "Requesting [POST]: " + urlComponents.FullAddress());
    engine::WebForm form;
    for (const QueryItem& item : urlComponents.Query.QueryItems) form.AddField(item.Name, item.CurrentValue());
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(urlComponents.Url, form);
    request->SetTimeout(timeout);
    return request;
}

HttpResponse AmbitWebRequestExtension::GetHttpResponse(const engine::WebRequest& request) {
    return HttpResponse{request.data(), request.text()};
}

std::optional<HttpError> AmbitWebRequestExtension::GetHttpError(const engine::WebRequest& request) {
    if (request.error().empty()) return std::nullopt;
    // Failures with a result other than ConnectionError leave the network flag false.
    return HttpError{request.responseCode(), request.error(),
                     request.result() == engine::WebRequest::Result::ConnectionError};
}

}  // namespace Quellix::Networking
