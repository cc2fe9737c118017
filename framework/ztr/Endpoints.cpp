/*
 * Posts logs, batches and a birth date with the API key in a header, and decides which addresses
 * may receive that key: https on any host, plain http only on a loopback host. The senders ask
 * MayCarryKey before MakeRequest attaches the key. A refused log or batch yields nullptr, a
 * refused birth date a failed promise.
 */
#include "framework/ztr/Endpoints.h"

#include <utility>

#include "core/json/LeanJson.h"
#include "core/promises/Promise.h"
#include "engine/web/HostPort.h"
#include "engine/web/WebAddress.h"

namespace Quellix::ZTR {

namespace {

// Only text is folded to lower case, and only its ASCII letters, so head must be given in lower
// case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view head) {
    if (text.size() < head.size()) return false;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != head[i]) return false;
    }
    return true;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (!host.starts_with("127.")) return false;
    // The text after "127." already begins a part, hence the start at 1: "0.0.1" ends with 3 parts
    // and passes. An empty part, a fourth digit in a part or any other character is refused, so a
    // host name that merely begins with "127." does not pass.
    int parts = 1;
    int digits = 0;
    for (const char c : host.substr(4)) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

}  // namespace

bool Endpoints::MayCarryKey(std::string_view address) {
    if (address.empty() || engine::WebAddress::Problem(address)) return false;
    if (StartsWithIgnoringCase(address, "https://")) return true;
    if (!StartsWithIgnoringCase(address, "http://")) return false;
    std::string_view authority = address.substr(7);
    // The authority is cut off before the search for '@', so one in the path or query cannot shift
    // the host: "other/@localhost" leaves "other".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // What precedes the last '@' is user information, not the host: "localhost@other:80" becomes
    // "other:80", so the host judged is "other" and the key is withheld.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    const engine::HostPort split = engine::SplitHostPort(authority, engine::IPv6Zone::Refused);
    return split.hostFault == engine::HostPort::HostFault::None && IsLoopbackHost(split.host);
}

// One usable log address is enough, so SendLog or SendBatch may still return nullptr afterwards.
// The presence of a key is tested here, not in those two.
bool Endpoints::CanSend() const { return HasKey() && (MayCarryKey(PostLog) || MayCarryKey(PostLogBatch)); }

std::shared_ptr<engine::WebRequest> Endpoints::SendLog(engine::WebService& web, std::string data) const {
    if (!MayCarryKey(PostLog) || data.size() < 4) return nullptr;
    return Send(web, PostLog, std::move(data));
}

std::shared_ptr<engine::WebRequest> Endpoints::SendBatch(engine::WebService& web, std::string data) const {
    if (!MayCarryKey(PostLogBatch) || data.size() < 4) return nullptr;
    return Send(web, PostLogBatch, std::move(data));
}

// Attaches the key without judging the address, so a caller must have passed the same address
// through MayCarryKey. The request is not started here.
std::shared_ptr<engine::WebRequest> Endpoints::MakeRequest(const std::string& address, std::string data) const {
    auto request = engine::WebRequest::Post(address, std::move(data), CONTENT_TYPE);
    request->SetTimeout(Timeout);
    request->SetRequestHeader(API_KEY_HEADER, m_APIKey);
    return request;
}

std::shared_ptr<engine::WebRequest> Endpoints::Send(engine::WebService& web, const std::string& address,
                                                    std::string data) const {
    auto request = MakeRequest(address, std::move(data));
    request->SendWebRequest(web);
    return request;
}

Ostrel::WebRequests::TextPromise Endpoints::GetUserBirthdate(engine::WebService& web, const std::string& deviceUuid,
                                                             int64_t birthDateSeconds) const {
    // Refusal comes back as a promise that has already failed, so the caller handles it like a
    // failed request and needs no null check.
    if (!HasKey() || !MayCarryKey(UserDatabase)) {
        auto refused = Ostrel::Promise<std::string>::Make(true);
        refused->Fail();
        return refused;
    }
    std::string body = "{\"device_uuid\":";
    // The id goes through the serializer for its quotes and escapes, while the number needs
    // neither: id ab and 86400 give {"device_uuid":"ab","birth_date":86400}.
    body += Ostrel::LeanJson::Serialize(deviceUuid, false);
    body += ",\"birth_date\":";
    body += std::to_string(birthDateSeconds);
    body += '}';
    return Ostrel::WebRequests::PromiseText(web, MakeRequest(UserDatabase, std::move(body)));
}

}  // namespace Quellix::ZTR
