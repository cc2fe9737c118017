#pragma once
// One call a serialised event makes as data: a target object, a method name
// (EventMethods), how the argument is found, the argument, and when it runs.
//
// Its JSON form, as a data asset holds it:
//   {"target": "Features/ServerTime", "methodName": "SetInterval", "mode": 4, "argument": 2.5, "state": 1}
// The target (and an Object argument) is a resource reference: the path of a
// data asset, or a template's name (AssetReference.h); anything else reads
// as none and the call is skipped when invoked. "argument" is read as the
// mode's kind (a number for Int and Float, a text for String, true or false
// for Bool, a reference for Object) and is absent for the other modes.

#include "engine/events/EventMethods.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

struct PersistentCall {
    // EventDefined passes the event's own arguments; Void none; the others the stored argument.
    enum class Mode : std::int32_t { EventDefined = 0, Void = 1, Object = 2, Int = 3, Float = 4, String = 5, Bool = 6 };
    enum class State : std::int32_t { Off = 0, RuntimeOnly = 1, EditorAndRuntime = 2 };

    Ref<Object> target;
    std::string methodName;
    Mode mode = Mode::Void;
    // The argument of the modes Object to Bool.
    EventMethods::Argument argument;
    State state = State::RuntimeOnly;
};

namespace json {

template <>
struct JsonAdapter<PersistentCall> {
    using Mode = PersistentCall::Mode;

    template <class W>
    static void Write(W& writer, const PersistentCall& call) {
        writer.BeginObject();
        writer.Key("target");
        JsonAdapter<Ref<Object>>::Write(writer, call.target);
        writer.Key("methodName");
        writer.String(call.methodName);
        writer.Key("mode");
        writer.Int(static_cast<std::int32_t>(call.mode));
        if (call.mode != Mode::EventDefined && call.mode != Mode::Void) {
            writer.Key("argument");
            WriteArgument(writer, call.argument);
        }
        writer.Key("state");
        writer.Int(static_cast<std::int32_t>(call.state));
        writer.EndObject();
    }

    // Members missing or of the wrong kind leave the call's values as they were.
    static void Read(const Node& node, PersistentCall& call) {
        if (!node.is_object()) return;
        if (const auto it = node.find("target"); it != node.end()) JsonAdapter<Ref<Object>>::Read(*it, call.target);
        if (const auto it = node.find("methodName"); it != node.end() && it->is_string()) {
            call.methodName = it->get<std::string>();
        }
        if (const auto it = node.find("mode"); it != node.end() && it->is_number_integer()) {
            const auto mode = it->get<std::int64_t>();
            if (mode >= 0 && mode <= static_cast<std::int64_t>(Mode::Bool)) call.mode = static_cast<Mode>(mode);
        }
        if (const auto it = node.find("state"); it != node.end() && it->is_number_integer()) {
            const auto state = it->get<std::int64_t>();
            if (state >= 0 && state <= static_cast<std::int64_t>(PersistentCall::State::EditorAndRuntime)) {
                call.state = static_cast<PersistentCall::State>(state);
            }
        }
        if (const auto it = node.find("argument"); it != node.end()) ReadArgument(*it, call.mode, call.argument);
    }

private:
    template <class W>
    static void WriteArgument(W& writer, const EventMethods::Argument& argument) {
        std::visit(
            [&writer](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    writer.Null();
                } else if constexpr (std::is_same_v<V, int>) {
                    writer.Int(value);
                } else if constexpr (std::is_same_v<V, float>) {
                    writer.Float(value);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    writer.String(value);
                } else if constexpr (std::is_same_v<V, bool>) {
                    writer.Bool(value);
                } else {
                    JsonAdapter<Ref<Object>>::Write(writer, value);
                }
            },
            argument);
    }

    static void ReadArgument(const Node& node, Mode mode, EventMethods::Argument& argument) {
        switch (mode) {
            case Mode::Int: return ReadAs<int>(node, argument);
            case Mode::Float: return ReadAs<float>(node, argument);
            case Mode::String: return ReadAs<std::string>(node, argument);
            case Mode::Bool: return ReadAs<bool>(node, argument);
            case Mode::Object: return ReadAs<Ref<Object>>(node, argument);
            case Mode::EventDefined:
            case Mode::Void: return;
        }
    }

    // By the engine dialect's rules for a value of that kind (ranges, rounding, references).
    template <class V>
    static void ReadAs(const Node& node, EventMethods::Argument& argument) {
        const V* held = std::get_if<V>(&argument);
        V value = held != nullptr ? *held : V{};
        detail::EngineReader().Read(node, value);
        argument = std::move(value);
    }
};

}  // namespace json
}  // namespace engine
