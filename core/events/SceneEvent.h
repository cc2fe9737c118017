#pragma once
// The switchable event of an engine scene; disabled when made.

#include "base/FieldTable.h"
#include "core/events/ThingEvent.h"
#include "engine/scene/Scene.h"

namespace Quellix::Ostrel {

class SceneEvent : public ThingEvent<engine::Scene> {
public:
    SceneEvent() : ThingEvent<engine::Scene>(false) {}
};

VORNAK_FIELDS_DERIVED(SceneEvent, ThingEvent<engine::Scene>)

}  // namespace Quellix::Ostrel
