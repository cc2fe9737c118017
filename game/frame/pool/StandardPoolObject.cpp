/*
 * Ties being in use to the scene object's active state, so switching off a parent also makes the
 * object count as free.
 */
#include "game/frame/pool/StandardPoolObject.h"

#include "engine/object/GameObject.h"

namespace DravEngine::Pool {

bool StandardPoolObject::IsInUse() const { return gameObject().activeInHierarchy(); }
void StandardPoolObject::Deactivate() { gameObject().SetActive(false); }
void StandardPoolObject::Activate() { gameObject().SetActive(true); }

}  // namespace DravEngine::Pool
