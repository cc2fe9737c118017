#pragma once
// The running game's side of the editing tool's preload list: nothing is
// preloaded through it, and setting has no effect.

namespace engine {
class Object;
}

namespace Quellix::Ostrel {

class EditorBridge {
public:
    static bool IsPreloadedAsset(const engine::Object* /*asset*/) { return false; }
    static bool TrySetPreloadedAsset(const engine::Object* /*asset*/, bool /*set*/) { return true; }
};

}  // namespace Quellix::Ostrel
