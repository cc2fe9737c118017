#pragma once
// The core library's own JSON reader and writer, the JSON facade's default
// provider. Reading gives generic values (JsonContainers.h) and converts them
// into typed objects by field name (LeanJsonConvert.h); writing turns maps,
// lists, texts, numbers, bools, date-times, enumerations and records into
// compact or indented text (LeanJsonSerializer.h).
//
//   std::any parsed = LeanJson::Deserialize(R"({"a":1})");
//   std::string text = LeanJson::Serialize(record, /*pretty=*/false);
//   Reward reward;
//   bool ok = LeanJson::TryDeserializeStream(stream, reward);

#include <any>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/json/LeanJsonConvert.h"
#include "core/json/LeanJsonParser.h"
#include "core/json/LeanJsonSerializer.h"

namespace Quellix::Ostrel {

class LeanJson {
public:
    using RecursiveParser = LeanJsonParser;
    using RecursiveSerializer = LeanJsonSerializer;

    // None for an absent or empty text; otherwise one parsed value.
    static std::any Deserialize(std::string_view json) { return LeanJsonParser::Parse(json); }

    // The parsed value converted into T: the value itself when it already is
    // a T; a new T filled by field name from a map (left default otherwise).
    template <class T>
    static std::any DeserializeStream(std::istream& stream) {
        return LeanJsonConvert::FromParsed<T>(LeanJsonParser::Parse(stream));
    }
    static std::any DeserializeStream(std::istream& stream) { return LeanJsonParser::Parse(stream); }

    template <class T>
    static bool TryDeserializeStream(std::istream& stream, T& obj) {
        return LeanJsonConvert::TryFromParsed(LeanJsonParser::Parse(stream), obj);
    }

    template <class T>
    static bool ReflectFields(const std::any& data, T& target) {
        return LeanJsonConvert::ReflectFields(data, target);
    }
    template <class T>
    static T ConvertValue(const std::any& value) {
        return LeanJsonConvert::ConvertValue<T>(value);
    }

    template <class T>
    static std::string Serialize(const T& obj, bool pretty) {
        return LeanJsonSerializer::MakeString(obj, pretty, 2);
    }
    template <class T>
    static void SerializeTo(std::ostream& stream, const T& obj, bool pretty) {
        LeanJsonSerializer::WriteTo(stream, obj, pretty, 2);
    }
};

}  // namespace Quellix::Ostrel
