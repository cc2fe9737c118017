/*
 * Turns each transfer spec into a libcurl easy handle and drives them all through one multi
 * handle, so nothing blocks the frame. Start sets the handle up and either adds it to the multi
 * or, for an https address whose system authorities are still being read, parks its id in a
 * waiting list. Pump releases parked transfers, lets curl move bytes (which calls the sink through
 * the callbacks) and reports each finished one. The transfer table owns every handle; an entry
 * leaves it before its sink's OnEnd is called, so the sink may start or abort transfers from
 * there.
 */
#include "engine/web/native/CurlTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <mutex>

#include "base/Exceptions.h"
#include "engine/web/native/TrustStore.h"

namespace engine {

// curl keeps raw pointers to this object as callback data, so it lives on the heap and stays put
// while its unique_ptr moves. The handle is cleaned up before the header list, because the handle
// refers to the list without copying it. Both calls accept null, so a transfer abandoned halfway
// through Start is released too.
struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    WebTransportSink* sink = nullptr;
    TrustStore* trust = nullptr;
    bool bodyStarted = false;
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

// Any return value other than the full byte count makes curl stop with CURLE_WRITE_ERROR, which
// FailureOf reads as Aborted. The count includes the stripped line end: for "ETag: x\r\n" the sink
// sees 7 bytes and curl must be told 9. The blank line that closes a header block reaches the sink
// as an empty line.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransport::Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return transfer.sink->OnHeader(line) ? size * count : 0;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransport::Transfer*>(user);
    // Set before the sink is asked; Pump uses it to tell an oversized header line from a real lack
    // of memory.
    transfer.bodyStarted = true;
    return transfer.sink->OnBody(std::string_view(data, size * count)) ? size * count : 0;
}

// Every TLS context of a transfer checks peers against its shared store.
CURLcode UseTrustStore(CURL*, void* context, void* user) {
    X509_STORE* const store = static_cast<TrustStore*>(user)->Store();
    if (store == nullptr) return CURLE_SSL_CACERT_BADFILE;
    // set1 takes a reference of its own, so the context's later release leaves the shared store
    // alive.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(context), store);
    return CURLE_OK;
}

bool IsSecure(std::string_view url) {
    constexpr std::string_view kScheme = "https:";
    return url.size() >= kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) { return a == (b | 0x20); });
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

WebFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return WebFailure::None;
        case CURLE_OPERATION_TIMEDOUT: return WebFailure::TimedOut;
        case CURLE_COULDNT_CONNECT: return WebFailure::CannotConnect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return WebFailure::UnknownHost;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_USE_SSL_FAILED: return WebFailure::Tls;
        case CURLE_TOO_MANY_REDIRECTS: return WebFailure::TooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL: return WebFailure::UnsupportedProtocol;
        case CURLE_FILESIZE_EXCEEDED: return WebFailure::BodyTooLarge;
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK: return WebFailure::Aborted;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY: return WebFailure::ConnectionLost;
        default: return WebFailure::Other;
    }
}

// Throwing in the middle of Start leaks nothing, since the unique_ptr there still owns the handle.
void Check(CURLcode code) {
    if (code != CURLE_OK) throw base::InvalidOperationException(std::string("curl: ") + curl_easy_strerror(code));
}

}  // namespace

CurlTransport::CurlTransport() {
    // curl's global set-up runs once per process, however many transports are made.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (multi_ == nullptr) throw base::InvalidOperationException("curl: the multi handle could not be made");
}

CurlTransport::~CurlTransport() {
    // Handles must leave the multi before they are cleaned up, and the multi goes last. For a
    // parked transfer, which was never added, the removal does nothing. No sink is called.
    for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(Multi(multi_), transfer->easy);
    transfers_.clear();
    curl_multi_cleanup(Multi(multi_));
}

WebTransport::TransferId CurlTransport::Start(const WebTransferSpec& spec, WebTransportSink& sink) {
    auto transfer = std::make_unique<Transfer>();
    transfer->sink = &sink;
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) throw base::InvalidOperationException("curl: a handle could not be made");
    CURL* const easy = transfer->easy;
    Check(curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str()));
    Check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    // With a limit of 8, the ninth redirect ends the transfer as TooManyRedirects.
    Check(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(spec.maxRedirects)));
    // Covers the whole transfer; 0 sets no limit. Time spent parked is not counted, as curl's
    // clock starts only once the handle is in the multi.
    Check(curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(spec.timeoutSeconds)));
    // Keeps curl from using signals for its time-outs, which would disturb a process with several
    // threads.
    Check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    Check(curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
    if (!spec.caFile.empty()) {
        // A file of its own (small, unlike the system's) libcurl reads itself; its name also
        // keeps a connection made under other authorities from being reused.
        Check(curl_easy_setopt(easy, CURLOPT_CAINFO, spec.caFile.c_str()));
    } else {
        // The system's authorities come from the shared store, read off the main thread.
        transfer->trust = &SystemTrust();
        // Null clears the default paths built into curl, so it does not load a bundle itself
        // beside the store that UseTrustStore sets.
        Check(curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr));
        Check(curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr));
        Check(curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &UseTrustStore));
        Check(curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, transfer->trust));
    }
    if (spec.maxBodyBytes > 0) {
        Check(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(spec.maxBodyBytes)));
    }
    Check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader));
    Check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get()));
    Check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody));
    Check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    if (spec.method != "GET") {
        // A body (empty for a bare POST) makes the request a POST; other verbs rename it.
        if (spec.hasBody || spec.method == "POST") {
            // The size must be set before the copy: without it curl would measure the body with
            // strlen and cut it at the first zero byte. The copy lets `spec` go after Start
            // returns.
            Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size())));
            Check(curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, spec.body.c_str()));
        }
        // Replaces only the verb: a PUT with a body is sent as a POST renamed, a DELETE without
        // one as a GET renamed.
        if (spec.method != "POST") Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str()));
    }
    // curl's own "Expect: 100-continue" would hold larger bodies back a second.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : spec.headers) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    Check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers));

    const TransferId id = nextId_++;
    // The id, not a pointer, travels with the handle, so Pump can look the transfer up in the
    // table.
    Check(curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id))));
    // Only the first address is looked at; plain http and transfers with their own authorities
    // file go out at once.
    const bool wait = transfer->trust != nullptr && IsSecure(spec.url) && !transfer->trust->ready();
    if (!wait && curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        throw base::InvalidOperationException("curl: the request could not be started");
    }
    if (wait) waiting_.push_back(id);
    transfers_.emplace(id, std::move(transfer));
    return id;
}

TrustStore& CurlTransport::SystemTrust() {
    if (systemTrust_ == nullptr) systemTrust_ = std::make_unique<TrustStore>();
    return *systemTrust_;
}

// Transfers whose authorities have been read go out; when they could not be
// read, the transfers end as libcurl would end them (after the list is
// settled: a sink may start another transfer).
void CurlTransport::StartWaiting() {
    std::vector<std::unique_ptr<Transfer>> refused;
    // Returning true drops the id from the list; false keeps it parked for the next frame.
    std::erase_if(waiting_, [&](TransferId id) {
        const auto found = transfers_.find(id);
        if (found == transfers_.end()) return true;
        Transfer& transfer = *found->second;
        if (!transfer.trust->ready()) return false;
        if (transfer.trust->Store() != nullptr && curl_multi_add_handle(Multi(multi_), transfer.easy) == CURLM_OK) {
            return true;
        }
        refused.push_back(std::move(found->second));
        transfers_.erase(found);
        return true;
    });
    for (const std::unique_ptr<Transfer>& transfer : refused) {
        WebTransferEnd end;
        end.failure = FailureOf(CURLE_SSL_CACERT_BADFILE);
        transfer->sink->OnEnd(end);
    }
}

void CurlTransport::Pump() {
    if (transfers_.empty()) return;
    // Comes before the perform call, so released transfers start moving in this same frame.
    if (!waiting_.empty()) StartWaiting();
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        const auto found = transfers_.find(static_cast<TransferId>(reinterpret_cast<std::uintptr_t>(privateData)));
        if (found == transfers_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        WebTransferEnd end;
        end.failure = FailureOf(message->data.result);
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &end.responseCode);
        // libcurl refuses a header line over its own limit as if memory had run out.
        if (message->data.result == CURLE_OUT_OF_MEMORY && !transfer->bodyStarted) {
            end.failure = WebFailure::HeaderTooLarge;
        }
        // `message` is not valid after the removal, so its result is read above.
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
        transfer->sink->OnEnd(end);
    }
}

// An unknown or already finished id is ignored. A parked transfer must leave the waiting list as
// well as the table.
void CurlTransport::Abort(TransferId id) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    curl_multi_remove_handle(Multi(multi_), found->second->easy);
    transfers_.erase(found);
    std::erase(waiting_, id);
}

std::unique_ptr<WebTransport> MakeDefaultWebTransport(LogService& /*log*/) { return std::make_unique<CurlTransport>(); }

}  // namespace engine
