#pragma once
// Events that are data assets, so that configuration can wire a raiser to
// responses. Raise calls the listeners last-registered first, walking down by
// index, so a listener that unregisters itself during the raise does not
// disturb the walk. A listener that throws stops the raise and reaches the
// raiser.

#include "base/FieldTable.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/ambit/QuellixBehaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Quellix {

class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised(engine::Object* arg) = 0;
};

class GameEvent : public engine::ScriptableObject {
public:
    // Listeners are records of enabled listener components; they unregister
    // when those are disabled, so the list holds only live ones.
    const std::vector<IGameEventListener*>& Listeners() const { return _Listeners; }
    void Raise(engine::Object* arg = nullptr);
    // None is ignored; no duplicate check.
    void Register(IGameEventListener* listener);
    // The first occurrence; none or absent: nothing.
    void Unregister(IGameEventListener* listener);

private:
    std::vector<IGameEventListener*> _Listeners;
};
VORNAK_FIELDS(GameEvent)

// One wiring of an event to its responses.
class GameEventInfo : public IGameEventListener {
public:
    using EventRaised = std::function<void(engine::Object*)>;

    std::string Name;
    engine::Ref<GameEvent> Event;
    std::vector<EventRaised> Response;
    engine::Ref<engine::GameObject> SceneObject;

    void Register();
    void Unregister();
    void OnEventRaised(engine::Object* arg) override;
};

// Registers its records while enabled.
class GameEventListener : public Ambit::QuellixBehaviour {
public:
    // Entries may be none.
    std::vector<std::unique_ptr<GameEventInfo>> GameEvents;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quellix
