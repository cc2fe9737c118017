/*
 * Makes each pool operation throw, so that a kind lacking an override fails at the first call
 * instead of silently doing nothing.
 */
#include "game/frame/pool/PoolableComponent.h"

#include "base/Exceptions.h"

namespace DravEngine::Pool {

bool PoolableComponent::IsInUse() const { throw base::NotImplementedException(); }
void PoolableComponent::Activate() { throw base::NotImplementedException(); }
void PoolableComponent::Deactivate() { throw base::NotImplementedException(); }
void PoolableComponent::ResetState() { throw base::NotImplementedException(); }

}  // namespace DravEngine::Pool
