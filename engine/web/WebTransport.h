#pragma once
// The back end beneath the web requests: it moves one request's bytes and
// says how the transfer ended; what the bytes mean (limits, files, results)
// is the request's business. The desktop build's back end is libcurl; the
// page build's goes on the browser's fetch (browser/FetchTransport.cpp says
// where the browser decides: redirects, forbidden headers, failures that
// read alike). Every call is on the main thread, and the sink's calls come
// from `Pump`, or from `Abort` not at all.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/WebFailure.h"

namespace engine {

struct WebTransferSpec {
    std::string url;  // already checked: http or https with a host
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hasBody = false;
    int timeoutSeconds = 0;  // 0: none
    int maxRedirects = 8;
    std::int64_t maxBodyBytes = 0;  // 0: no limit (the sink still decides)
    std::string caFile;             // empty: the system's trusted authorities
};

struct WebTransferEnd {
    // None when a complete response arrived; the sink stopping the transfer
    // reads Aborted, a body announced longer than maxBodyBytes BodyTooLarge,
    // a header line longer than the back end takes HeaderTooLarge.
    WebFailure failure = WebFailure::Other;
    long responseCode = 0;  // 0 when there was no response
    bool completed() const { return failure == WebFailure::None; }
};

class WebTransportSink {
public:
    virtual ~WebTransportSink() = default;
    // One header line of a response (a redirect's too), without its line end.
    // False stops the transfer.
    virtual bool OnHeader(std::string_view line) = 0;
    virtual bool OnBody(std::string_view bytes) = 0;
    virtual void OnEnd(const WebTransferEnd& end) = 0;
};

class WebTransport {
public:
    using TransferId = std::uint64_t;

    virtual ~WebTransport() = default;
    // `sink` must live until its OnEnd or the Abort of the transfer.
    virtual TransferId Start(const WebTransferSpec& spec, WebTransportSink& sink) = 0;
    // Moves every running transfer on without blocking; ends finished ones.
    virtual void Pump() = 0;
    // Ends the transfer without a call to its sink.
    virtual void Abort(TransferId id) = 0;
    virtual std::size_t Running() const = 0;
};

class LogService;

// The back end of this build, chosen at link time; it writes its notes to `log`.
std::unique_ptr<WebTransport> MakeDefaultWebTransport(LogService& log);

}  // namespace engine
