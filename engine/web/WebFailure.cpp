/*
 * Maps each kind of transfer failure to a fixed text; the views refer to string literals and stay
 * valid for the whole run.
 */
#include "engine/web/WebFailure.h"

namespace engine {

std::string_view WebFailureText(WebFailure failure) {
    switch (failure) {
        case WebFailure::None: return {};
        case WebFailure::TimedOut: return "Request timeout";
        case WebFailure::CannotConnect: return "Cannot connect to destination host";
        case WebFailure::UnknownHost: return "Cannot resolve destination host";
        case WebFailure::Tls: return "Unable to complete SSL connection";
        case WebFailure::TooManyRedirects: return "Redirect limit exceeded";
        case WebFailure::UnsupportedProtocol: return "Unsupported protocol";
        case WebFailure::BodyTooLarge: return "The response body is over the limit";
        case WebFailure::HeaderTooLarge: return "The response headers are over the limit";
        case WebFailure::ConnectionLost: return "Connection lost";
        case WebFailure::Aborted: return "Request aborted";
        case WebFailure::Unavailable: return "Web requests are not available without a browser";
        // Leaves the switch for the general text below, which also answers a value outside the
        // enumerators. Without a default label, a compiler can warn when a new kind has no case
        // here.
        case WebFailure::Other: break;
    }
    return "Unknown network error";
}

}  // namespace engine
