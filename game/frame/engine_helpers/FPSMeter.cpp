/*
 * Averages the rates of successive frames and writes the result to a text about once per interval.
 * Update gathers the sum, the frame count and the time left; Show turns them into a reading, picks
 * the color and resets all three. Awake must have run first, because it checks the text and builds
 * the ready-made texts.
 */
#include "game/frame/engine_helpers/FPSMeter.h"

#include <string>

#include "base/Format.h"
#include "base/Rounding.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace DravEngine::Helpers {

namespace {

constexpr const char* kReading = "{0:F2} FPS [{1}]";

}  // namespace

void FPSMeter::Awake() {
    if (!fpsText) {
        engine::Debug::LogWarning("FPSMeter needs Text component!", this);
        SetEnabled(false);
        return;
    }
    fpsText->SetText(base::Format(kReading, 0.0f, _fails));
    _timeleft = updateInterval;
    _sBuilder.reserve(MAX_STRING_LENGTH);
    _fps = 0.0f;
    if (optimizeAllocations) {
        _preallocatedValues.clear();
        for (int i = 0; i <= maxFPS; ++i) _preallocatedValues.push_back(std::to_string(i) + " FPS");
    }
}

void FPSMeter::Update() {
    const float frameTime = engine::Time::unscaledDeltaTime();
    // Also keeps zero out of the division below; the negated form rejects NaN too.
    if (!(frameTime > 0.0f)) return;
    _timeleft -= frameTime;
    // Sums rates, not times: frames of 0.01 s and 0.03 s add 100 and 33.33, a mean of 66.67, while
    // two frames over 0.04 s would give 50.
    _accum += 1.0f / frameTime;
    ++_frames;
    if (_timeleft <= 0.0f) Show();
}

void FPSMeter::Show() {
    // Update counts a frame before it calls this, so the divisor is at least 1.
    _fps = _accum / static_cast<float>(_frames);
    if (optimizeAllocations && !_preallocatedValues.empty()) {
        // Compared as a float first, so that no reading is out of an int's range.
        const float rounded = base::Round(_fps);
        const int index = rounded >= static_cast<float>(maxFPS) ? maxFPS
                          : rounded > 0.0f                      ? static_cast<int>(rounded)
                                                                : 0;
        fpsText->SetText(_preallocatedValues[static_cast<std::size_t>(index)]);
    } else {
        base::AppendFormat(_sBuilder, kReading, _fps, _fails);
        fpsText->SetText(_sBuilder);
    }
    // Tests the unrounded reading: 51.9 shows as "52 FPS" yet falls below a threshold of 52. The
    // count rises after the text is set, so a failing reading appears in the next one's number.
    if (_fps < failThreshold) {
        fpsText->SetColor(failColor);
        ++_fails;
    } else {
        fpsText->SetColor(idleColor);
    }
    _accum = 0.0f;
    _frames = 0;
    _timeleft = updateInterval;
    _sBuilder.clear();
}

}  // namespace DravEngine::Helpers
