#pragma once
// A pooled object that is in use while its scene object is active in the
// hierarchy.

#include "engine/object/Component.h"
#include "game/frame/pool/IPoolable.h"

namespace DravEngine::Pool {

class StandardPoolObject : public engine::Component, public IPoolable {
public:
    bool IsInUse() const override;
    void Deactivate() override;
    void Activate();
};

}  // namespace DravEngine::Pool
