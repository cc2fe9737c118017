/*
 * Moves objects under this component's transform and back, remembering each one's former parent in
 * a list. BatchObject adds an entry, UnbatchObject uses and removes it, and Update keeps the
 * canvas the size of the screen.
 */
#include "game/frame/gui/WorldCanvasBatcher.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/application/Screen.h"
#include "engine/log/Debug.h"

namespace DravEngine::GUI {

void WorldCanvasBatcher::Awake() {
    _canvas = GetComponent<engine::Canvas>();
    if (_canvas) _canvasTransform = engine::Ref<engine::RectTransform>(&_canvas->rectTransform());
    // Starts with no entries, so objects already placed under this transform do not count as
    // batched.
    _batchedObjectParents.clear();
}

void WorldCanvasBatcher::Update() {
    const engine::Vector2 size(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
    // The size is written only when it differs, so frames without a screen change leave the
    // transform untouched.
    if (_canvasTransform->sizeDelta() != size) _canvasTransform->SetSizeDelta(size);
}

void WorldCanvasBatcher::BatchObject(engine::GameObject& sceneObject) {
    // Objects destroyed while batched are forgotten.
    std::erase_if(_batchedObjectParents, [](const Batched& b) { return !b.object; });
    const engine::Ref<engine::GameObject> object(sceneObject);
    const bool batched = std::any_of(_batchedObjectParents.begin(), _batchedObjectParents.end(),
                                     [&object](const Batched& b) { return b.object == object; });
    // A second entry would record the batcher itself as the old parent, and the real one would be
    // lost.
    if (batched) {
        engine::Debug::LogWarning(base::Format("WorldCanvasBatcher: '{0}' is batched already", sceneObject.name()),
                                  this);
        return;
    }
    // The parent must be read before SetParent replaces it.
    _batchedObjectParents.push_back({object, engine::Ref<engine::Transform>(sceneObject.transform().parent())});
    sceneObject.transform().SetParent(&transform());
}

void WorldCanvasBatcher::UnbatchObject(engine::GameObject& sceneObject) {
    const engine::Ref<engine::GameObject> object(sceneObject);
    const auto found = std::find_if(_batchedObjectParents.begin(), _batchedObjectParents.end(),
                                    [&object](const Batched& b) { return b.object == object; });
    if (found == _batchedObjectParents.end()) {
        engine::Debug::LogWarning(base::Format("WorldCanvasBatcher: '{0}' is not batched", sceneObject.name()), this);
        return;
    }
    sceneObject.transform().SetParent(found->parent.get());
    // Erased last, because this invalidates `found`, whose parent is needed above.
    _batchedObjectParents.erase(found);
}

}  // namespace DravEngine::GUI
