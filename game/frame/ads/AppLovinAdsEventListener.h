#pragma once
// The native ad bridge's handler, called by name with an event text: the
// first of "LOADEDREWARDED", "LOADREWARDEDFAILED", "HIDDENREWARDED" and
// "VIDEOBEGAN" (tested in that order) that the text contains raises its
// event; other texts do nothing.

#include "base/Event.h"
#include "framework/ambit/QuellixBehaviour.h"

#include <string_view>

namespace Vornak::Ads {

class AppLovinAdsEventListener : public Quellix::Ambit::QuellixBehaviour {
public:
    base::Event<> OnVideoLoaded;
    base::Event<> OnVideoLoadFailed;
    base::Event<> OnVideoClosed;
    base::Event<> OnVideoStarted;

    void onAppLovinEventReceived(std::string_view ev);
};

}  // namespace Vornak::Ads
