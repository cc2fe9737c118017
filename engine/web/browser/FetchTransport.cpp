// The page build's web back end on the browser's fetch (emscripten's fetch
// API, over XMLHttpRequest). The browser's events arrive between frames and
// are only kept; the sink hears of them from `Pump`, as the contract says.
// Each event finds its transfer by id in a table, so an event that comes
// after its transfer was aborted finds nothing.
//
// Where the browser decides instead of us:
//  - it follows redirects unseen, with its own hop limit: the sink gets the
//    header lines of the last response only, and a redirect refused (too
//    many hops, another scheme) reads as CannotConnect;
//  - a refused connection, an unknown host and a cross-origin refusal all
//    end with status 0: CannotConnect for each;
//  - headers it forbids a page to set (Host, Content-Length, Connection,
//    Cookie, Sec-..., ...) or that it cannot carry (a name that is not a
//    token, a value outside printable ASCII) are left out, with a log line,
//    since the browser writes a console error for each;
//  - the body arrives whole (this browser streams none to the page): the
//    limit is checked on the announced length, then on the byte count of
//    each progress event, stopping the request once over, then on the body;
//  - it trusts the certificates the browser trusts: `caFile` is not read.

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LogService.h"
#include "engine/web/HeaderName.h"
#include "engine/web/WebTransport.h"

extern "C" {
int vornak_fetch_available();
int vornak_fetch_address_parses(const char* address);
void vornak_fetch_abort(unsigned id);
}

namespace engine {

namespace {

constexpr std::size_t kBodyChunk = 64 * 1024;
constexpr unsigned short kDone = 4;              // XMLHttpRequest.DONE
constexpr unsigned short kHeadersReceived = 2;   // XMLHttpRequest.HEADERS_RECEIVED
constexpr unsigned short kClosedStatus = 65535;  // what emscripten_fetch_close leaves in status

bool IsForbiddenHeader(std::string_view name) {
    static constexpr std::string_view kForbidden[] = {
        "Accept-Charset",
        "Accept-Encoding",
        "Access-Control-Request-Headers",
        "Access-Control-Request-Method",
        "Connection",
        "Content-Length",
        "Cookie",
        "Cookie2",
        "Date",
        "DNT",
        "Expect",
        "Host",
        "Keep-Alive",
        "Origin",
        "Referer",
        "Set-Cookie",
        "TE",
        "Trailer",
        "Transfer-Encoding",
        "Upgrade",
        "Via",
    };
    for (const std::string_view forbidden : kForbidden) {
        if (SameHeaderName(name, forbidden)) return true;
    }
    const auto startsWith = [&](std::string_view prefix) {
        return name.size() >= prefix.size() && SameHeaderName(name.substr(0, prefix.size()), prefix);
    };
    return startsWith("Proxy-") || startsWith("Sec-");
}

bool IsToken(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 &&
            std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The page hands values to the browser as text: only printable ASCII and tabs go through unchanged.
bool IsPlainValue(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c == '\t' || (c >= 0x20 && c < 0x7F); });
}

struct Transfer {
    std::uint64_t id = 0;
    WebTransportSink* sink = nullptr;
    emscripten_fetch_t* fetch = nullptr;
    // What the fetch points at while it runs.
    std::string method;
    std::string body;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerPointers;
    double deadline = 0;  // emscripten_get_now() milliseconds; 0: none
    std::int64_t maxBodyBytes = 0;

    // What arrived, kept for Pump.
    std::optional<std::vector<std::string>> headerLines;
    std::size_t headersDelivered = 0;
    long status = 0;
    std::string received;
    std::optional<WebTransferEnd> end;
};

// Every transfer of the page by id: the browser's events look theirs up here.
std::map<std::uint64_t, Transfer*>& Live() {
    static std::map<std::uint64_t, Transfer*> live;
    return live;
}

std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
}

Transfer* Find(const emscripten_fetch_t* fetch) {
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(fetch->userData));
    const auto found = Live().find(id);
    return found == Live().end() || found->second->end ? nullptr : found->second;
}

// Closes the fetch of `transfer`, stopping its request when it still runs.
void CloseFetch(Transfer& transfer) {
    emscripten_fetch_t* const fetch = transfer.fetch;
    if (fetch == nullptr) return;
    transfer.fetch = nullptr;
    if (fetch->readyState != kDone) vornak_fetch_abort(fetch->id);
    emscripten_fetch_close(fetch);
}

void End(Transfer& transfer, WebFailure failure) {
    if (transfer.end) return;
    WebTransferEnd end;
    end.failure = failure;
    end.responseCode = transfer.status;
    transfer.end = end;
    CloseFetch(transfer);
}

std::optional<std::int64_t> AnnouncedLength(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || !SameHeaderName(std::string_view(line).substr(0, colon), "Content-Length")) {
            continue;
        }
        std::int64_t length = 0;
        bool digits = false;
        for (const char c : std::string_view(line).substr(colon + 1)) {
            if (c == ' ' || c == '\t') continue;
            if (c < '0' || c > '9' || length > (INT64_MAX - 9) / 10) return std::nullopt;
            length = length * 10 + (c - '0');
            digits = true;
        }
        if (digits) return length;
    }
    return std::nullopt;
}

bool OverLimit(const Transfer& transfer, std::uint64_t bytes) {
    return transfer.maxBodyBytes > 0 && bytes > static_cast<std::uint64_t>(transfer.maxBodyBytes);
}

// The status line and header lines of the response, once they are there.
void TakeHeaders(Transfer& transfer, emscripten_fetch_t* fetch) {
    if (transfer.headerLines || fetch->readyState < kHeadersReceived || fetch->status == 0 ||
        fetch->status == kClosedStatus) {
        return;
    }
    transfer.status = fetch->status;
    std::vector<std::string> lines;
    lines.push_back("HTTP/1.1 " + std::to_string(fetch->status) + " " + fetch->statusText);
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string text(length, '\0');
    if (length > 0) text.resize(emscripten_fetch_get_response_headers(fetch, text.data(), text.size()));
    text.resize(std::strlen(text.c_str()));
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    const std::optional<std::int64_t> announced = AnnouncedLength(lines);
    transfer.headerLines = std::move(lines);
    if (announced && OverLimit(transfer, static_cast<std::uint64_t>(*announced))) {
        End(transfer, WebFailure::BodyTooLarge);
    }
}

void OnReadyStateChange(emscripten_fetch_t* fetch) {
    if (Transfer* const transfer = Find(fetch)) TakeHeaders(*transfer, fetch);
}

void OnProgress(emscripten_fetch_t* fetch) {
    Transfer* const transfer = Find(fetch);
    if (transfer == nullptr) return;
    TakeHeaders(*transfer, fetch);
    // Without streamed data the offset is the count of bytes loaded so far.
    if (!transfer->end && OverLimit(*transfer, fetch->dataOffset)) End(*transfer, WebFailure::BodyTooLarge);
}

// A whole response arrived (emscripten reports statuses outside 200-299 as errors).
void Completed(Transfer& transfer, emscripten_fetch_t* fetch) {
    TakeHeaders(transfer, fetch);
    if (transfer.end) return;
    if (OverLimit(transfer, fetch->numBytes)) return End(transfer, WebFailure::BodyTooLarge);
    if (fetch->data != nullptr) transfer.received.assign(fetch->data, fetch->numBytes);
    End(transfer, WebFailure::None);
}

void OnSuccess(emscripten_fetch_t* fetch) {
    if (Transfer* const transfer = Find(fetch)) Completed(*transfer, fetch);
}

void OnError(emscripten_fetch_t* fetch) {
    Transfer* const transfer = Find(fetch);
    if (transfer == nullptr) return;
    if (fetch->readyState == kDone && fetch->status != 0 && fetch->status != kClosedStatus) {
        return Completed(*transfer, fetch);
    }
    // Status 0: no response at all, or the connection went after its headers.
    End(*transfer, transfer->headerLines ? WebFailure::ConnectionLost : WebFailure::CannotConnect);
}

class FetchTransport final : public WebTransport {
public:
    explicit FetchTransport(LogService& log) : log_(log) {}

    ~FetchTransport() override {
        while (!transfers_.empty()) Abort(transfers_.begin()->first);
    }

    TransferId Start(const WebTransferSpec& spec, WebTransportSink& sink) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = NextId();
        transfer->sink = &sink;
        transfer->maxBodyBytes = spec.maxBodyBytes;
        Transfer& t = *transfer;
        const TransferId id = t.id;
        transfers_.emplace(id, std::move(transfer));
        Live().emplace(id, &t);

        if (vornak_fetch_available() == 0) {
            End(t, WebFailure::Unavailable);
            return id;
        }
        if (vornak_fetch_address_parses(spec.url.c_str()) == 0) {
            log_.Write(LogType::Warning, LogOption::None, "The browser refuses the address of a web request.");
            End(t, WebFailure::CannotConnect);
            return id;
        }
        t.method = spec.method;
        t.body = spec.body;
        for (const auto& [name, value] : spec.headers) {
            if (IsForbiddenHeader(name) || !IsToken(name) || !IsPlainValue(value)) {
                log_.Write(LogType::Log, LogOption::None,
                           "The page cannot send the request header '" + (IsToken(name) ? name : std::string("?")) +
                               "'; it is left out.");
                continue;
            }
            t.headerTexts.push_back(name);
            t.headerTexts.push_back(value);
        }
        for (const std::string& text : t.headerTexts) t.headerPointers.push_back(text.c_str());
        t.headerPointers.push_back(nullptr);
        if (spec.timeoutSeconds > 0) t.deadline = emscripten_get_now() + spec.timeoutSeconds * 1000.0;

        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strncpy(attributes.requestMethod, t.method.c_str(), sizeof(attributes.requestMethod) - 1);
        attributes.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attributes.onsuccess = &OnSuccess;
        attributes.onerror = &OnError;
        attributes.onprogress = &OnProgress;
        attributes.onreadystatechange = &OnReadyStateChange;
        attributes.requestHeaders = t.headerPointers.data();
        if (spec.hasBody || spec.method == "POST") {
            attributes.requestData = t.body.data();
            attributes.requestDataSize = t.body.size();
        }
        // The time-out is ours (the browser's would end like any failure); no credentials.
        emscripten_fetch_t* const fetch = emscripten_fetch(&attributes, spec.url.c_str());
        if (fetch == nullptr) {
            End(t, WebFailure::Other);
        } else if (!t.end) {
            t.fetch = fetch;
        }
        return id;
    }

    void Pump() override {
        std::vector<TransferId> ids;
        ids.reserve(transfers_.size());
        for (const auto& [id, transfer] : transfers_) ids.push_back(id);
        const double now = emscripten_get_now();
        for (const TransferId id : ids) {
            // A sink may start or abort transfers from its calls.
            const auto found = transfers_.find(id);
            if (found == transfers_.end()) continue;
            Transfer& t = *found->second;
            if (t.deadline > 0 && now >= t.deadline) End(t, WebFailure::TimedOut);
            if (!Deliver(t) && t.end) Finish(id);
        }
    }

    void Abort(TransferId id) override {
        const auto found = transfers_.find(id);
        if (found == transfers_.end()) return;
        Live().erase(id);
        CloseFetch(*found->second);
        transfers_.erase(found);
    }

    std::size_t Running() const override { return transfers_.size(); }

private:
    // Hands the sink what arrived; true while the transfer goes on.
    bool Deliver(Transfer& t) {
        if (t.headerLines) {
            while (t.headersDelivered < t.headerLines->size()) {
                const std::string& line = (*t.headerLines)[t.headersDelivered++];
                if (!t.sink->OnHeader(line)) {
                    Stop(t);
                    return false;
                }
            }
        }
        if (!t.end) return true;
        if (t.end->completed()) {
            for (std::size_t at = 0; at < t.received.size(); at += kBodyChunk) {
                if (!t.sink->OnBody(std::string_view(t.received).substr(at, kBodyChunk))) {
                    Stop(t);
                    break;
                }
            }
        }
        return false;
    }

    // The sink refused what arrived.
    static void Stop(Transfer& t) {
        if (t.end) {
            t.end->failure = WebFailure::Aborted;
        } else {
            End(t, WebFailure::Aborted);
        }
    }

    void Finish(TransferId id) {
        const auto found = transfers_.find(id);
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        Live().erase(id);
        transfer->sink->OnEnd(*transfer->end);
    }

    LogService& log_;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<WebTransport> MakeDefaultWebTransport(LogService& log) { return std::make_unique<FetchTransport>(log); }

}  // namespace engine
