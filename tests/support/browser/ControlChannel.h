#pragma once
// The test page's line to the servers program that serves it (its control
// address, same origin): one JSON request, one JSON reply, awaited while the
// browser's events keep arriving. A failure (no program, an error reply)
// throws std::runtime_error.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::testing {

nlohmann::json Control(const nlohmann::json& request);

// A parameter of the test page's address ("" when it has none).
std::string PageParameter(std::string_view name);

// Binary data in the control's JSON.
std::string ToBase64(std::string_view bytes);
std::string FromBase64(std::string_view text);

}  // namespace engine::testing
