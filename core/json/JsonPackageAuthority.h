#pragma once
// The core library's adapter over the JSON package (engine/json): it
// installs the program's default serializer settings at the earliest load
// stage, reads and writes through the package for the facade's PackageJson
// provider, and turns the package's nodes into the facade's own containers
// (maps and lists from the makers, plain values).
//
// The defaults: compact (indented while the facade's pretty-print flag is
// on), invariant culture, null members left out and ignored, members equal to
// their default left out and filled in, unknown members ignored, reference
// loops skipped, no references or type names, non-public constructors
// allowed, existing members filled in place, ISO 8601 dates in UTC, and ISO
// date texts read as dates where the target is untyped.

#include <any>
#include <cstdint>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Dictionary.h"
#include "base/Exceptions.h"
#include "base/FieldTable.h"
#include "core/json/JsonContainers.h"
#include "core/json/JsonStreams.h"
#include "core/log/Qonsole.h"
#include "engine/json/JsonConvert.h"
#include "engine/json/JsonSerializerSettings.h"
#include "engine/json/Node.h"

namespace engine {
class LoadTimeHooks;
}

namespace Quellix::Ostrel {

class JsonPackageAuthority {
public:
    using Settings = engine::json::JsonSerializerSettings;
    using Node = engine::json::Node;

    // Settings for loading and merging parsed trees; built with the
    // serializer settings and offered to callers (nothing here uses them).
    struct LoadSettings {
        bool ignoreComments = true;
        bool duplicateNameReplaces = true;
        bool lineInfo = false;
    };
    struct MergeSettings {
        bool namesIgnoreCase = true;  // invariant culture
        bool concatArrays = false;    // false: arrays are replaced
        bool ignoreNulls = true;
    };

    // Nesting deeper than this is refused when containers are converted.
    static constexpr int32_t MaxDepth = 256;

    // The settings that become the package's process-wide default. A copy:
    // the only change after start is the indentation, through SetPrettyPrint.
    static Settings SerializerSettings();
    static const LoadSettings& LoadStrict();
    static const MergeSettings& MergeReplace();
    static const MergeSettings& MergeConcat();

    // Installs SerializerSettings as the package's default; from then on
    // SetPrettyPrint reaches every default use of the package.
    static void OverrideDefaultSettings();
    // Adds OverrideDefaultSettings to the engine's earliest load stage.
    static void RegisterLoadHooks(engine::LoadTimeHooks& hooks);
    static void SetPrettyPrint(bool pretty);

    // ---- writing ----

    // Into cachedBuilder when given (it is cleared first), else a new one.
    template <class T>
    static std::string Serialize(const T& obj, const Settings* serializer = nullptr,
                                 std::string* cachedBuilder = nullptr);
    // Closes the writer (a file writer; others are flushed), also after an error.
    template <class T>
    static void SerializeTo(std::ostream& stream, const T& data, const Settings* serializer = nullptr);

    // ---- reading ----

    // One value read as T (std::any: any value; objects and arrays become
    // maker-built maps and lists). Lists and string-keyed maps of values
    // have their nested objects and arrays converted four levels deep.
    // Package errors (base::JsonException) reach the caller.
    template <class T = std::any>
    static std::any DeserializeStream(std::istream& stream, const Settings* serializer = nullptr);
    // Never raises: JSON errors are reported with Qonsole::NFE and give
    // false. JSON null gives true (and the default) for types that can be none.
    template <class T>
    static bool TryDeserializeStream(std::istream& stream, T& obj, const Settings* serializer = nullptr);

    // The object in rawJson as a map; an empty text or null gives an empty
    // map; any other value, or malformed text, raises base::JsonException.
    static JsonObjectPtr GenericParseObject(std::string_view rawJson);

    // An object node into a map (the given one, cleared, or a new one from
    // the maker), an array node into a list; UnanticipatedException for a
    // node kind that is neither plain, object nor array.
    static JsonObjectPtr Genericize(const Node& jObject, JsonObjectPtr map = nullptr);
    static JsonArrayPtr Genericize(const Node& jArray, JsonArrayPtr list);

    // Replaces the package nodes held in a container of values, level by
    // level, down to maxRecursionDepth. The list and HashMap forms work in
    // place; other dictionaries give a new dictionary.
    static JsonArray& FixupNestedContainers(JsonArray& list, int32_t maxRecursionDepth);
    static JsonObject& FixupNestedContainers(JsonObject& map, int32_t maxRecursionDepth);
    template <class M>
    static M FixupNestedContainers(const M& dict, int32_t maxRecursionDepth);

    // A plain-value node's value: 64-bit integers, doubles, bools, texts,
    // UTC dates for ISO date texts, none for null.
    static std::any PlainValue(const Node& node);
    // A parsed value as a node, for writing through the package.
    static Node ToNode(const std::any& value);

private:
    // Whether the text holds JSON null (or nothing).
    static bool IsNullText(std::string_view text, const Settings& settings);
    // The value of one entry of a package-filled container: plain values as
    // they are, nested objects and arrays still as nodes.
    static std::any Filled(const Node& node);
    // One value of the other-dictionary form; depth < 0 leaves nodes as they are.
    static std::any FixupValue(std::any value, int32_t depth, bool strict);

    template <class T>
    static constexpr bool kCanBeNone =
        !std::is_arithmetic_v<T> && !std::is_enum_v<T> && !std::is_same_v<T, base::DateTime> &&
        !std::is_same_v<T, base::TimeSpan> && (!base::HasFieldTable<T> || [] {
            if constexpr (base::HasFieldTable<T>) {
                return (base::FieldTableOf<T>.flags & base::RecordFlags::ReferenceType) != 0;
            } else {
                return true;
            }
        }());
};

// ---------------------------------------------------------------------------

namespace package_detail {
template <class T>
struct IsTextDictionary : std::false_type {};
template <class C, class A>
struct IsTextDictionary<std::map<std::string, std::any, C, A>> : std::true_type {};
template <class H, class E>
struct IsTextDictionary<base::Dictionary<std::string, std::any, H, E>> : std::true_type {};
}  // namespace package_detail

template <class T>
std::string JsonPackageAuthority::Serialize(const T& obj, const Settings* serializer, std::string* cachedBuilder) {
    std::string own;
    std::string& builder = cachedBuilder != nullptr ? *cachedBuilder : own;
    builder.clear();
    if (cachedBuilder == nullptr) builder.reserve(256);
    const Settings settings = serializer != nullptr ? *serializer : SerializerSettings();
    if constexpr (std::is_same_v<T, std::any> || std::is_same_v<T, JsonObjectPtr> || std::is_same_v<T, JsonArrayPtr> ||
                  std::is_same_v<T, JsonObject> || std::is_same_v<T, JsonArray>) {
        engine::json::JsonConvert::SerializeTo(builder, ToNode(std::any(obj)), settings);
    } else {
        engine::json::JsonConvert::SerializeTo(builder, obj, settings);
    }
    return cachedBuilder != nullptr ? builder : std::move(own);
}

template <class T>
void JsonPackageAuthority::SerializeTo(std::ostream& stream, const T& data, const Settings* serializer) {
    struct CloseAtEnd {
        std::ostream& stream;
        ~CloseAtEnd() { JsonStreams::CloseWriter(stream); }
    } closer{stream};
    const std::string text = Serialize(data, serializer);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

template <class T>
std::any JsonPackageAuthority::DeserializeStream(std::istream& stream, const Settings* serializer) {
    const std::string text = JsonStreams::ReadWhole(stream);
    const Settings settings = serializer != nullptr ? *serializer : SerializerSettings();
    if constexpr (std::is_same_v<T, std::any> || std::is_same_v<T, Node>) {
        const auto content = engine::json::ParseContent(text, settings.maxDepth);
        if (!content || content->is_null()) return {};
        if (content->is_object()) return std::any(Genericize(*content));
        if (content->is_array()) return std::any(Genericize(*content, JsonArrayPtr()));
        return PlainValue(*content);
    } else if constexpr (std::is_same_v<T, JsonArray> || std::is_same_v<T, JsonArrayPtr>) {
        const auto content = engine::json::ParseContent(text, settings.maxDepth);
        if (!content || content->is_null()) return {};
        if (!content->is_array()) {
            throw base::JsonException(
                "Cannot deserialize the current JSON value into type 'List<object>' because the type requires a JSON "
                "array.");
        }
        auto list = JsonArrayPtr::Make();
        list->reserve(content->size());
        for (const Node& element : *content) list->push_back(Filled(element));
        FixupNestedContainers(*list, 4);
        if constexpr (std::is_same_v<T, JsonArray>) {
            return std::any(std::move(*list));
        } else {
            return std::any(std::move(list));
        }
    } else if constexpr (std::is_same_v<T, JsonObject> || std::is_same_v<T, JsonObjectPtr> ||
                         package_detail::IsTextDictionary<T>::value) {
        const auto content = engine::json::ParseContent(text, settings.maxDepth);
        if (!content || content->is_null()) return {};
        if (!content->is_object()) {
            throw base::JsonException(
                "Cannot deserialize the current JSON value into a dictionary because the type requires a JSON object.");
        }
        if constexpr (package_detail::IsTextDictionary<T>::value) {
            T dict;
            for (const auto& [name, member] : content->items()) dict[name] = Filled(member);
            return std::any(FixupNestedContainers(dict, 4));
        } else {
            auto map = JsonObjectPtr::Make(static_cast<int32_t>(content->size()));
            for (const auto& [name, member] : content->items()) map->Set(name, Filled(member));
            FixupNestedContainers(*map, 4);
            if constexpr (std::is_same_v<T, JsonObject>) {
                return std::any(std::move(*map));
            } else {
                return std::any(std::move(map));
            }
        }
    } else {
        return std::any(engine::json::JsonConvert::DeserializeObject<T>(text, settings));
    }
}

template <class T>
bool JsonPackageAuthority::TryDeserializeStream(std::istream& stream, T& obj, const Settings* serializer) {
    try {
        const std::string text = JsonStreams::ReadWhole(stream);
        const Settings settings = serializer != nullptr ? *serializer : SerializerSettings();
        if (IsNullText(text, settings)) {
            obj = T{};
            return kCanBeNone<T>;
        }
        std::istringstream again(text);
        std::any read = DeserializeStream<T>(again, &settings);
        if (T* value = std::any_cast<T>(&read)) {
            obj = std::move(*value);
            return true;
        }
        if constexpr (std::is_same_v<T, std::any>) {
            obj = std::move(read);
            return true;
        }
    } catch (const base::JsonException&) {
        Qonsole::NFE(std::current_exception());
    } catch (...) {
        // Not a JSON error: swallowed without a report.
    }
    obj = T{};
    return false;
}

template <class M>
M JsonPackageAuthority::FixupNestedContainers(const M& dict, int32_t maxRecursionDepth) {
    if constexpr (std::is_same_v<M, JsonObject>) {
        M copy = dict;
        FixupNestedContainers(copy, maxRecursionDepth);
        return copy;
    } else {
        if (maxRecursionDepth < 0) {
            Qonsole::Error("JsonAuthority.FixupNestedContainers: Max recursion depth reached.");
            return dict;
        }
        M result;
        for (const auto& [key, value] : dict) result[key] = FixupValue(value, maxRecursionDepth, true);
        return result;
    }
}

}  // namespace Quellix::Ostrel
