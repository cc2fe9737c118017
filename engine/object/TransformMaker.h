#pragma once
// What makes the transform of a new object: Transform, or a type derived
// from it (the UI's RectTransform), chosen when the object is made.

#include <memory>
#include <type_traits>

namespace engine {

class Transform;

using TransformMaker = std::unique_ptr<Transform> (*)();

template <class T>
std::unique_ptr<Transform> MakeTransform() {
    static_assert(std::is_base_of_v<Transform, T>, "a transform type derives from Transform");
    return std::make_unique<T>();
}

}  // namespace engine
