#pragma once
// How a transfer ended without a complete response, as every back end
// reports it, and the one text the engine writes for each kind whatever the
// back end: the error a request gives the game reads the same on the desktop
// and in the page.

#include <cstdint>
#include <string_view>

namespace engine {

enum class WebFailure : std::uint8_t {
    None,                 // a complete response arrived
    TimedOut,             // the request's time-out passed first
    CannotConnect,        // refused; in the page also an unknown host or a cross-origin refusal
    UnknownHost,          // the name did not resolve (the page cannot tell this from CannotConnect)
    Tls,                  // no trusted, matching certificate, or the handshake failed
    TooManyRedirects,     // the redirect limit (the page: the browser's own)
    UnsupportedProtocol,  // a redirect to a scheme other than http or https
    BodyTooLarge,         // the announced length is over the body limit
    HeaderTooLarge,       // a header line longer than the back end takes
    ConnectionLost,       // the connection ended before the response was whole
    Aborted,              // stopped by the sink or by the request's owner
    Unavailable,          // no network back end here (the page build under node)
    Other,
};

// "Request timeout", "Cannot connect to destination host", ...; empty for None.
std::string_view WebFailureText(WebFailure failure);

}  // namespace engine
