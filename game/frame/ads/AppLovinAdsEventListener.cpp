/*
 * Turns the ad bridge's text messages into parameterless events by a substring search through a
 * table of this object's own events, built at each call.
 */
#include "game/frame/ads/AppLovinAdsEventListener.h"

#include <array>
#include <utility>

namespace Vornak::Ads {

void AppLovinAdsEventListener::onAppLovinEventReceived(std::string_view ev) {
    const std::array<std::pair<std::string_view, base::Event<>*>, 4> table{{
        {"LOADEDREWARDED", &OnVideoLoaded},
        {"LOADREWARDEDFAILED", &OnVideoLoadFailed},
        {"HIDDENREWARDED", &OnVideoClosed},
        {"VIDEOBEGAN", &OnVideoStarted},
    }};
    for (const auto& [text, event] : table) {
        if (ev.find(text) == std::string_view::npos) continue;
        // A match without listeners still ends the search, so later entries are not tried.
        if (!event->Empty()) (*event)();
        return;
    }
}

}  // namespace Vornak::Ads
