#pragma once
// Base of a creature's components that are not scene components. Each is
// created (not initialised), initialised (its hooks bound to the owner),
// torn down, and may be initialised again. Initialising twice or tearing
// down what is not initialised is an error that changes nothing.

#include "game/sim/components/IComponentOwner.h"

namespace Vornak::Game::SinglePlayer {

class ComponentBase {
public:
    explicit ComponentBase(IComponentOwner& owner) : _owner(owner) {}
    virtual ~ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    IComponentOwner& Owner() const { return _owner; }
    bool IsInitialized() const { return _isInitialized; }

    // base::InvalidOperationException "Component cannot be initialized twice" when initialised.
    void Initialize();
    // base::InvalidOperationException "Component cannot be destroyed twice" when not initialised.
    void Destroy();

protected:
    virtual void OnInitialize() = 0;
    virtual void OnDestroy() = 0;

private:
    IComponentOwner& _owner;
    bool _isInitialized = false;
};

}  // namespace Vornak::Game::SinglePlayer
