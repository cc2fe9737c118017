/*
 * Walks a value by its compile-time kind and turns it into sink calls. Write picks the branch, and
 * WriteRecord, WriteArray and WriteMap call it again for their parts. Two members follow the
 * recursion: writing_ holds the addresses of the records still open, against which shared pointers
 * are checked for loops, and path_ holds the position reported in errors. Both must be extended
 * before a nested value is written and cut back after it.
 */
#pragma once
// The JSON package's object serializer, writing side: records through their
// field tables (fields first, then properties, each in declaration order),
// with the settings' null, default, enumeration and reference-loop rules.
// Sink is JsonTextWriter (text) or NodeWriter (a tree).

#include "base/Exceptions.h"
#include "base/FieldTable.h"
#include "engine/json/DateText.h"
#include "engine/json/JsonPath.h"
#include "engine/json/JsonSerializerSettings.h"
#include "engine/json/PackageDefaults.h"
#include "engine/json/TypeNames.h"
#include "engine/json/ValueKinds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::json::detail {

// Text of a map key: the text itself, an enumeration's name (or number), an
// integer's digits.
template <class K>
std::string_view MapKeyText(const K& key, std::string& scratch) {
    // The view may point into key or scratch, so use it before either changes or goes away.
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        if constexpr (Enum<K> && base::HasEnumNames<K>) {
            if (const auto name = base::EnumNamesOf<K>.NameOf(key)) return *name;
        }
        if constexpr (Enum<K>) {
            // A value without a name falls back to digits: 7 gives "7". std::to_string widens
            // small underlying types, so they do not come out as characters.
            scratch = std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else {
            scratch = std::to_string(key);
        }
        return scratch;
    }
}

// Sink and settings are held by reference and must outlive the writer.
template <class Sink>
class PackageWriter {
public:
    PackageWriter(Sink& sink, const JsonSerializerSettings& settings) : sink_(sink), settings_(settings) {
        // Spares regrowth up to eight nested records; deeper nesting still works.
        writing_.reserve(8);
    }

    // The first matching branch wins. stringEnum is handed down through optionals, pointers,
    // arrays and maps to the enumerations inside, but not into a record, whose members carry their
    // own flag.
    template <class T>
    void Write(const T& value, bool stringEnum = false) {
        if constexpr (HasJsonAdapter<T>) {
            // The adapter gets the sink alone, so what it writes is outside the loop check and the
            // path.
            JsonAdapter<T>::Write(sink_, value);
        } else if constexpr (Plain<T>) {
            WritePlain(sink_, value);
        } else if constexpr (Enum<T>) {
            WriteEnum(value, stringEnum);
        } else if constexpr (NodeValue<T>) {
            sink_.WriteNode(value);
        } else if constexpr (Date<T>) {
            std::string text;
            AppendIsoDate(text, EnsureDateTime(value, settings_.dateTimeZoneHandling));
            sink_.String(text);
        } else if constexpr (Optional<T> || Pointer<T>) {
            if (value) {
                Write(*value, stringEnum);
            } else {
                sink_.Null();
            }
        } else if constexpr (List<T> || FixedArray<T>) {
            WriteArray(value, stringEnum);
        } else if constexpr (Map<T>) {
            WriteMap(value, stringEnum);
        } else if constexpr (Record<T>) {
            WriteRecord(value);
        } else {
            // The condition depends on T, so it fails for an unsupported type when instantiated,
            // not for the template as such.
            static_assert(sizeof(T) == 0, "the JSON package cannot write this type");
        }
    }

private:
    template <class E>
    void WriteEnum(E value, bool stringEnum) {
        // Either the member's flag or the setting is enough to ask for names. A value or type
        // without names is still written, as its number.
        if (stringEnum || settings_.stringEnumConverter.enabled) {
            if constexpr (base::HasEnumNames<E>) {
                if (const auto name = base::EnumNamesOf<E>.NameOf(value)) return sink_.String(*name);
            }
        }
        Write(static_cast<std::underlying_type_t<E>>(value));
    }

    template <class T>
    void WriteRecord(const T& record) {
        // The address stays listed just while its members are written. Two members sharing one
        // object are therefore no loop, and the object is written twice.
        writing_.push_back(&record);
        sink_.BeginObject();
        // The original's reflection lists fields before properties.
        base::ForEachMemberIndex<T>([&](auto index) {
            constexpr const auto& member = base::MemberAt<T, decltype(index)::value>;
            if constexpr (std::remove_cvref_t<decltype(member)>::kIsField && IncludedInPackage(member.info)) {
                WriteMember(member, record);
            }
        });
        base::ForEachMemberIndex<T>([&](auto index) {
            constexpr const auto& member = base::MemberAt<T, decltype(index)::value>;
            if constexpr (!std::remove_cvref_t<decltype(member)>::kIsField && IncludedInPackage(member.info)) {
                WriteMember(member, record);
            }
        });
        sink_.EndObject();
        writing_.pop_back();
    }

    // Every reason to leave a member out is tested before Key, because a key once written needs a
    // value.
    template <class E, class T>
    void WriteMember(const E& member, const T& record) {
        // decltype(auto) keeps a reference if Get returns one, which avoids copying the member.
        decltype(auto) value = member.Get(record);
        using M = typename E::Type;
        if (settings_.nullValueHandling == NullValueHandling::Ignore && IsNullValue(value)) return;
        if (HasFlag(settings_.defaultValueHandling, DefaultValueHandling::Ignore) && IsMemberDefault(member, value)) {
            return;
        }
        if constexpr (SharedPtr<M>) {
            // path_ does not hold this member yet, so the exception carries the path of the
            // enclosing record and the message names the member.
            if (LoopsBack(value.get()) &&
                !ContinueLoop("Self referencing loop detected for property '" + std::string(member.info.jsonName) +
                              "' with type '" + TypeNameOf<typename M::element_type>() + "'.")) {
                return;
            }
        }
        sink_.Key(member.info.jsonName);
        // The named local keeps the path entry in place during the nested Write.
        const auto scope = path_.Member(member.info.jsonName);
        Write(value, member.info.Has(base::MemberFlags::StringEnum));
    }

    template <class C>
    void WriteArray(const C& items, bool stringEnum) {
        using V = typename C::value_type;
        sink_.BeginArray();
        std::int64_t index = 0;
        for (const auto& item : items) {
            // Entered before the loop check, so here the error's path includes the element. The
            // index counts source items: after a skipped item 1, the next is still 2.
            const auto scope = path_.Element(index++);
            if constexpr (SharedPtr<V>) {
                if (LoopsBack(item.get()) && !ContinueLoop("Self referencing loop detected with type '" +
                                                           TypeNameOf<typename V::element_type>() + "'.")) {
                    continue;
                }
            }
            // std::vector<bool> may yield proxy objects; the cast makes Write deduce the real
            // element type.
            Write(static_cast<const V&>(item), stringEnum);
        }
        sink_.EndArray();
    }

    // The null and default settings apply to record members, not to map entries: an empty value is
    // written as null under its key.
    template <class M>
    void WriteMap(const M& map, bool stringEnum) {
        sink_.BeginObject();
        std::string scratch;
        for (const auto& [key, value] : map) {
            // name may point into scratch, which the next turn overwrites. Nested maps have a
            // scratch of their own.
            const std::string_view name = MapKeyText(key, scratch);
            sink_.Key(name);
            const auto scope = path_.Member(name);
            Write(value, stringEnum);
        }
        sink_.EndObject();
    }

    bool LoopsBack(const void* target) const {
        // Null never counts as a loop. The search is linear in the number of open records.
        return target != nullptr && std::find(writing_.begin(), writing_.end(), target) != writing_.end();
    }

    // Whether to write a member that leads back to a record being written.
    bool ContinueLoop(std::string message) const {
        // Ignore drops the member with its key, or the element; Serialize writes the target again.
        switch (settings_.referenceLoopHandling) {
            case ReferenceLoopHandling::Error: throw base::JsonException(std::move(message), path_.Text());
            case ReferenceLoopHandling::Ignore: return false;
            case ReferenceLoopHandling::Serialize: break;
        }
        return true;
    }

    Sink& sink_;
    const JsonSerializerSettings& settings_;
    std::vector<const void*> writing_;  // the records on the way to the current value
    PathStack path_;
};

}  // namespace engine::json::detail
