/*
 * Finds a request header by name; among repeated headers the first in the list wins.
 */
#include "tests/support/LoopbackHttpServer.h"

#include "engine/web/HeaderName.h"

namespace engine::testing {

std::string LoopbackHttpServer::Request::Header(std::string_view name) const {
    for (const auto& [header, value] : headers) {
        if (engine::SameHeaderName(header, name)) return value;
    }
    return {};
}

}  // namespace engine::testing
