/*
 * Judges the network from the local interface list alone, sending nothing: one entry that is up,
 * not loopback and has an address is enough.
 */
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/web/WebService.h"

namespace engine {

NetworkReachability DetectNetworkReachability() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !reachable; entry = entry->ifa_next) {
        // ifa_addr is null for an interface without an address.
        reachable =
            entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0;
    }
    ::freeifaddrs(interfaces);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine
