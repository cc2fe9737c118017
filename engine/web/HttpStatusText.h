#pragma once

#include <string>

namespace engine {

// The error text of a response with status 400 or above: "HTTP/1.1 404 Not
// Found"; a status without a standard reason gives "Unknown HTTP Error".
std::string HttpStatusError(long status);

}  // namespace engine
