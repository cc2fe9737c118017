#pragma once
// The methods a serialised event's persistent calls may name: registered
// once per type, by name, when the program loads (a process-wide register,
// as the type register of the JSON package is). A call finds the method by
// its target's type (or a registered base), its name and its parameter
// types, so one name may stand for overloads:
//
//   EventMethods::Register<Door>("Open", &Door::Open);          // void()
//   EventMethods::Register<Door>("SetSpeed", &Door::SetSpeed);  // void(float)
//   EventMethods::Register<Door>("Hit", &Door::Hit);            // void(int, const std::string&)
//
// Parameters are taken by value or by const reference; up to four.

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace engine {

class EventMethods {
public:
    static constexpr std::size_t kMaxParameters = 4;

    // What a call with a fixed argument passes: nothing, or one value of these kinds.
    using Argument = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;

    // The parameter list of a method, as one type to look it up by.
    template <class... P>
    struct Parameters {};
    template <class... P>
    static std::type_index ParametersOf() {
        return std::type_index(typeid(Parameters<std::remove_cvref_t<P>...>));
    }

    // Calls the method with the values `arguments` points at: a
    // std::tuple<const P&...> of the method's parameter types.
    using Call = std::function<void(Object& target, const void* arguments)>;

    template <class T, class... P>
    requires(sizeof...(P) <= kMaxParameters) static void Register(std::string name, void (T::*method)(P...)) {
        static_assert(std::is_base_of_v<Object, T>, "persistent calls target engine objects");
        static_assert(((!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)&&...),
                      "parameters are taken by value or by const reference");
        using Values = std::tuple<const std::remove_cvref_t<P>&...>;
        Add(std::move(name), &IsA<T>, ParametersOf<P...>(), [method](Object& target, const void* arguments) {
            std::apply([&](const auto&... values) { (static_cast<T&>(target).*method)(values...); },
                       *static_cast<const Values*>(arguments));
        });
    }

    // The method of that name and parameter list for the target, or nullptr.
    static const Call* Find(const Object& target, std::string_view name, std::type_index parameters);

private:
    template <class T>
    static bool IsA(const Object& object) {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
    static void Add(std::string name, bool (*matches)(const Object&), std::type_index parameters, Call call);
};

}  // namespace engine
