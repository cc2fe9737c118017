#pragma once
// The methods a serialised event's persistent calls may name: registered
// once per type, by name, when the program loads (a process-wide register,
// as the type register of the JSON package is). A call finds the method by
// its target's type (or a registered base) and its name.
//
//   EventMethods::Register<Door>("Open", &Door::Open);          // void()
//   EventMethods::Register<Door>("SetSpeed", &Door::SetSpeed);  // void(float)

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class EventMethods {
public:
    // What a call passes: nothing, or one value of these kinds.
    using Argument = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;
    using Call = std::function<void(Object& target, const Argument& argument)>;

    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), &IsA<T>, [method](Object& target, const Argument&) { (static_cast<T&>(target).*method)(); });
    }
    template <class T, class A>
    static void Register(std::string name, void (T::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        Add(std::move(name), &IsA<T>, [method](Object& target, const Argument& argument) {
            if (const V* value = std::get_if<V>(&argument)) (static_cast<T&>(target).*method)(*value);
        });
    }

    // The method of that name for the target, or nullptr.
    static const Call* Find(const Object& target, std::string_view name);

private:
    template <class T>
    static bool IsA(const Object& object) {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
    static void Add(std::string name, bool (*matches)(const Object&), Call call);
};

}  // namespace engine
