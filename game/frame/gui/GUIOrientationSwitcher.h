#pragma once
// Keeps the copy of a screen that fits the screen's orientation active. On
// a turn both copies are active while OnOrientationChanged(landscape now)
// runs, so its listeners reach either copy; afterwards only the fitting one
// is. Unset until its first frame, which announces nothing.

#include <optional>

#include "engine/events/SerializedEvent.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace DravEngine::GUI {

class GUIOrientationSwitcher : public engine::Component {
public:
    using OnOrientationChangedEventHandler = engine::SerializedEvent<bool>;

    engine::Ref<engine::GameObject> _landscapeObject;
    engine::Ref<engine::GameObject> _portraitObject;
    // True for landscape.
    OnOrientationChangedEventHandler OnOrientationChanged;

    bool IsLandscapeOrientation() const { return IsLandscape(); }
    static bool IsLandscape();

protected:
    void Update() override;

private:
    std::optional<bool> _isLandscape;
};

}  // namespace DravEngine::GUI
