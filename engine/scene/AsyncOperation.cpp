/*
 * Sets the done flag before raising the event, so a handler that calls Complete again returns at
 * once.
 */
#include "engine/scene/AsyncOperation.h"

namespace engine {

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    completed.Invoke(*this);
}

}  // namespace engine
