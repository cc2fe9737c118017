/*
 * Keeps an operation's progress within 0 to 1 and its completion one-time.
 */
#include "engine/routine/AsyncOperation.h"

#include <algorithm>

namespace engine {

void AsyncOperation::SetProgress(float progress) {
    if (done_) return;
    // Also keeps NaN out.
    progress_ = progress >= 0.0f ? std::min(progress, 1.0f) : 0.0f;
}

void AsyncOperation::Complete() {
    if (done_) return;
    // Set before the event, so handlers already see a finished operation.
    progress_ = 1.0f;
    done_ = true;
    completed.Invoke(*this);
}

}  // namespace engine
