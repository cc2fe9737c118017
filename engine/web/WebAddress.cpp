#include "engine/web/WebAddress.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

#include "engine/web/HeaderName.h"

namespace engine {
namespace {

struct UrlHandle {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

}  // namespace

std::optional<std::string> WebAddress::Problem(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return "the address holds a blank or a control character";
    }
    std::string lower(url.substr(0, 8));
    for (char& c : lower) c = AsciiLower(c);
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) return "only http and https addresses are requested";
    const std::unique_ptr<CURLU, UrlHandle> parsed(curl_url());
    if (!parsed) return "the address could not be read";
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return "the address is malformed";
    char* host = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr || *host == '\0') {
        curl_free(host);
        return "the address has no host";
    }
    curl_free(host);
    char* port = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK && port != nullptr) {
        const long number = std::strtol(port, nullptr, 10);
        curl_free(port);
        if (number < 1 || number > 65535) return "the address has a port outside 1 to 65535";
    }
    return std::nullopt;
}

}  // namespace engine
