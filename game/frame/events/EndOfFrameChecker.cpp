/*
 * Runs an endless coroutine; the wait in each pass is what hands control back to the engine.
 */
#include "game/frame/events/EndOfFrameChecker.h"

#include "game/frame/events/EventAggregator.h"

namespace DravEngine::Helpers {

void EndOfFrameChecker::Start() { StartCoroutine(EndOfFrameRoutine()); }

engine::Routine EndOfFrameChecker::EndOfFrameRoutine() {
    for (;;) {
        co_await _endOfFrameWait;
        Vornak::Events::Aggregators::EventAggregator::OnEndOfFrame.Force(this);
    }
}

}  // namespace DravEngine::Helpers
