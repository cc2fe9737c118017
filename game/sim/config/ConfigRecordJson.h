#pragma once
// The configuration records of the simulation (ability settings, projectile
// data) are read by the JSON package with its default settings, as any
// record; a read that fails names the record in front of the package's
// error, so that a bad modifier set says where it sits:
//
//   struct RoarAbilityData { ... };
//   VORNAK_CONFIG_RECORD(RoarAbilityData, victimsFearModifier, victimsFearTime, ...)
//
// "RoarAbilityData: Unknown stat 'fear' in a modifier set."
// Writing gives every field under its name, with the package's default settings.

#include <exception>
#include <string>

#include "base/Exceptions.h"
#include "base/FieldTable.h"
#include "engine/json/JsonConvert.h"

// The record's field table (public fields, named as declared) and its mark.
#define VORNAK_CONFIG_RECORD(Type, ...) \
    VORNAK_FIELDS(Type, __VA_ARGS__)    \
    [[maybe_unused]] inline constexpr bool VornakConfigRecord(::base::TypeTag<Type>) { return true; }

namespace Vornak::Game::SinglePlayer {

template <class T>
concept ConfigRecord = base::HasFieldTable<T> && requires {
    VornakConfigRecord(base::TypeTag<T>{});
};

}  // namespace Vornak::Game::SinglePlayer

namespace engine::json {

template <class T>
requires Vornak::Game::SinglePlayer::ConfigRecord<T>
struct JsonAdapter<T> {
    template <class W>
    static void Write(W& writer, const T& record) {
        const JsonSerializerSettings settings = JsonConvert::DefaultSettings();
        detail::PackageWriter<W> package(writer, settings);
        writer.BeginObject();
        base::FieldTableOf<T>.ForEach([&](const auto& member) {
            writer.Key(member.info.jsonName);
            package.Write(member.Get(record));
        });
        writer.EndObject();
    }

    // Null gives the record's defaults; members the text lacks keep theirs.
    static void Read(const Node& node, T& record) {
        try {
            if (node.is_null()) {
                record = T{};
                return;
            }
            const JsonSerializerSettings settings = JsonConvert::DefaultSettings();
            detail::PackageReader reader(settings);
            if (!node.is_object()) detail::ThrowShape(node, TypeNameOf<T>(), detail::Wanted::Object, reader.Path());
            reader.Populate(node, record);
        } catch (const base::JsonException& e) {
            throw base::JsonException(std::string(base::FieldTableOf<T>.ShortName()) + ": " + e.Message(), {}, 0, 0,
                                      std::current_exception());
        }
    }
};

}  // namespace engine::json
