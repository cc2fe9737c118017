#pragma once
// What the preference store keeps: one typed value per text key. The three
// types are the engine's: 32-bit integers, 32-bit floats and texts.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;

// Ordered by key, so that the file comes out the same for the same store.
using PrefEntries = std::map<std::string, PrefValue, std::less<>>;

}  // namespace engine
