#pragma once
// The library's one way of destroying engine objects: the engine's ordinary
// destroy (at the end of the frame, hooks then). The running game has no
// editing tool, so there is no immediate form.

namespace engine {
class Object;
}

namespace Quellix::Ostrel {

class AmbitObjects {
public:
    static void Destroy(engine::Object* obj);
};

}  // namespace Quellix::Ostrel
