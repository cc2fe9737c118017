/*
 * Appends one journal line per call; a frame-rate check made before Initialize is still written,
 * with "initialized" false.
 */
#include "platform/analytics/GameAnalyticsSdk.h"

namespace platform {

void GameAnalyticsSdk::Initialize() {
    initialized_ = true;
    journal_.Write("Initialize");
}

void GameAnalyticsSdk::CheckStartingFrameRate(float framesPerSecond) {
    journal_.Write("CheckStartingFrameRate", {{"framesPerSecond", framesPerSecond}, {"initialized", initialized_}});
}

}  // namespace platform
