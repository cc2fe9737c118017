#pragma once
// Raises or lowers the drawing order of everything that belongs to one
// object by named increments, optionally timed: the orders are their own
// values plus the sum of the increments pushed and not yet popped.
// Renderers, canvases and sorting groups move by each increment; sprite
// masks move their front and back, the front first when the shift raises
// and the back first when it lowers, so that the front stays above the back.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/Canvas.h"
#include "game/frame/collections/PriorityStack.h"

namespace DravEngine::Effects {

class LayerOrderChanger : public engine::Component {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<engine::Canvas>> canvases;
    std::vector<engine::Ref<engine::SortingGroup>> sortingGroups;
    std::vector<engine::Ref<engine::SpriteMask>> spriteMasks;

    LayerOrderChanger();
    ~LayerOrderChanger() override;

    // Adds `increment` to every order for `duration` seconds of real time
    // (infinity: until popped). An id already pushed is ignored.
    void PushIncrement(const std::string& id, int increment, float duration = std::numeric_limits<float>::infinity());
    // Takes the increment of `id` back and returns it; an id not pushed is
    // the missing-key error (base::KeyNotFoundException).
    int PopIncrement(const std::string& id);
    // Takes every increment back, newest first.
    void PopAll();

protected:
    void Awake() override;
    void OnDestroy() override;
    // Pops the increments whose time has run out.
    void Update() override;

private:
    void ShiftOrders(int by);

    std::unique_ptr<Collections::PriorityStack<int>> _incrementsPriorityStack;
    base::EventToken _pushedToken;
    base::EventToken _poppedToken;
};

}  // namespace DravEngine::Effects
