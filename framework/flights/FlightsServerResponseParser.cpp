/*
 * Turns the reply text into one JSON object in a single pass over its lines, while the constructor
 * runs. Parse decides what each line is, ReadDataLine merges a data line into the group it names,
 * and PairOf and ValueOf cut out the texts. A line of the wrong shape is skipped, so one bad line
 * does not cost the rest of the reply.
 */
#include "framework/flights/FlightsServerResponseParser.h"

#include "framework/ambit/TextSplit.h"

#include <optional>
#include <utility>

namespace Quellix::Flights {
namespace {

using Ambit::SplitOptions;
using Ambit::SplitText;
using engine::json::Node;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// "a=b" with both sides non-empty.
std::optional<std::pair<std::string_view, std::string_view>> PairOf(std::string_view text) {
    // "a=b=c" splits into three parts and is refused, so a value cannot itself hold "=".
    const auto parts = SplitText(text, "=");
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return std::nullopt;
    return std::pair{parts[0], parts[1]};
}

// The text after the first "=" up to the next one, of the part before any ";;;".
std::string ValueOf(std::string_view line) {
    // A failed find gives npos, and substr then takes all that is left, so a line without ";;;" or
    // a second "=" needs no case of its own. "flight=12=x;;;y" gives "12".
    const std::string_view head = line.substr(0, line.find(";;;"));
    const std::size_t equals = head.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view rest = head.substr(equals + 1);
    return std::string(rest.substr(0, rest.find('=')));
}

enum class GroupKind { ConfigKey, Key, List };

void ReadDataLine(std::string_view line, Node& response) {
    const auto pieces = SplitText(line, ";;;", SplitOptions::RemoveEmptyEntries);
    // The third piece is never read but must be there: "dataType=a;;;dataValue=b=c" has two pieces
    // and adds nothing.
    if (pieces.size() != 3) return;
    const auto named = PairOf(pieces[0]);
    const std::string name = named ? std::string(named->second) : std::string();
    const std::string_view values = pieces[1];

    // The words are looked for in the raw text, before pairs valued "-" are dropped, so such a
    // pair still decides the kind.
    const GroupKind kind = Contains(values, "ConfigKey") && Contains(values, "ConfigValue") ? GroupKind::ConfigKey
                           : Contains(values, "key") && Contains(values, "value")           ? GroupKind::Key
                                                                                            : GroupKind::List;
    Node pairs = Node::object();
    constexpr std::string_view kValuesMark = "dataValue=";
    // The mark is cut out because "dataValue=ConfigKey=speed" would split into three parts and
    // PairOf would refuse it; without the mark it is a plain pair.
    if (const std::size_t mark = values.find(kValuesMark); mark != std::string_view::npos) {
        const std::string rest =
            std::string(values.substr(0, mark)) + std::string(values.substr(mark + kValuesMark.size()));
        for (const std::string_view piece : SplitText(rest, ";", SplitOptions::RemoveEmptyEntries)) {
            const auto pair = PairOf(piece);
            if (pair && pair->second != FlightsServerResponseParser::IGNORE_STRING) {
                pairs[std::string(pair->first)] = std::string(pair->second);
            }
        }
    }

    // The group is made even when the line leaves no pairs, so it then shows as empty. The first
    // line of a name fixes its kind for the later ones.
    if (!response.contains(name)) response[name] = kind == GroupKind::List ? Node::array() : Node::object();
    if (pairs.empty()) return;
    Node& group = response[name];
    if (kind == GroupKind::List) {
        if (group.is_array()) group.push_back(std::move(pairs));
        return;
    }
    const char* const key = kind == GroupKind::ConfigKey ? "ConfigKey" : "key";
    const char* const value = kind == GroupKind::ConfigKey ? "ConfigValue" : "value";
    if (!group.is_object() || !pairs.contains(key) || !pairs.contains(value)) return;
    // "dataType=Ads;;;dataValue=ConfigKey=speed;ConfigValue=3;;;x" sets "speed" to the text "3" in
    // "Ads". A repeated key takes the later value.
    group[pairs[key].get<std::string>()] = pairs[value];
}

Node Parse(std::string_view text) {
    Node response = Node::object();
    for (const std::string_view line : SplitText(text, "\n", SplitOptions::RemoveEmptyEntries)) {
        // Tested first, so a data line that mentions "flight" is not taken for the version.
        if (Contains(line, "dataType") && Contains(line, "dataValue")) {
            ReadDataLine(line, response);
            continue;
        }
        const char* const entry = Contains(line, "flight")           ? "FlightVersion"
                                  : Contains(line, "lastUpdateHash") ? "LastUpdateHash"
                                                                     : nullptr;
        if (entry != nullptr && !response.contains(entry)) response[entry] = ValueOf(line);
    }
    return response;
}

}  // namespace

// The base is constructed before _Response, so Text() already holds the data when Parse reads it.
FlightsServerResponseParser::FlightsServerResponseParser(std::string data)
    : ServerResponseParser(std::move(data)), _Response(Parse(Text())) {}

}  // namespace Quellix::Flights
