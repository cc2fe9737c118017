#include "framework/ads/MaxSdkBinding.h"

namespace Quellix::Quvads {

AdLoadState LoadStateForError(int errorCode) {
    switch (errorCode) {
        case -1009:  // no network
        case -1001:  // network timeout
        case -1000:  // network error
            return {AdReadyState::NoFill, AdNoFillCause::Internet};
        case 204:    // no fill
        case -5001:  // ad load failed
            return {AdReadyState::NoFill, AdNoFillCause::Waterfall};
        default: return {AdReadyState::NoFill, AdNoFillCause::None};
    }
}

}  // namespace Quellix::Quvads
