#include <emscripten/emscripten.h>

#include "engine/web/WebService.h"

// The browser's own view; there is none under node.
// clang-format off
EM_JS(int, vornak_browser_online, (), {
    return typeof navigator !== 'undefined' && navigator.onLine === true ? 1 : 0;
});
// clang-format on

namespace engine {

// The page cannot tell a carrier's network from a local one.
NetworkReachability DetectNetworkReachability() {
    return vornak_browser_online() != 0 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable;
}

}  // namespace engine
