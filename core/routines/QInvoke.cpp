/*
 * Hands a delay of at least one tick to the global runner as a DelayedRoutine; otherwise tests the
 * condition and acts before returning.
 */
#include "core/routines/QInvoke.h"

#include <memory>
#include <utility>

#include "core/routines/DelayedRoutine.h"
#include "core/scene/ActiveScene.h"

namespace Quellix::Ostrel {

void QInvoke::AfterDelay(std::function<void()> action, TimeInterval delay, std::function<bool()> ifTrue) {
    if (delay.Ticks >= 1) {
        ActiveScene::Routines().Run(std::make_shared<DelayedRoutine>(std::move(action), delay, std::move(ifTrue)));
    } else if (!ifTrue || ifTrue()) {
        // An empty action raises here, whereas a DelayedRoutine without payload simply ends.
        action();
    }
}

}  // namespace Quellix::Ostrel
