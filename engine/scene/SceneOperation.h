#pragma once
// The scene system's side of its load and unload operations: code gets them
// as AsyncOperation, which it can read and wait on but not complete.

#include "engine/routine/AsyncOperation.h"

namespace engine {

class SceneOperation final : public AsyncOperation {
public:
    using AsyncOperation::Complete;
    using AsyncOperation::SetProgress;
};

}  // namespace engine
