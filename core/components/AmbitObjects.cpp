/*
 * Passes the object straight to the engine's destroy, with no liveness check here.
 */
#include "core/components/AmbitObjects.h"

#include "engine/object/Object.h"

namespace Quellix::Ostrel {

void AmbitObjects::Destroy(engine::Object* obj) { engine::Object::Destroy(obj); }

}  // namespace Quellix::Ostrel
