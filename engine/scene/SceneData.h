#pragma once
// What the engine keeps for one scene: owned by the scene system.

#include "engine/object/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    // The scene that holds the objects kept across scene loads.
    bool keepsObjects = false;
    // The root objects, in order.
    std::vector<std::unique_ptr<GameObject>> roots;
    // Dying roots wait in the list for a destruction batch to end.
    bool sweepRoots = false;
};

}  // namespace engine
