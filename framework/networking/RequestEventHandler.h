#pragma once
// The callbacks of the framework's static service clients.

#include "engine/json/Node.h"

#include <functional>
#include <string>

namespace Quellix {

struct RequestEventHandler {
    // The response dictionary: a JSON object of texts, objects and lists.
    using CompleteEventHandler = std::function<void(const engine::json::Node& response)>;
    using FailedEventHandler = std::function<void(const std::string& error)>;
};

}  // namespace Quellix
