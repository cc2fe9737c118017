#pragma once
// Configuration texts of the resource folder, and the errors that name them:
// a missing text raises base::FileNotFoundException, a malformed one a
// base::JsonException whose message starts with the resource's path.

#include <functional>
#include <string>
#include <string_view>

namespace Vornak::Config {

std::string LoadConfigText(std::string_view resourcePath);

// Runs `parse`; its JSON error comes out naming the resource, with the inner error kept.
void ParseConfigText(std::string_view resourcePath, const std::function<void()>& parse);

}  // namespace Vornak::Config
