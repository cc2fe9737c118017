#pragma once
// A TimeInterval as a member of a record read by the engine's JSON utility:
// the interval's own JSON form (a tick count, a short text such as "5f" or
// "250ms", seconds as a fraction, or {"Ticks": n, ...}), through its own
// reader and writer. A value it does not take leaves the member as it was.

#include "core/json/LeanJsonParser.h"
#include "core/time/TimeInterval.h"
#include "engine/json/JsonParser.h"
#include "engine/json/ValueKinds.h"

namespace engine::json {

template <>
struct JsonAdapter<Quellix::Ostrel::TimeInterval> {
    template <class W>
    static void Write(W& writer, const Quellix::Ostrel::TimeInterval& value) {
        writer.WriteNode(ParseNode(value.WriteJson(false)));
    }

    static void Read(const Node& node, Quellix::Ostrel::TimeInterval& value) {
        Quellix::Ostrel::TimeInterval read = value;
        if (read.ReadJson(Quellix::Ostrel::LeanJsonParser::Parse(node.dump()))) value = read;
    }
};

}  // namespace engine::json
