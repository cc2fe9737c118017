#pragma once
// A search across every loaded scene, for the controllers that find their
// sound manager, input manager or camera once.

#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace DravEngine::Helpers {

class ScenesHelper {
public:
    // The first T on an active object: scenes in load order, within a scene
    // its roots in order, each root first and then its descendants depth
    // first. Objects kept across loads are not searched. None when no
    // loaded scene has one.
    template <class T>
    static T* FindObjectOfTypeInAllScenes() {
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            for (const engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
                if (T* found = root->GetComponentInChildren<T>()) return found;
            }
        }
        return nullptr;
    }
};

}  // namespace DravEngine::Helpers
