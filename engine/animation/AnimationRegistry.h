#pragma once
// What animator graphs may name, registered at load time (a load-time hook
// or start-up code) and looked up when a graph is bound:
//  - state behaviours by type name;
//  - animated component types by name, each with its float properties (by
//    hand, or every number and bool field of its field table, base/FieldTable.h),
//    its text properties (sprite swaps) and its operations (animation events).
//
//   registry.RegisterBehaviour<BotIdle>("BotIdle");
//   registry.RegisterFields<Fader>("Fader");                 // Fader's field table
//   registry.RegisterFloat<Image>("Image", "alpha", [](Image& i, float a) { i.SetAlpha(a); });
//   registry.RegisterOperation<Bot>("Bot", "OnStep", [](Bot& b, const AnimationEvent& e) { b.OnStep(e.intParameter);
//   });
//
// Later layers (the presentation's widgets) add their types the same way.

#include "base/FieldTable.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/object/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class AnimationRegistry {
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    using FloatSetter = std::function<void(Component&, float)>;
    using TextSetter = std::function<void(Component&, std::string_view)>;
    using Operation = std::function<void(Component&, const AnimationEvent&)>;

    struct AnimatedType {
        std::function<Component*(const GameObject&)> find;
        std::map<std::string, FloatSetter, std::less<>> floats;
        std::map<std::string, TextSetter, std::less<>> texts;
        std::map<std::string, Operation, std::less<>> operations;
    };

    template <class T>
    requires std::is_base_of_v<StateMachineBehaviour, T>
    void RegisterBehaviour(std::string name) {
        behaviours_[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    // None for a name never registered.
    std::unique_ptr<StateMachineBehaviour> MakeBehaviour(std::string_view name) const;
    bool HasBehaviour(std::string_view name) const { return behaviours_.find(name) != behaviours_.end(); }

    template <class T>
    void RegisterFloat(std::string type, std::string property, std::function<void(T&, float)> set) {
        TypeOf<T>(std::move(type)).floats[std::move(property)] = [set = std::move(set)](Component& c, float v) {
            set(static_cast<T&>(c), v);
        };
    }
    template <class T>
    void RegisterText(std::string type, std::string property, std::function<void(T&, std::string_view)> set) {
        TypeOf<T>(std::move(type)).texts[std::move(property)] =
            [set = std::move(set)](Component& c, std::string_view v) { set(static_cast<T&>(c), v); };
    }
    template <class T>
    void RegisterOperation(std::string type, std::string name, std::function<void(T&, const AnimationEvent&)> run) {
        TypeOf<T>(std::move(type)).operations[std::move(name)] =
            [run = std::move(run)](Component& c, const AnimationEvent& e) { run(static_cast<T&>(c), e); };
    }
    // Every writable number or bool member of T's field table, by its name (a bool is on above 0.5).
    template <class T>
    requires base::HasFieldTable<T>
    void RegisterFields(std::string type) {
        AnimatedType& entry = TypeOf<T>(std::move(type));
        base::FieldTableOf<T>.ForEach([&](const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            using V = typename M::Type;
            if constexpr (M::kWritable && (std::is_arithmetic_v<V>)) {
                entry.floats[std::string(member.info.name)] = [member](Component& c, float v) {
                    if constexpr (std::is_same_v<V, bool>) {
                        member.Set(static_cast<T&>(c), v > 0.5f);
                    } else {
                        member.Set(static_cast<T&>(c), static_cast<V>(v));
                    }
                };
            }
        });
    }

    // None for a type never registered.
    const AnimatedType* FindType(std::string_view name) const;
    const std::map<std::string, AnimatedType, std::less<>>& types() const { return types_; }

private:
    template <class T>
    AnimatedType& TypeOf(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "animated types are components");
        AnimatedType& entry = types_[std::move(name)];
        if (!entry.find) entry.find = [](const GameObject& o) -> Component* { return o.GetComponent<T>(); };
        return entry;
    }

    std::map<std::string, BehaviourFactory, std::less<>> behaviours_;
    std::map<std::string, AnimatedType, std::less<>> types_;
};

}  // namespace engine
