#pragma once
// The flights reply: lines of typed value groups, made into the response
// dictionary (a JSON object of texts, objects and lists), read in the
// constructor. Lines (empty ones dropped):
//  - a data line holds "dataType" and "dataValue":
//      dataType=<group>;;;dataValue=ConfigKey=<name>;ConfigValue=<value>;;;<unused>
//    The group is an object keyed by the pairs "ConfigKey"/"ConfigValue"
//    (or "key"/"value"), else a list with one object of the line's pairs
//    per line. Pairs valued "-" are dropped; a line that does not fit its
//    group's kind, or lacks its keys, adds nothing;
//  - else a line holding "flight" gives "FlightVersion", else one holding
//    "lastUpdateHash" gives "LastUpdateHash": the text after the first "="
//    up to the next "=" (before any ";;;"); the first such line counts.
// Other lines are ignored. The body is read as UTF-8 (malformed bytes replaced).

#include "engine/json/Node.h"
#include "framework/networking/ServerResponseParser.h"

#include <string>
#include <string_view>

namespace Quellix::Flights {

class FlightsServerResponseParser : public ServerResponseParser<engine::json::Node> {
public:
    static constexpr std::string_view IGNORE_STRING = "-";

    explicit FlightsServerResponseParser(std::string data);
    engine::json::Node GetResponse() const override { return _Response; }

private:
    engine::json::Node _Response;
};

}  // namespace Quellix::Flights
