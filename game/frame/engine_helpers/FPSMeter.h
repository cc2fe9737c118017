#pragma once
// Shows the frame rate: every `updateInterval` seconds of unscaled time the
// mean of the frames' rates, as "51.90 FPS [3]" (the reading and the number
// of readings below the threshold before it) or, with
// `optimizeAllocations`, as one of the texts made at creation ("52 FPS",
// the reading rounded half to even within 0..maxFPS), which allocates
// nothing per reading. The text is `failColor` below `failThreshold`, else
// `idleColor`. A frame without unscaled time has no rate and is left out.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace DravEngine::Helpers {

class FPSMeter : public engine::Component {
public:
    static constexpr int MAX_STRING_LENGTH = 20;

    engine::Ref<engine::Text> fpsText;
    engine::Color idleColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color failColor{1.0f, 0.0f, 0.0f, 1.0f};
    float failThreshold = 52.0f;
    float updateInterval = 0.05f;
    int maxFPS = 120;
    bool optimizeAllocations = false;

    float fps() const { return _fps; }
    int fails() const { return _fails; }

protected:
    // Without a text it warns "FPSMeter needs Text component!" and switches itself off.
    void Awake() override;
    void Update() override;

private:
    void Show();

    float _accum = 0.0f;
    int _frames = 0;
    int _fails = 0;
    float _fps = 0.0f;
    float _timeleft = 0.0f;
    std::string _sBuilder;
    // The text of each whole reading, 0 to maxFPS.
    std::vector<std::string> _preallocatedValues;
};

}  // namespace DravEngine::Helpers
