#pragma once
// The sound table as data (a data asset, such as "Sounds/SoundTable"), and
// the sound manager built from it: one scene object per row with its
// engine audio source, one tween per fade slot, then the manager.
//
// Clips are resource paths ("Sounds/Effects/bite"); a missing clip is
// reported once and its row plays nothing. A native row also needs its
// clip's row settings (volume, priority, loop), which its engine source
// keeps.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FieldTable.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/sound/SoundIDs.h"

namespace engine {
class Transform;
}

namespace DravEngine::Sound {

class SoundController;

struct SoundTableRow {
    SoundIDs soundID = SoundIDs::none;
    std::string clip;
    // The row's maximum volume.
    float volume = 1.0f;
    // 0 (most important) to 256.
    std::int32_t priority = 128;
    bool loop = false;
    std::string androidNativeAudioPath;
    float androidNativeAudioVolume = 1.0f;
};
VORNAK_FIELDS(SoundTableRow, soundID, clip, volume, priority, loop, androidNativeAudioPath, androidNativeAudioVolume)

// A point of the fades' easing curve: progress 0..1 to a share 0..1 of the way.
struct SoundTableCurveKey {
    float time = 0.0f;
    float value = 0.0f;
};
VORNAK_FIELDS(SoundTableCurveKey, time, value)

class SoundTable : public engine::ScriptableObject {
public:
    std::vector<SoundTableRow> soundsData;
    std::vector<SoundIDs> mainThemeIDs;
    std::vector<SoundIDs> soundPauseExceptionIDs;
    std::vector<SoundIDs> stepOnlySoundIDs;
    std::int32_t fadeSlots = 0;
    // Empty: linear.
    std::vector<SoundTableCurveKey> fadeCurve;

    // A new object "SoundController" (under `parent` when given) holding the
    // rows' sources and the manager; the manager's creation runs before this
    // returns (an error in it is logged, see SoundController).
    SoundController& Build(engine::Transform* parent = nullptr) const;
};
VORNAK_FIELDS(SoundTable, soundsData, mainThemeIDs, soundPauseExceptionIDs, stepOnlySoundIDs, fadeSlots, fadeCurve)

}  // namespace DravEngine::Sound
