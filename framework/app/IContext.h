#pragma once
// The framework's context: the application root, reached through
// GlobalContext. Framework code that needs frame-stepped routines starts them
// here.

#include "engine/routine/IEnumerator.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Quellix {

class PlayerSettingsData;

class IContext {
public:
    virtual ~IContext() = default;
    virtual const PlayerSettingsData* PlayerSettings() const = 0;
    virtual engine::RoutineHandle StartRoutine(engine::Routine&& routine) = 0;
    virtual void StopRoutine(const engine::RoutineHandle& handle) = 0;
    virtual void StopAllRoutines() = 0;
};

// Main thread only: set by the application root at start, cleared at quit.
class GlobalContext {
public:
    static IContext* Get();
    static void Set(IContext* context);
};

}  // namespace Quellix
