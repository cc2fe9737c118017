#pragma once
// A SerialVersion as a member of a record read by the engine's JSON utility
// (a configuration asset): the version's own JSON form, its text, parsed
// into its parts as it is read. A value of another form leaves the member.

#include "core/json/LeanJsonParser.h"
#include "core/time/SerialVersion.h"
#include "engine/json/JsonParser.h"
#include "engine/json/ValueKinds.h"

namespace engine::json {

template <>
struct JsonAdapter<Quellix::Ostrel::SerialVersion> {
    template <class W>
    static void Write(W& writer, const Quellix::Ostrel::SerialVersion& value) {
        writer.WriteNode(ParseNode(value.WriteJson(false)));
    }

    static void Read(const Node& node, Quellix::Ostrel::SerialVersion& value) {
        Quellix::Ostrel::SerialVersion read = value;
        if (read.ReadJson(Quellix::Ostrel::LeanJsonParser::Parse(node.dump()))) value = read;
    }
};

}  // namespace engine::json
