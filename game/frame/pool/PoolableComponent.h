#pragma once
// The base of the pooled world objects: each kind says what in use,
// activating, deactivating and resetting mean for it. The base's own forms
// raise the not-implemented error.

#include "engine/object/Component.h"
#include "game/frame/pool/IPoolable.h"

namespace DravEngine::Pool {

class PoolableComponent : public engine::Component, public IPoolable {
public:
    // Set when the object is made for a pool: it deactivates itself rather
    // than being destroyed.
    bool IsPooled() const { return _isPooled; }
    void SetIsPooled(bool pooled) { _isPooled = pooled; }

    bool IsInUse() const override;
    virtual void Activate();
    void Deactivate() override;
    virtual void ResetState();

private:
    bool _isPooled = false;
};

}  // namespace DravEngine::Pool
