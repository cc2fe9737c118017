/*
 * Carries one JSON request at a time from the test page to the servers program and blocks the
 * caller, not the browser, until the reply is there. The script side keeps the reply text in one
 * slot on Module; Control sizes a buffer from the returned length, copies the text out and empties
 * the slot, so each post must be taken before the next one starts. Page parameters are read with
 * the same length-then-copy steps.
 */
#include "tests/support/browser/ControlChannel.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

#include "base/Base64.h"
#include "tests/support/LoopbackServers.h"

// The reply waits in the page's script until it is copied out; -1: the request failed.
// clang-format off
EM_ASYNC_JS(int, vornak_control_post, (const char* body), {
    try {
        const reply = await fetch('/_control', {method: 'POST', body: UTF8ToString(body)});
        Module['vornakControlReply'] = await reply.text();
        // The length is in UTF-8 bytes, not script characters, because the C++ side allocates its
        // buffer from it.
        return reply.ok ? lengthBytesUTF8(Module['vornakControlReply']) : -1;
    } catch (e) {
        // The reason stays in the reply slot, so Control can put it in its exception.
        Module['vornakControlReply'] = String(e);
        return -1;
    }
});
// clang-format on

// clang-format off
EM_JS(int, vornak_control_reply_length, (), { return lengthBytesUTF8(Module['vornakControlReply'] || ""); });
// clang-format on

// clang-format off
EM_JS(void, vornak_control_take, (char* buffer, int size), {
    stringToUTF8(Module['vornakControlReply'] || "", buffer, size);
    Module['vornakControlReply'] = null;
});
// clang-format on

// clang-format off
EM_JS(int, vornak_page_parameter_length, (const char* name), {
    if (typeof window === 'undefined') return -1;
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return value === null ? -1 : lengthBytesUTF8(value);
});
// clang-format on

// clang-format off
EM_JS(void, vornak_page_parameter, (const char* name, char* buffer, int size), {
    stringToUTF8(new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "", buffer, size);
});
// clang-format on

namespace engine::testing {

nlohmann::json Control(const nlohmann::json& request) {
    const std::string body = request.dump();
    const int length = vornak_control_post(body.c_str());
    // After a failure the length is -1, so the size of the error text is asked for separately.
    const int size = length >= 0 ? length : vornak_control_reply_length();
    // One byte more than the text, for the terminator stringToUTF8 writes; the resize below drops
    // it again.
    std::string reply(static_cast<std::size_t>(size) + 1, '\0');
    vornak_control_take(reply.data(), static_cast<int>(reply.size()));
    reply.resize(static_cast<std::size_t>(size));
    if (length < 0) throw std::runtime_error("the servers program failed: " + reply + " (for " + body + ")");
    return nlohmann::json::parse(reply);
}

std::string PageParameter(std::string_view name) {
    const std::string key(name);
    const int length = vornak_page_parameter_length(key.c_str());
    // Negative when the parameter is absent or there is no window, as under node.
    if (length < 0) return {};
    std::string value(static_cast<std::size_t>(length) + 1, '\0');
    vornak_page_parameter(key.c_str(), value.data(), static_cast<int>(value.size()));
    value.resize(static_cast<std::size_t>(length));
    return value;
}

std::string ToBase64(std::string_view bytes) { return base::Base64::Encode(bytes); }

std::string FromBase64(std::string_view text) { return base::Base64::DecodeToString(text); }

bool LoopbackServersReachable() { return PageParameter("servers") == "1"; }

}  // namespace engine::testing
