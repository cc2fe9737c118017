#pragma once
// The JSON package's object serializer: records (through their field
// tables), plain values, texts, enumerations, optional values, owned and
// shared references, lists, fixed arrays, string-, integer- and
// enumeration-keyed maps and raw nodes, to and from JSON text or the node
// tree.
//
//   std::string text = JsonConvert::SerializeObject(reward);            // process-wide defaults
//   auto quest = JsonConvert::DeserializeObject<QuestData>(text, settings);
//   JsonConvert::PopulateObject(text, existing);
//
// Calls without settings use the process-wide default settings, which start
// as the package's factory defaults (JsonSerializerSettings{}) and which the
// core library replaces at program load. Errors (malformed text, values that
// do not fit, unknown members where refused) raise base::JsonException.

#include "engine/json/JsonParser.h"
#include "engine/json/JsonSerializerSettings.h"
#include "engine/json/JsonTextWriter.h"
#include "engine/json/Node.h"
#include "engine/json/NodeWriter.h"
#include "engine/json/PackageReader.h"
#include "engine/json/PackageWriter.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::json {

class JsonConvert {
public:
    // ---- process-wide defaults (guarded; each call takes a snapshot) ----
    static JsonSerializerSettings DefaultSettings();
    static void SetDefaultSettings(const JsonSerializerSettings& settings);
    // Changes the defaults in place, as one step.
    static void UpdateDefaultSettings(const std::function<void(JsonSerializerSettings&)>& change);
    // Back to the package's factory defaults.
    static void ResetDefaultSettings();

    // ---- writing ----
    template <class T>
    static std::string SerializeObject(const T& value) {
        return SerializeObject(value, DefaultSettings());
    }
    // The defaults with another formatting.
    template <class T>
    static std::string SerializeObject(const T& value, Formatting formatting) {
        auto settings = DefaultSettings();
        settings.formatting = formatting;
        return SerializeObject(value, settings);
    }
    template <class T>
    static std::string SerializeObject(const T& value, const JsonSerializerSettings& settings) {
        std::string text;
        SerializeTo(text, value, settings);
        return text;
    }
    // Appends the text to `out` (a caller's reused buffer).
    template <class T>
    static void SerializeTo(std::string& out, const T& value, const JsonSerializerSettings& settings) {
        JsonTextWriter writer(out, settings.formatting == Formatting::Indented ? 2 : 0, settings.maxDepth,
                              settings.floatFormatHandling);
        detail::PackageWriter<JsonTextWriter>(writer, settings).Write(value);
    }

    // The value as a node tree (singles are held as doubles there).
    template <class T>
    static Node ToNode(const T& value) {
        return ToNode(value, DefaultSettings());
    }
    template <class T>
    static Node ToNode(const T& value, const JsonSerializerSettings& settings) {
        Node root;
        NodeWriter writer(root, settings.maxDepth);
        detail::PackageWriter<NodeWriter>(writer, settings).Write(value);
        return root;
    }

    // ---- reading ----
    static Node Parse(std::string_view text) { return ParseNode(text, DefaultSettings().maxDepth); }
    // An object node: a null node for text with no value or the literal
    // null, the package's error for any other value.
    static Node ParseObject(std::string_view text, const JsonSerializerSettings& settings);

    template <class T>
    static T DeserializeObject(std::string_view text) {
        return DeserializeObject<T>(text, DefaultSettings());
    }
    // Text with no value gives the default of a type that can be null in the
    // original (records, texts, collections, optional values, references,
    // nodes) and an error for the others.
    template <class T>
    static T DeserializeObject(std::string_view text, const JsonSerializerSettings& settings) {
        auto content = ParseContent(text, settings.maxDepth);
        if (!content) {
            if constexpr (CanBeEmpty<T>) {
                return base::FieldAccess::Construct<T>();
            } else {
                throw base::JsonException("No JSON content found and type '" + TypeNameOf<T>() + "' is not nullable.");
            }
        }
        if constexpr (NodeValue<T>) {
            return std::move(*content);
        } else {
            return FromNode<T>(*content, settings);
        }
    }

    template <class T>
    static T FromNode(const Node& node) {
        return FromNode<T>(node, DefaultSettings());
    }
    template <class T>
    static T FromNode(const Node& node, const JsonSerializerSettings& settings) {
        detail::PackageReader reader(settings);
        T value = node.is_object() ? reader.New<T>() : base::FieldAccess::Construct<T>();
        reader.Read(node, value);
        return value;
    }

    // Fills an existing record from an object, or appends to a list or map.
    template <class T>
    static void PopulateObject(std::string_view text, T& target) {
        PopulateObject(text, target, DefaultSettings());
    }
    template <class T>
    static void PopulateObject(std::string_view text, T& target, const JsonSerializerSettings& settings) {
        if (auto content = ParseContent(text, settings.maxDepth)) PopulateFromNode(*content, target, settings);
    }
    template <class T>
    static void PopulateFromNode(const Node& node, T& target) {
        PopulateFromNode(node, target, DefaultSettings());
    }
    template <class T>
    static void PopulateFromNode(const Node& node, T& target, const JsonSerializerSettings& settings) {
        detail::PackageReader reader(settings);
        if constexpr (Record<T>) {
            if (node.is_object()) return reader.Populate(node, target);
        } else if constexpr (List<T> || Map<T>) {
            if (node.is_array() == List<T> && (node.is_array() || node.is_object())) return reader.Read(node, target);
        }
        throw base::JsonException("Unexpected initial token '" + std::string(StartTokenName(node)) +
                                  "' when populating object. Expected JSON object or array.");
    }

private:
    template <class T>
    static constexpr bool CanBeEmpty = std::is_same_v<T, std::string> || NodeValue<T> || Record<T> || Optional<T> ||
                                       Pointer<T> || List<T> || FixedArray<T> || Map<T>;
};

}  // namespace engine::json
