#pragma once
// Gathers world-space labels under one screen-sized canvas: a batched
// object moves under the batcher and back under its old parent when
// unbatched. An object is batched at most once at a time; batching it again,
// or unbatching one that is not batched, changes nothing and is logged as a
// warning naming it.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace DravEngine::GUI {

class WorldCanvasBatcher : public engine::Component {
public:
    void BatchObject(engine::GameObject& sceneObject);
    void UnbatchObject(engine::GameObject& sceneObject);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Batched {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Transform> parent;  // none: it was a root
    };

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasTransform;
    std::vector<Batched> _batchedObjectParents;
};

}  // namespace DravEngine::GUI
