#pragma once
// The engine's own JSON utility, a plainer dialect than the JSON package:
//  - a record's public fields and its non-public fields with the serialize
//    mark, in declaration order; never properties, never [NonSerialized];
//  - members of types the engine cannot serialize are skipped: maps, raw
//    nodes, lists of lists, dates;
//  - no null: an empty optional value or reference is written as a new
//    record (or value), and reading creates what is missing;
//  - enumerations as their integers, numbers as the package writes them;
//  - compact, or pretty with four spaces per level ("name": value);
//  - records nested deeper than ten levels are written empty, as the
//    engine's serialization depth limit does;
//  - reading matches names exactly, and a member's former name where the
//    current one is absent; unknown members, nulls and values of the wrong
//    kind (integers out of range too) leave the member as it was; arrays
//    replace the member's elements, nested records are filled in place;
//  - configurations, whose remote values all arrive as texts, are read in
//    JsonReadMode::Configuration: there a text holding a number (the
//    runtime's invariant int.Parse and float.Parse, no group separators)
//    also reads into integer and floating members, and "true" or "false" in
//    any letter case into booleans; a text that does not parse leaves the
//    member. The save file keeps the strict reading.
// Malformed text raises base::JsonException as the package's parser does.
//
//   std::string text = JsonUtility::ToJson(saveFile);
//   auto copy = JsonUtility::FromJson<SaveFile>(text);
//   JsonUtility::FromJsonOverwrite(text, existing);

#include "base/Exceptions.h"
#include "base/FieldTable.h"
#include "base/NumberParse.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonTextWriter.h"
#include "engine/json/ValueKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace engine::json {

enum class JsonReadMode {
    Strict,
    Configuration,
};

namespace detail {

constexpr bool IncludedInEngine(const base::MemberInfo& member) {
    return !member.Has(base::MemberFlags::NotSerialized) &&
           (member.kind == base::MemberKind::PublicField || member.kind == base::MemberKind::SerializedField);
}

template <class T>
constexpr bool EngineElement() {
    if constexpr (HasJsonAdapter<T> || Plain<T> || Enum<T> || Record<T>) {
        return true;
    } else if constexpr (Optional<T>) {
        return EngineElement<typename T::value_type>();
    } else if constexpr (Pointer<T>) {
        return Record<typename T::element_type>;
    } else {
        return false;
    }
}

template <class T>
constexpr bool EngineValue() {
    if constexpr (List<T> || FixedArray<T>) {
        return EngineElement<typename T::value_type>();
    } else {
        return EngineElement<T>();
    }
}

class EngineWriter {
public:
    static constexpr int kMaxRecordDepth = 10;

    explicit EngineWriter(JsonTextWriter& sink) : sink_(sink) {}

    template <class T>
    void Write(const T& value) {
        if constexpr (HasJsonAdapter<T>) {
            JsonAdapter<T>::Write(sink_, value);
        } else if constexpr (Plain<T>) {
            WritePlain(sink_, value);
        } else if constexpr (Enum<T>) {
            Write(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (Optional<T>) {
            if (value) return Write(*value);
            Write(base::FieldAccess::Construct<typename T::value_type>());
        } else if constexpr (Pointer<T>) {
            if (value) return Write(*value);
            Write(base::FieldAccess::Construct<typename T::element_type>());
        } else if constexpr (List<T> || FixedArray<T>) {
            sink_.BeginArray();
            for (const auto& item : value) Write(static_cast<const typename T::value_type&>(item));
            sink_.EndArray();
        } else {
            static_assert(Record<T>, "the engine's JSON utility cannot write this type");
            WriteRecord(value);
        }
    }

private:
    template <class T>
    void WriteRecord(const T& record) {
        sink_.BeginObject();
        if (++recordDepth_ <= kMaxRecordDepth) {
            base::ForEachMemberIndex<T>([&](auto index) {
                constexpr const auto& member = base::MemberAt<T, decltype(index)::value>;
                using M = typename std::remove_cvref_t<decltype(member)>::Type;
                if constexpr (IncludedInEngine(member.info) && EngineValue<M>()) {
                    sink_.Key(member.info.name);
                    Write(member.Get(record));
                }
            });
        }
        --recordDepth_;
        sink_.EndObject();
    }

    JsonTextWriter& sink_;
    int recordDepth_ = 0;
};

class EngineReader {
public:
    explicit EngineReader(JsonReadMode mode = JsonReadMode::Strict) : mode_(mode) {}

    // Fills `target` from `node`; a value of the wrong kind leaves it as it was.
    template <class T>
    void Read(const Node& node, T& target) {
        if (node.is_null()) return;
        if constexpr (HasJsonAdapter<T>) {
            JsonAdapter<T>::Read(node, target);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (node.is_boolean()) {
                target = node.get<bool>();
            } else if (ReadsTexts() && node.is_string()) {
                ReadBooleanText(node.get_ref<const std::string&>(), target);
            }
        } else if constexpr (Integer<T>) {
            if (ReadsTexts() && node.is_string()) {
                ReadNumberText(node.get_ref<const std::string&>(), base::NumberStyles::Integer, target);
            } else {
                ReadInteger(node, target);
            }
        } else if constexpr (Floating<T>) {
            if (node.is_number()) {
                target = static_cast<T>(node.get<double>());
            } else if (ReadsTexts() && node.is_string()) {
                ReadNumberText(node.get_ref<const std::string&>(), base::NumberStyles::Float, target);
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (node.is_string()) target = node.get<std::string>();
        } else if constexpr (Enum<T>) {
            auto value = static_cast<std::underlying_type_t<T>>(target);
            ReadInteger(node, value);
            target = static_cast<T>(value);
        } else if constexpr (Optional<T>) {
            if (!target) target.emplace(base::FieldAccess::Construct<typename T::value_type>());
            Read(node, *target);
        } else if constexpr (UniquePtr<T>) {
            if (!target) target = base::FieldAccess::MakeUnique<typename T::element_type>();
            Read(node, *target);
        } else if constexpr (SharedPtr<T>) {
            if (!target) target = base::FieldAccess::MakeShared<typename T::element_type>();
            Read(node, *target);
        } else if constexpr (List<T> || FixedArray<T>) {
            ReadArray(node, target);
        } else {
            static_assert(Record<T>, "the engine's JSON utility cannot read this type");
            if (node.is_object()) Populate(node, target);
        }
    }

    template <class T>
    void Populate(const Node& object, T& target) {
        const auto& lookup = base::MemberLookupOf<T, base::NameChoice::Member>();
        for (const auto& entry : object.get_ref<const Node::object_t&>()) {
            // Named, not structured bindings: lambdas below capture them.
            const std::string& name = entry.first;
            const Node& value = entry.second;
            const int index = lookup.Find(name);
            if (index >= 0) {
                ReadMember(index, value, target);
            } else if constexpr (base::kHasFormerNames<T>) {
                // Older data: read under the former name unless the current one is there too.
                const int former = base::FindFormerName<T>(name);
                constexpr auto infos = base::FieldTableOf<T>.Infos();
                if (former >= 0 && !object.contains(std::string(infos[static_cast<std::size_t>(former)].name))) {
                    ReadMember(former, value, target);
                }
            }
        }
    }

private:
    bool ReadsTexts() const { return mode_ == JsonReadMode::Configuration; }

    template <class T>
    static void ReadNumberText(const std::string& text, base::NumberStyles styles, T& target) {
        T value{};
        if (base::TryParseNumber(text, value, styles)) target = value;
    }

    static void ReadBooleanText(std::string_view text, bool& target) {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return;
        text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        const auto is = [text](std::string_view word) {
            return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
                   });
        };
        if (is("true")) target = true;
        if (is("false")) target = false;
    }

    template <class T>
    void ReadMember(int index, const Node& value, T& target) {
        base::VisitMemberIndex<T>(index, false, [&](auto i) {
            constexpr const auto& member = base::MemberAt<T, decltype(i)::value>;
            using M = typename std::remove_cvref_t<decltype(member)>::Type;
            if constexpr (IncludedInEngine(member.info) && EngineValue<M>()) {
                base::ModifyMember(member, target, [&](M& field) { Read(value, field); });
            }
            return true;
        });
    }

    // Integers from any number in range (fractions rounded half to even).
    template <class T>
    static void ReadInteger(const Node& node, T& target) {
        if (node.is_number_unsigned()) {
            const auto value = node.get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) target = static_cast<T>(value);
        } else if (node.is_number_integer()) {
            const auto value = node.get<std::int64_t>();
            const bool fits = std::is_signed_v<T>
                                  ? value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                        value <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                                  : value >= 0 && static_cast<std::uint64_t>(value) <=
                                                      static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            if (fits) target = static_cast<T>(value);
        } else if (node.is_number_float()) {
            const double rounded = std::nearbyint(node.get<double>());
            if (rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
                rounded < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
                target = static_cast<T>(rounded);
            }
        }
    }

    template <class C>
    void ReadArray(const Node& node, C& target) {
        if (!node.is_array()) return;
        using V = typename C::value_type;
        const auto& elements = node.get_ref<const Node::array_t&>();
        if constexpr (List<C>) {
            C fresh;
            fresh.reserve(elements.size());
            for (const Node& element : elements) {
                V item = base::FieldAccess::Construct<V>();
                Read(element, item);
                fresh.push_back(std::move(item));
            }
            target = std::move(fresh);
        } else {
            for (std::size_t i = 0; i < target.size(); ++i) {
                V item = base::FieldAccess::Construct<V>();
                if (i < elements.size()) Read(elements[i], item);
                target[i] = std::move(item);
            }
        }
    }

    JsonReadMode mode_;
};

// The object a text holds; anything else is the utility's error.
Node ParseEngineObject(std::string_view text);

}  // namespace detail

class JsonUtility {
public:
    static constexpr int kPrettyIndent = 4;

    template <Record T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        std::string text;
        JsonTextWriter writer(text, prettyPrint ? kPrettyIndent : 0);
        detail::EngineWriter(writer).Write(value);
        return text;
    }

    template <Record T>
    static T FromJson(std::string_view text) {
        T value = base::FieldAccess::Construct<T>();
        FromJsonOverwrite(text, value);
        return value;
    }

    template <Record T>
    static void FromJsonOverwrite(std::string_view text, T& target, JsonReadMode mode = JsonReadMode::Strict) {
        detail::EngineReader(mode).Populate(detail::ParseEngineObject(text), target);
    }
};

}  // namespace engine::json
