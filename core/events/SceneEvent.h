#pragma once
// The switchable event of an engine scene; disabled when made.

#include "core/events/ThingEvent.h"
#include "engine/scene/Scene.h"

namespace Quellix::Ostrel {

class SceneEvent : public ThingEvent<engine::Scene> {
public:
    SceneEvent() : ThingEvent<engine::Scene>(false) {}
};

}  // namespace Quellix::Ostrel
