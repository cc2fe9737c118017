/*
 * Converts between the JSON package's Node trees and the generic containers, and keeps the
 * process-wide serializer settings behind one guard. GenericParseObject parses text to a Node, and
 * the Generic functions then recurse over it, filling containers from the makers in force; ToNode
 * goes the other way. FixupNestedContainers serves containers whose values are still Nodes and
 * converts them in place, taking turns with FixupValue at each level. The first two directions
 * count depth upward from 1 and raise beyond MaxDepth, while the fixups count a budget down and
 * stop with a logged error below 0.
 */
#include "core/json/JsonPackageAuthority.h"

#include <sstream>

#include "base/Guarded.h"
#include "core/diagnostics/UnanticipatedException.h"
#include "core/json/JsonMakers.h"
#include "engine/application/LoadTimeHooks.h"
#include "engine/json/DateText.h"
#include "engine/json/JsonParser.h"

namespace Quellix::Ostrel {

namespace {

using engine::json::Node;
using Settings = JsonPackageAuthority::Settings;

// The settings in force until something changes them; in this file SetPrettyPrint alters the
// formatting and nothing else.
Settings MakeSerializerSettings() {
    using namespace engine::json;
    Settings s;
    s.formatting = Formatting::None;
    s.culture = Culture::Invariant;
    s.nullValueHandling = NullValueHandling::Ignore;
    s.defaultValueHandling = DefaultValueHandling::IgnoreAndPopulate;
    s.missingMemberHandling = MissingMemberHandling::Ignore;
    s.referenceLoopHandling = ReferenceLoopHandling::Ignore;
    s.preserveReferencesHandling = PreserveReferencesHandling::None;
    s.typeNameHandling = TypeNameHandling::None;
    s.constructorHandling = ConstructorHandling::AllowNonPublicDefaultConstructor;
    s.objectCreationHandling = ObjectCreationHandling::Reuse;
    s.dateFormatHandling = DateFormatHandling::IsoDateFormat;
    s.dateTimeZoneHandling = DateTimeZoneHandling::Utc;
    s.dateParseHandling = DateParseHandling::DateTime;
    return s;
}

// The process-wide settings object and whether it is the package's default.
struct Shared {
    Settings settings = MakeSerializerSettings();
    bool installed = false;
};
// Built on the first call, so it is ready even for a caller that runs while other sources are
// still initialising their statics.
base::Guarded<Shared>& State() {
    static base::Guarded<Shared> state;
    return state;
}

bool IsPlain(const Node& node) { return node.is_null() || node.is_boolean() || node.is_number() || node.is_string(); }

[[noreturn]] void ThrowTooDeep() {
    throw base::JsonException("The reader's MaxDepth of " + std::to_string(JsonPackageAuthority::MaxDepth) +
                              " has been exceeded.");
}

std::any GenericValue(const Node& node, int32_t depth);

// Fills the given map after emptying it, or a new one when map is null. Only Genericize can pass a
// map in; nested objects come through GenericValue with nullptr, so each gets its own from the
// maker.
JsonObjectPtr GenericObject(const Node& node, JsonObjectPtr map, int32_t depth) {
    if (depth > JsonPackageAuthority::MaxDepth) ThrowTooDeep();
    const auto count = static_cast<int32_t>(node.size());
    if (map) {
        map->Clear();
        map->EnsureCapacity(count);
    } else {
        map = JsonMakers::Current().MakeObject(count);
    }
    for (const auto& [name, member] : node.items()) map->Set(name, GenericValue(member, depth + 1));
    return map;
}

JsonArrayPtr GenericArray(const Node& node, JsonArrayPtr list, int32_t depth) {
    if (depth > JsonPackageAuthority::MaxDepth) ThrowTooDeep();
    if (list) {
        list->clear();
    } else {
        list = JsonMakers::Current().MakeArray(static_cast<int32_t>(node.size()));
    }
    for (const Node& element : node) list->push_back(GenericValue(element, depth + 1));
    return list;
}

// Plain nodes return before any depth check, so only containers count as levels: in [[5]] the
// outer list is level 1, the inner one level 2, and the 5 adds none.
std::any GenericValue(const Node& node, int32_t depth) {
    if (IsPlain(node)) return JsonPackageAuthority::PlainValue(node);
    if (node.is_object()) return std::any(GenericObject(node, nullptr, depth));
    if (node.is_array()) return std::any(GenericArray(node, nullptr, depth));
    throw UnanticipatedException("JSON package node of kind " + std::string(engine::json::TokenTypeName(node)) +
                                 " cannot be converted.");
}

Node ToNodeAt(const std::any& value, int32_t depth);

Node ObjectNode(const JsonObject& map, int32_t depth) {
    Node node = Node::object();
    if (map.Count() == 0) return node;
    // Taking the enumerator needs a non-const map because it can also replace values; this walk
    // only reads.
    auto walk = const_cast<JsonObject&>(map).GetEnumerator();
    while (walk.Advance()) node[walk.Key()] = ToNodeAt(walk.Value(), depth + 1);
    return node;
}

Node ArrayNode(const JsonArray& list, int32_t depth) {
    Node node = Node::array();
    for (const std::any& element : list) node.push_back(ToNodeAt(element, depth + 1));
    return node;
}

Node ToNodeAt(const std::any& value, int32_t depth) {
    // Containers are shared, so a map can end up holding itself; this check turns such a loop into
    // a JsonException instead of endless recursion. It runs before the type tests, so plain values
    // count as a level here.
    if (depth > JsonPackageAuthority::MaxDepth) ThrowTooDeep();
    if (!value.has_value()) return nullptr;
    if (const auto* v = std::any_cast<std::string>(&value)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&value)) return *v;
    if (const auto* v = std::any_cast<double>(&value)) return *v;
    if (const auto* v = std::any_cast<bool>(&value)) return *v;
    if (const auto* v = AsJsonObject(value)) return ObjectNode(**v, depth);
    if (const auto* v = AsJsonArray(value)) return ArrayNode(**v, depth);
    if (const auto* v = std::any_cast<JsonObject>(&value)) return ObjectNode(*v, depth);
    if (const auto* v = std::any_cast<JsonArray>(&value)) return ArrayNode(*v, depth);
    if (const auto* v = std::any_cast<Node>(&value)) return *v;
    // any_cast matches the exact type and never widens, so int32_t and float need tests of their
    // own beside int64_t and double.
    if (const auto* v = std::any_cast<int32_t>(&value)) return *v;
    if (const auto* v = std::any_cast<float>(&value)) return static_cast<double>(*v);
    // JSON has no date kind, so a date leaves as ISO text in UTC; PlainValue looks for such text
    // when reading.
    if (const auto* v = std::any_cast<base::DateTime>(&value)) {
        std::string text;
        engine::json::AppendIsoDate(text, engine::json::EnsureDateTime(*v, engine::json::DateTimeZoneHandling::Utc));
        return text;
    }
    if (const auto* v = std::any_cast<const char*>(&value)) return *v == nullptr ? Node(nullptr) : Node(*v);
    if (std::any_cast<std::nullptr_t>(&value)) return nullptr;
    // A type with no branch above, such as uint32_t, is written as a string holding its type name
    // and raises nothing.
    return TypeMembers::NiceName(value.type());
}

}  // namespace

Settings JsonPackageAuthority::SerializerSettings() {
    // Hands out a copy, so a caller can go on using it while another thread changes the shared
    // settings.
    return State().Read([](const Shared& state) { return state.settings; });
}

const JsonPackageAuthority::LoadSettings& JsonPackageAuthority::LoadStrict() {
    static const LoadSettings settings{};
    return settings;
}

const JsonPackageAuthority::MergeSettings& JsonPackageAuthority::MergeReplace() {
    static const MergeSettings settings{};
    return settings;
}

const JsonPackageAuthority::MergeSettings& JsonPackageAuthority::MergeConcat() {
    static const MergeSettings settings{true, true, true};
    return settings;
}

// The install and its flag change in one guarded update, so SetPrettyPrint cannot run between them
// and miss the package's new default.
void JsonPackageAuthority::OverrideDefaultSettings() {
    State().Update([](Shared& state) {
        engine::json::JsonConvert::SetDefaultSettings(state.settings);
        state.installed = true;
    });
}

void JsonPackageAuthority::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "JsonPackageAuthority.OverrideDefaultSettings",
              &OverrideDefaultSettings);
}

// Before the install only the stored settings change, and OverrideDefaultSettings passes them on
// later. After it the package's default has to be updated as well, or the two would differ in
// formatting.
void JsonPackageAuthority::SetPrettyPrint(bool pretty) {
    const auto formatting = pretty ? engine::json::Formatting::Indented : engine::json::Formatting::None;
    State().Update([formatting](Shared& state) {
        state.settings.formatting = formatting;
        if (state.installed) {
            engine::json::JsonConvert::UpdateDefaultSettings([&](Settings& s) { s.formatting = formatting; });
        }
    });
}

bool JsonPackageAuthority::IsNullText(std::string_view text, const Settings& settings) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;  // no content is the package's own case
    // A cheap test that spares most texts a parse: "[null]" starts with "[nul" and fails here,
    // while "  null" passes. The parse below then settles whether null is the whole content.
    if (text.substr(first, 4) != "null") return false;
    const auto content = engine::json::ParseContent(text, settings.maxDepth);
    return content && content->is_null();
}

// Null content gives a map from the maker with room for one member, not nullptr; a list or a plain
// value raises JsonException.
JsonObjectPtr JsonPackageAuthority::GenericParseObject(std::string_view rawJson) {
    const auto content = engine::json::ParseContent(rawJson, SerializerSettings().maxDepth);
    if (!content || content->is_null()) return JsonMakers::Current().MakeObject(1);
    if (!content->is_object()) {
        throw base::JsonException(
            "Error reading JObject from JsonReader. Current JsonReader item is not an object: " +
            std::string(content->is_array() ? "StartArray" : engine::json::TokenTypeName(*content)) +
            ". Path '', line 1, position 1.");
    }
    return Genericize(*content);
}

JsonObjectPtr JsonPackageAuthority::Genericize(const Node& jObject, JsonObjectPtr map) {
    return GenericObject(jObject, std::move(map), 1);
}

JsonArrayPtr JsonPackageAuthority::Genericize(const Node& jArray, JsonArrayPtr list) {
    return GenericArray(jArray, std::move(list), 1);
}

// The node must be plain, as IsPlain defines it: whatever passes the null, bool and number tests
// is read as a string.
std::any JsonPackageAuthority::PlainValue(const Node& node) {
    if (node.is_null()) return {};
    if (node.is_boolean()) return std::any(node.get<bool>());
    if (node.is_number_unsigned()) {
        const auto value = node.get<uint64_t>();
        // 9223372036854775807 still fits and stays an int64_t; 9223372036854775808 becomes a
        // double, as do larger values, which may lose their last digits.
        if (value <= static_cast<uint64_t>(INT64_MAX)) return std::any(static_cast<int64_t>(value));
        return std::any(static_cast<double>(value));
    }
    if (node.is_number_integer()) return std::any(node.get<int64_t>());
    if (node.is_number()) return std::any(node.get<double>());
    const auto& text = node.get_ref<const std::string&>();
    // Text that parses as an ISO date comes back as a DateTime, not a std::string, so code that
    // casts a member to std::string must allow for both.
    if (const auto date = engine::json::ParseIsoDate(text)) {
        return std::any(engine::json::EnsureDateTime(*date, engine::json::DateTimeZoneHandling::Utc));
    }
    return std::any(text);
}

Node JsonPackageAuthority::ToNode(const std::any& value) { return ToNodeAt(value, 1); }

// Objects and lists stay Nodes inside the any; FixupNestedContainers can turn them into containers
// later.
std::any JsonPackageAuthority::Filled(const Node& node) {
    if (IsPlain(node)) return PlainValue(node);
    return std::any(node);
}

// Lenient forms (list, HashMap): an odd node kind is reported and kept as
// its text. The strict form (other dictionaries) raises for it.
std::any JsonPackageAuthority::FixupValue(std::any value, int32_t depth, bool strict) {
    const Node* node = std::any_cast<Node>(&value);
    // Values that are not Nodes pass through as they are, so Nodes held inside an already
    // converted container are not looked for.
    if (node == nullptr) return value;
    if (IsPlain(*node)) return PlainValue(*node);
    if (node->is_object()) {
        JsonObjectPtr map = JsonMakers::Current().MakeObject(static_cast<int32_t>(node->size()));
        // Members go in as raw Nodes first and the fixup below converts them. With depth 0 the map
        // is still built, but the fixup gets -1, logs an error and leaves every member a Node. It
        // also works leniently, so strict governs this value alone and not its members.
        for (const auto& [name, member] : node->items()) map->Set(name, std::any(member));
        FixupNestedContainers(*map, depth - 1);
        return std::any(std::move(map));
    }
    if (node->is_array()) {
        JsonArrayPtr list = JsonMakers::Current().MakeArray(static_cast<int32_t>(node->size()));
        for (const Node& element : *node) list->push_back(std::any(element));
        FixupNestedContainers(*list, depth - 1);
        return std::any(std::move(list));
    }
    const std::string kind(engine::json::TokenTypeName(*node));
    if (strict) throw UnanticipatedException("type=" + kind);
    Qonsole::Reached("ping Tobren? type=" + kind);
    return std::any(node->dump());
}

// The budget is the number of further levels to convert. For a list holding the Node [5] and a
// budget of 0, the inner list is built, but its 5 stays a Node; a budget of 1 converts it too.
JsonArray& JsonPackageAuthority::FixupNestedContainers(JsonArray& list, int32_t maxRecursionDepth) {
    if (maxRecursionDepth < 0) {
        Qonsole::Error("JsonAuthority.FixupNestedContainers: Max recursion depth reached.");
        return list;
    }
    for (std::any& element : list) {
        if (std::any_cast<Node>(&element) != nullptr)
            element = FixupValue(std::move(element), maxRecursionDepth, false);
    }
    return list;
}

JsonObject& JsonPackageAuthority::FixupNestedContainers(JsonObject& map, int32_t maxRecursionDepth) {
    if (maxRecursionDepth < 0) {
        Qonsole::Error("JsonAuthority.FixupNestedContainers: Max recursion depth reached.");
        return map;
    }
    if (map.Count() == 0) return map;
    auto walk = map.GetEnumerator();
    while (walk.Advance()) {
        if (std::any_cast<Node>(&walk.Value()) != nullptr) {
            // FixupValue works on a copy, so the map keeps its Node until the converted value
            // replaces it. If FixupValue raises, this entry is unchanged and the earlier ones stay
            // converted.
            walk.RemapCurrent(FixupValue(walk.Value(), maxRecursionDepth, false));
        }
    }
    return map;
}

}  // namespace Quellix::Ostrel
