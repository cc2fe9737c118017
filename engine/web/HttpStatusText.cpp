/*
 * Builds the error text for an HTTP status by looking up its reason phrase in a fixed table and
 * putting a status line together around it.
 */
#include "engine/web/HttpStatusText.h"

namespace engine {
namespace {

// The phrases are string literals, so the pointer stays valid. A null result means the status is
// not in the table, and HttpStatusError must test for it before joining the text.
const char* Reason(long status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Request Entity Too Large";
        case 414: return "Request-URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Requested Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 422: return "Unprocessable Entity";
        case 426: return "Upgrade Required";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        default: return nullptr;
    }
}

}  // namespace

std::string HttpStatusError(long status) {
    const char* reason = Reason(status);
    if (reason == nullptr) return "Unknown HTTP Error";
    // The "HTTP/1.1" is fixed text, whatever version the server answered with. A status missing
    // from the table, such as 418, has already returned above, without its number in the text.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason;
}

}  // namespace engine
