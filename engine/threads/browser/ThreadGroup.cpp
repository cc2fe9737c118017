/*
 * Work runs to its end inside Start, which leaves Join nothing to wait for.
 */
#include "engine/threads/ThreadGroup.h"

namespace engine {

void ThreadGroup::Start(std::function<void()> work) { work(); }

void ThreadGroup::Join() {}

}  // namespace engine
