#pragma once
// The view side of the GUI state machine. A state published on
// OnGUIStateChanged cross-fades the switcher's animator to the animation
// state of the last matching row of `switchData` (a row matches on the
// current state or `fromAny`, and on the new state or `toAny`; the
// publisher's fromState is not read); the animation's clip switches the
// screens and ends with an event calling OnGUITransitionOver, which queues
// OnGUITransitionOver on the bus and turns the animator off two frames
// later, unless a new switch comes first. A change no row matches plays
// nothing and publishes no end (logged as a warning: screens wait for the
// end). The scenes' loaded event announces `initialState`.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/frame/events/EventArgs.h"

namespace engine {
class Animator;
class AnimationRegistry;
class LoadTimeHooks;
}  // namespace engine

namespace DravEngine::GUI {

class GUISwitcher : public engine::Component {
public:
    using GUIState = Vornak::Events::EventArgs::GUIState;

    struct GUISwitchData {
        GUIState fromState = GUIState::none;
        GUIState toState = GUIState::none;
        bool fromAny = false;
        bool toAny = false;
        std::string animationName;
    };

    GUIState initialState = GUIState::none;
    std::vector<GUISwitchData> switchData;

    GUIState GetCurrentGUIState() const { return _currGUIState; }
    // Called by the end event of each switch animation.
    void OnGUITransitionOver();

    // The switch animations' end event, "GUISwitcher.OnGUITransitionOver".
    static void RegisterAnimationEvents(engine::AnimationRegistry& registry);
    // The same at program load, into the running engine's registry.
    static void RegisterLoadHooks(engine::LoadTimeHooks& hooks);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPostScenesLoaded(engine::Component* sender, const DravEngine::Events::BaseEventArgs* e);
    void OnGUIStateChanged(engine::Component* sender, const Vornak::Events::EventArgs::GUIStateEventArgs* e);
    void Play(const std::string& animationName);
    engine::Routine SwitchOffAnimator();

    GUIState _currGUIState = GUIState::none;
    GUIState _prevGUIState = GUIState::none;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace DravEngine::GUI
