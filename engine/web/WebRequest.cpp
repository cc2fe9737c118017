/*
 * Carries one web request from its set-up to its result. A factory fills spec_, SendWebRequest
 * hands the request to the service, and Start checks the address, opens a temporary file if a
 * download is wanted, and starts the transfer. The transport then reports through OnHeader, OnBody
 * and OnEnd, and OnEnd chooses the result that Finish stores. A nonzero transfer_ marks a transfer
 * that may still call back, so the paths that give up abort it first.
 */
#include "engine/web/WebRequest.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "base/Exceptions.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileCalls.h"
#include "engine/files/FileDescriptor.h"
#include "engine/runtime/Engine.h"
#include "engine/web/HeaderName.h"
#include "engine/web/HttpStatusText.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebForm.h"
#include "engine/web/WebService.h"

namespace engine {
namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

WebRequest::WebRequest(Private, std::string url, std::string method) {
    spec_.url = std::move(url);
    spec_.method = std::move(method);
}

WebRequest::~WebRequest() {
    if (transfer_ != 0) transport_->Abort(transfer_);
    DropDownload();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Private{}, std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return Post(std::move(url), form.Encode(), WebForm::kContentType);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string_view contentType) {
    auto request = std::make_shared<WebRequest>(Private{}, std::move(url), "POST");
    request->spec_.body = std::move(body);
    // Marks the body as present even when it is empty.
    request->spec_.hasBody = true;
    if (!contentType.empty()) request->SetRequestHeader("Content-Type", contentType);
    return request;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    // A line break would end the header line early and a colon would end the name early, so
    // neither may appear in a name.
    if (name.empty() || HasLineBreak(name) || name.find(':') != std::string_view::npos) {
        throw base::ArgumentException("Cannot set a request header with this name.", "name");
    }
    if (HasLineBreak(value)) throw base::ArgumentException("A header value cannot hold a line break.", "value");
    for (auto& [existing, existingValue] : spec_.headers) {
        if (SameHeaderName(existing, name)) {
            // The entry keeps its place and its first spelling: setting "content-type" after Post
            // changes the value of "Content-Type" and adds no second header.
            existingValue = value;
            return;
        }
    }
    spec_.headers.emplace_back(name, value);
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() { return SendWebRequest(Engine::Current().web()); }

std::shared_ptr<WebRequest> WebRequest::SendWebRequest(WebService& service) {
    if (sent_) throw base::InvalidOperationException("The web request has already been sent; a request is sent once.");
    // Set before the service sees the request, so a second send throws even while this one is
    // running.
    sent_ = true;
    service.Send(shared_from_this());
    return shared_from_this();
}

void WebRequest::Start(WebService& service, WebTransport& transport, FileCalls& calls) {
    calls_ = &calls;
    const WebSettings& settings = service.settings();
    if (const std::optional<std::string> problem = WebAddress::Problem(spec_.url)) {
        // The request stays without a transfer here: the reason is only stored in notSent_, and
        // Finish is not called.
        notSent_ = "Malformed URL: " + *problem;
        return;
    }
    spec_.maxRedirects = settings.maxRedirects;
    spec_.maxBodyBytes = settings.maxBodyBytes;
    spec_.caFile = settings.caFile;
    maxHeaderBytes_ = settings.maxHeaderBytes;
    if (!downloadFile_.empty()) {
        downloadTemporary_ = AtomicFile::NewTemporaryPath(downloadFile_);
        // O_EXCL makes the open fail if the temporary name already exists. The final path is not
        // touched until FinishDownload renames over it.
        download_ = std::make_unique<FileDescriptor>(
            calls, downloadTemporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644, downloadFailure_);
        if (!download_->IsOpen()) {
            download_.reset();
            notSent_ = "Cannot write the download: " + downloadFailure_.Text();
            return;
        }
    }
    WebTransferSpec transfer = spec_;
    // Zero means the service's default, and a negative default counts as 0. The change is made on
    // the copy, so spec_ keeps what the request asked for.
    if (transfer.timeoutSeconds == 0) transfer.timeoutSeconds = std::max(settings.defaultTimeoutSeconds, 0);
    transport_ = &transport;
    transfer_ = transport.Start(transfer, *this);
}

bool WebRequest::Refuse(std::string reason) {
    // The first reason wins, so the later Refuse calls in OnEnd cannot replace what OnHeader or
    // OnBody recorded. The false is returned for the callbacks to pass on.
    if (!refused_) refused_ = std::move(reason);
    return false;
}

bool WebRequest::OnHeader(std::string_view line) {
    // The 2 counts the line's CR and LF: "HTTP/1.1 200 OK" adds 17. The count runs on across
    // redirects, although the stored headers are cleared.
    headerBytes_ += line.size() + 2;
    if (headerBytes_ > maxHeaderBytes_) return Refuse(HeaderLimitText());
    if (line.starts_with("HTTP/")) {
        responseHeaders_.clear();  // a new response of the redirect chain
        return true;
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        responseHeaders_.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    }
    return true;
}

bool WebRequest::OnBody(std::string_view bytes) {
    // Counted before storing, so the piece that passes the limit is not kept. With a limit of 10,
    // pieces of 6 and 4 bytes pass and one more byte is refused; a limit of 0 or less turns the
    // check off.
    received_ += bytes.size();
    if (spec_.maxBodyBytes > 0 && received_ > static_cast<std::uint64_t>(spec_.maxBodyBytes)) {
        return Refuse(BodyLimitText());
    }
    if (download_ != nullptr) {
        if (!download_->WriteAll(bytes)) return Refuse("Cannot write the download: " + downloadFailure_.Text());
        return true;
    }
    body_.append(bytes);
    return true;
}

std::string WebRequest::BodyLimitText() const {
    return "The response body exceeds the limit of " + std::to_string(spec_.maxBodyBytes) + " bytes";
}

std::string WebRequest::HeaderLimitText() const {
    return "The response headers exceed the limit of " + std::to_string(maxHeaderBytes_) + " bytes";
}

void WebRequest::OnEnd(const WebTransferEnd& end) {
    transfer_ = 0;
    responseCode_ = end.responseCode;
    if (end.failure == WebFailure::BodyTooLarge) Refuse(BodyLimitText());
    if (end.failure == WebFailure::HeaderTooLarge) Refuse(HeaderLimitText());
    // A refusal comes first because stopping the transfer also ends it as a failure, and the
    // stored reason says more than the general text. The file is put in place only after the
    // status check, so an error page never replaces it.
    if (refused_) {
        Finish(Result::DataProcessingError, *refused_);
    } else if (!end.completed()) {
        Finish(Result::ConnectionError, std::string(WebFailureText(end.failure)));
    } else if (responseCode_ >= 400) {
        Finish(Result::ProtocolError, HttpStatusError(responseCode_));
    } else if (!downloadFile_.empty() && !FinishDownload()) {
        Finish(Result::DataProcessingError, "Cannot write the download: " + downloadFailure_.Text());
    } else {
        Finish(Result::Success, {});
    }
}

bool WebRequest::FinishDownload() {
    // The data is synced and closed before the rename, so the final name does not appear on a
    // half-written file.
    if (!download_->Sync() || !download_->Close()) return false;
    download_.reset();
    if (calls_->Rename(downloadTemporary_.c_str(), downloadFile_.c_str()) != 0) {
        // Braces evaluate from left to right, so errno is read before copying the path could
        // change it.
        downloadFailure_ = FileFailure{errno, downloadFile_, "could not replace"};
        return false;
    }
    // Once renamed, the temporary path must be forgotten, or DropDownload would try to unlink it.
    downloadTemporary_.clear();
    return true;
}

void WebRequest::DropDownload() {
    download_.reset();
    if (!downloadTemporary_.empty() && calls_ != nullptr) calls_->Unlink(downloadTemporary_.c_str());
    downloadTemporary_.clear();
}

void WebRequest::Abort() {
    if (!sent_ || isDone()) return;
    if (transfer_ != 0) transport_->Abort(transfer_);
    // Cleared so that the destructor does not abort the same transfer again.
    transfer_ = 0;
    Finish(Result::ConnectionError, std::string(WebFailureText(WebFailure::Aborted)));
}

void WebRequest::Detach() {
    if (transfer_ != 0) transport_->Abort(transfer_);
    transfer_ = 0;
    transport_ = nullptr;
    // Must come before calls_ is cleared, since removing the temporary file goes through it.
    // Detach stores no result and does not complete the request.
    DropDownload();
    calls_ = nullptr;
}

void WebRequest::Finish(Result result, std::string error) {
    // The partial file goes first, and the result and error are set before Complete, so whoever it
    // notifies finds the final state.
    if (result != Result::Success) DropDownload();
    result_ = result;
    error_ = std::move(error);
    Complete();
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [header, value] : responseHeaders_) {
        // The first match wins when a header is repeated. An absent header gives none, which
        // differs from a present but empty value.
        if (SameHeaderName(header, name)) return value;
    }
    return std::nullopt;
}

void WebRequest::OnComplete(Ref<const Object> owner, Callback callback) {
    auto guarded = [owner = std::move(owner), callback = std::move(callback)](AsyncOperation& operation) {
        // An owner that was never set does not hold the callback back; only one that was set and
        // has since gone does.
        if (owner.isSet() && !owner) return;  // its owner is gone
        callback(static_cast<WebRequest&>(operation));
    };
    if (isDone()) {
        // A finished request runs the callback at once, inside this call.
        guarded(*this);
        return;
    }
    completed.Add(std::move(guarded));
}

}  // namespace engine
