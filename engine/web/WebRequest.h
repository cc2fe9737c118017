#pragma once
// One web request: GET or POST to a full address, with form fields or a raw
// body and headers, a time-out in whole seconds (0: the web service's
// default, WebSettings::defaultTimeoutSeconds), the body kept in memory or
// written to a file. It is the AsyncOperation that routines await;
// the engine's web service moves it on once a frame in the early slot, so
// its results and callbacks arrive on the main thread in a later frame.
//
//   auto request = WebRequest::Post(url, form);
//   request->SetTimeout(10);
//   request->OnComplete(this, [](WebRequest& r) { ... r.result() ... });
//   co_await request->SendWebRequest();
//
// Results: Success (status below 400), ProtocolError (400 and above, error
// "HTTP/1.1 404 Not Found"), ConnectionError (no complete response: the text
// of its kind, WebFailure.h, the same in both builds: "Request timeout",
// "Request aborted", ...; or "Malformed URL: ..." for an address that is
// refused before it goes out), DataProcessingError (a reply over the
// limits, or a download that could not be written). The body and the
// response code (0 without a response) are kept whatever the result.
//
// A download goes to a temporary file beside the target and is renamed onto
// it only on success; on any other end the temporary file is removed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/FileFailure.h"
#include "engine/object/Ref.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/web/WebTransport.h"

namespace engine {

class FileCalls;
class FileDescriptor;
class Object;
class WebForm;
class WebService;

class WebRequest final : public AsyncOperation,
                         public WebTransportSink,
                         public std::enable_shared_from_this<WebRequest> {
    struct Private {};

public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
    using Callback = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string_view contentType);

    WebRequest(Private, std::string url, std::string method);
    ~WebRequest() override;

    const std::string& url() const { return spec_.url; }
    const std::string& method() const { return spec_.method; }
    // Names and values holding a line break are refused (ArgumentException).
    void SetRequestHeader(std::string_view name, std::string_view value);
    int timeout() const { return spec_.timeoutSeconds; }
    // Negative counts as 0 (the service's default); any other value, lower or higher, replaces it.
    void SetTimeout(int seconds) { spec_.timeoutSeconds = seconds < 0 ? 0 : seconds; }
    void SetDownloadFile(std::filesystem::path path) { downloadFile_ = std::move(path); }

    // Sends through the running engine's web service, or the given one. Once
    // only (InvalidOperationException the second time). Answers the request.
    std::shared_ptr<WebRequest> SendWebRequest();
    std::shared_ptr<WebRequest> SendWebRequest(WebService& service);
    // Ends a request in flight with ConnectionError "Request aborted", at once.
    void Abort();

    Result result() const { return result_; }
    long responseCode() const { return responseCode_; }
    const std::string& error() const { return error_; }
    // The body as received (also on failure); empty for a download.
    const std::string& data() const { return body_; }
    const std::string& text() const { return body_; }
    // A header of the last response, by name in any case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    // Runs once when the request ends, unless `owner` (when given) has been
    // destroyed by then.
    void OnComplete(Ref<const Object> owner, Callback callback);
    void OnComplete(Callback callback) { OnComplete(nullptr, std::move(callback)); }

    // The back end's side.
    bool OnHeader(std::string_view line) override;
    bool OnBody(std::string_view bytes) override;
    void OnEnd(const WebTransferEnd& end) override;

private:
    friend class WebService;

    // The service's side: starts the transfer, or ends at once with the reason.
    void Start(WebService& service, WebTransport& transport, FileCalls& calls);
    void Finish(Result result, std::string error);
    // The back end goes away: the transfer ends without a result or callback.
    void Detach();
    bool FinishDownload();
    void DropDownload();
    bool Refuse(std::string reason);
    std::string BodyLimitText() const;
    std::string HeaderLimitText() const;

    WebTransferSpec spec_;
    std::filesystem::path downloadFile_;
    std::filesystem::path downloadTemporary_;
    std::unique_ptr<FileDescriptor> download_;
    FileFailure downloadFailure_;
    FileCalls* calls_ = nullptr;
    WebTransport* transport_ = nullptr;
    WebTransport::TransferId transfer_ = 0;
    std::size_t maxHeaderBytes_ = 0;
    std::size_t headerBytes_ = 0;
    std::uint64_t received_ = 0;
    bool sent_ = false;
    std::optional<std::string> refused_;  // why the reply was refused while it came in
    std::optional<std::string> notSent_;  // why the request never went out

    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
};

}  // namespace engine
