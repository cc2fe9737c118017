#pragma once
// Publishes OnEndOfFrame at the end of every frame, from the frame of its
// Start on, for as long as it lives (its routine ends with it).

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"

namespace DravEngine::Helpers {

class EndOfFrameChecker : public engine::Component {
protected:
    void Start() override;

private:
    engine::Routine EndOfFrameRoutine();

    engine::WaitForEndOfFrame _endOfFrameWait;
};

}  // namespace DravEngine::Helpers
