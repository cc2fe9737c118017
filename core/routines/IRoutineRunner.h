#pragma once
// The global routine runner's face (ActiveScene::Routines): routines run
// without a key, under an engine object, under a text, or under a generated
// key of 32 lower-case hexadecimal digits; IsRunning and Halt work by key.

#include <string>

#include "core/routines/RoutineKey.h"
#include "engine/routine/IEnumerator.h"
#include "engine/routine/WaitInstruction.h"

namespace Quellix::Ostrel {

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;

    virtual bool IsRunning(const RoutineKey& key) const = 0;
    virtual bool Run(engine::EnumeratorPtr routine) = 0;
    virtual bool Run(engine::EnumeratorPtr routine, engine::Ref<engine::Object> key) = 0;
    virtual bool Run(engine::EnumeratorPtr routine, const std::string& key) = 0;
    // Fills guidKey with a new generated key.
    virtual bool RunWithGuid(engine::EnumeratorPtr routine, std::string& guidKey) = 0;
    virtual bool Halt(const RoutineKey& key) = 0;
};

}  // namespace Quellix::Ostrel
