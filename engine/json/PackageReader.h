/*
 * Read picks a branch from the target's C++ type at compile time and calls itself for whatever the
 * value contains, through Populate for records and ReadList, ReadFixedArray or ReadMap for
 * collections. Nulls are split off before the typed branches, and ReadMember applies the null and
 * default rules before a member's value reaches Read. All of these share one path, extended for
 * each member or element through a local scope object, so that errors can say where they arose.
 * Targets are filled in place, so an exception leaves whatever was read up to then.
 */
#pragma once
// The JSON package's object serializer, reading side: fills values from a
// node tree with the settings' null, default, missing-member, creation and
// constructor rules. Member names match exactly first, then ignoring case.

#include "base/FieldTable.h"
#include "engine/json/DateText.h"
#include "engine/json/JsonPath.h"
#include "engine/json/JsonSerializerSettings.h"
#include "engine/json/PackageDefaults.h"
#include "engine/json/PackageScalars.h"
#include "engine/json/TypeNames.h"
#include "engine/json/ValueKinds.h"

#include <array>
#include <limits>
#include <string>

namespace engine::json::detail {

// The types the package's reader reads as a null when the JSON holds an
// empty text: those read through its typed read calls, and the nullable ones.
template <class T>
constexpr bool EmptyTextIsNull = std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> ||
                                 std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> || Floating<T> ||
                                 Date<T> || Record<T> || Pointer<T> || List<T> || Map<T> ||
                                 (Optional<T> && !std::is_same_v<T, std::optional<std::string>>);

// The same empty text differs by target: for std::int32_t it counts as null and ends in ReadNull,
// for std::int64_t it goes on to the integer conversion, and for std::string it stays an ordinary
// empty text.
template <class T>
bool IsNullLike(const Node& node) {
    if (node.is_null()) return true;
    if constexpr (EmptyTextIsNull<T>) {
        return node.is_string() && node.get_ref<const std::string&>().empty();
    } else {
        return false;
    }
}

// The integer type a map key is parsed as: the key type itself, or the underlying type for an
// enum. The specialization keeps std::underlying_type_t from being applied to types that are not
// enums.
template <class K>
struct KeyInteger {
    using type = K;
};
template <Enum K>
struct KeyInteger<K> {
    using type = std::underlying_type_t<K>;
};

// Keeps the current path as mutable state across the recursion, so one reader cannot serve two
// threads at once.
class PackageReader {
public:
    explicit PackageReader(const JsonSerializerSettings& settings) : settings_(settings) {}

    // Reads `node` into `target`, reusing what the creation handling allows.
    template <class T>
    void Read(const Node& node, T& target, bool stringEnum = false) {
        // Adapters are asked first, so they receive null nodes and empty texts too; the null rules
        // below do not apply to them.
        if constexpr (HasJsonAdapter<T>) {
            JsonAdapter<T>::Read(node, target);
        } else if (IsNullLike<T>(node)) {
            ReadNull(target);
        } else if constexpr (std::is_same_v<T, bool>) {
            target = ReadAsBoolean(node, path_);
        } else if constexpr (Integer<T>) {
            target = ReadInteger<T>(node);
        } else if constexpr (Floating<T>) {
            target = static_cast<T>(ReadAsDouble(node, path_));
        } else if constexpr (std::is_same_v<T, std::string>) {
            target = ReadAsString(node, path_);
        } else if constexpr (Enum<T>) {
            target = ReadEnum<T>(node, stringEnum);
        } else if constexpr (NodeValue<T>) {
            target = node;
        } else if constexpr (Date<T>) {
            target = ReadDate(node);
        } else if constexpr (Optional<T>) {
            // A value already held is filled in place unless replacing; an empty optional first
            // needs a constructed value to read into.
            if (!target || Replacing()) target.emplace(New<typename T::value_type>());
            Read(node, *target, stringEnum);
        } else if constexpr (UniquePtr<T> || SharedPtr<T>) {
            // When the pointee is reused, other owners of a shared pointer see the new contents.
            // Under Replace the target gets an object of its own and theirs is left alone.
            if (!target || Replacing()) target = NewPointer<T>();
            Read(node, *target, stringEnum);
        } else if constexpr (List<T>) {
            ReadList(node, target, stringEnum);
        } else if constexpr (FixedArray<T>) {
            ReadFixedArray(node, target, stringEnum);
        } else if constexpr (Map<T>) {
            ReadMap(node, target, stringEnum);
        } else if constexpr (Record<T>) {
            if (!node.is_object()) ThrowShape(node, TypeNameOf<T>(), Wanted::Object, path_);
            // Populate touches only the members it finds in the JSON, so without this fresh record
            // the absent ones would keep their old values. Calling Populate directly skips this
            // step and keeps the outer record even under Replace.
            if (Replacing()) target = New<T>();
            Populate(node, target);
        } else {
            // The condition depends on T, so it fails only when this branch is instantiated for an
            // unsupported type.
            static_assert(sizeof(T) == 0, "the JSON package cannot read this type");
        }
    }

    // Fills an existing record from an object node.
    template <Record T>
    void Populate(const Node& object, T& target) {
        // Indexed by member position and consulted after the loop, to tell which members the JSON
        // named.
        std::array<bool, base::FieldTableOf<T>.kSize> seen{};
        const auto& lookup = base::MemberLookupOf<T, base::NameChoice::Json>();
        for (const auto& entry : object.get_ref<const Node::object_t&>()) {
            // Named, not structured bindings: lambdas below capture them.
            const std::string& name = entry.first;
            const Node& value = entry.second;
            int index = lookup.Find(name);
            // Two differently cased names can reach one member: with a member "Id", the entries
            // "Id" and "id" are both read into it, in text order.
            if (index < 0) index = lookup.FindIgnoreCase(name);
            const auto scope = path_.Member(name);
            // A negative index stops here, before the visit. The visit turns the runtime index
            // into a compile-time one, which the member's type and the if constexpr below depend
            // on.
            const bool known = index >= 0 && base::VisitMemberIndex<T>(index, false, [&](auto i) {
                                   constexpr const auto& member = base::MemberAt<T, decltype(i)::value>;
                                   if constexpr (IncludedInPackage(member.info)) {
                                       // Set before reading, so a member whose value ReadMember
                                       // then skips, such as an ignored null, still counts as
                                       // present and is not given its default afterwards.
                                       seen[i] = true;
                                       ReadMember(member, target, value);
                                       return true;
                                   } else {
                                       // An ignored member is known and skipped; a non-public one is unknown.
                                       return member.info.Has(base::MemberFlags::JsonIgnore) ||
                                              member.info.Has(base::MemberFlags::NotSerialized);
                                   }
                               });
            // Under other settings an unknown member is passed over without its value being read.
            if (!known && settings_.missingMemberHandling == MissingMemberHandling::Error) {
                ThrowAt("Could not find member '" + name + "' on object of type '" +
                            std::string(base::FieldTableOf<T>.ShortName()) + "'.",
                        path_);
            }
        }
        // Tested as a flag because Populate can be combined with Ignore. It runs after the loop,
        // when the set of absent members is complete.
        if (HasFlag(settings_.defaultValueHandling, DefaultValueHandling::Populate)) {
            base::ForEachMemberIndex<T>([&](auto i) {
                constexpr const auto& member = base::MemberAt<T, decltype(i)::value>;
                if constexpr (IncludedInPackage(member.info) && std::remove_cvref_t<decltype(member)>::kWritable) {
                    if (!seen[i]) SetMemberDefault(member, target);
                }
            });
        }
    }

    // Creates a record; one whose constructor is not public only where allowed.
    template <class T>
    T New() {
        // The check must come first, because Construct is not told about the constructor setting.
        CheckConstructor<T>();
        return base::FieldAccess::Construct<T>();
    }

    const PathStack& Path() const { return path_; }

private:
    // Any setting other than Replace lets existing objects and collections be reused.
    bool Replacing() const { return settings_.objectCreationHandling == ObjectCreationHandling::Replace; }

    template <class T>
    void CheckConstructor() {
        // Only records carry the constructor flag, so other types pass without a check.
        if constexpr (Record<T>) {
            if (base::FieldTableOf<T>.Has(base::RecordFlags::NonPublicConstructor) &&
                settings_.constructorHandling == ConstructorHandling::Default) {
                ThrowAt("Unable to find a constructor to use for type " + TypeNameOf<T>() +
                            ". A class should either have a default constructor, one constructor with arguments "
                            "or a constructor marked with the JsonConstructor attribute.",
                        path_);
            }
        }
    }

    template <class P>
    P NewPointer() {
        using V = typename P::element_type;
        // The rule is applied to the pointed-to type, as in New, before either factory runs.
        CheckConstructor<V>();
        if constexpr (UniquePtr<P>) {
            return base::FieldAccess::MakeUnique<V>();
        } else {
            return base::FieldAccess::MakeShared<V>();
        }
    }

    template <class E, class T>
    void ReadMember(const E& member, T& target, const Node& value) {
        using M = typename E::Type;
        // Uses the member's own idea of null: an empty text leaves a std::int32_t member untouched
        // but is still stored in a std::string member.
        if (settings_.nullValueHandling == NullValueHandling::Ignore && IsNullLike<M>(value)) return;
        // A member that cannot be written is left alone without its value being read, so a value
        // of the wrong kind raises no error here.
        if constexpr (!E::kWritable) {
            return;
        } else {
            // Ignore without Populate also skips values equal to the default when reading.
            if (settings_.defaultValueHandling == DefaultValueHandling::Ignore && value.is_primitive() &&
                EqualsDefault(member, value)) {
                return;
            }
            base::ModifyMember(member, target,
                               [&](M& field) { Read(value, field, member.info.Has(base::MemberFlags::StringEnum)); });
        }
    }

    // Reads the value into a temporary and compares that, so texts and numbers go through the same
    // conversions as the real read. Member types outside the list below are not compared and are
    // read normally.
    template <class E>
    bool EqualsDefault(const E& member, const Node& value) {
        using M = typename E::Type;
        if constexpr (std::is_same_v<M, bool> || Integer<M> || Floating<M> || std::is_same_v<M, std::string>) {
            M read{};
            try {
                Read(value, read);
            } catch (const base::JsonException&) {
                // A value that cannot be converted is not the default; the real read that follows
                // then reports the error.
                return false;
            }
            return IsMemberDefault(member, read);
        } else {
            return false;
        }
    }

    template <class T>
    void ReadNull(T& target) {
        // Plain values have no null state, so null is a conversion error for them. Records are
        // built anew, and the remaining types are emptied or reset.
        if constexpr (std::is_same_v<T, bool> || Integer<T> || Floating<T> || Enum<T> || Date<T>) {
            ThrowConversion(nullptr, TypeNameOf<T>(), path_);
        } else if constexpr (Record<T>) {
            target = base::FieldAccess::Construct<T>();
        } else {
            ResetToTypeDefault(target);
        }
    }

    template <class T>
    T ReadInteger(const Node& node) {
        // These types are read as 32-bit first and then narrowed: 300 for a std::uint8_t reads as
        // 300, exceeds 255 and throws. The other integer types go through a sign and magnitude,
        // which also covers the full unsigned 64-bit range.
        if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
                      std::is_same_v<T, std::int32_t>) {
            const std::int32_t value = ReadAsInt32(node, path_);
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
                ThrowConversion(value, TypeNameOf<T>(), path_);
            }
            return static_cast<T>(value);
        } else {
            return FromWhole<T>(ChangeTypeToInteger(node, &TypeNameOf<T>, path_), node);
        }
    }

    // The number as a T; out of range is the conversion error naming NameAs.
    template <class T, class NameAs = T>
    T FromWhole(WholeNumber number, const Node& source) {
        if constexpr (std::is_signed_v<T>) {
            // A negative number may be one larger in magnitude: for an 8-bit type the limit is
            // 127, or 128 when negative, so -128 fits and 128 does not.
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (number.negative ? 1 : 0);
            if (number.magnitude <= limit) {
                // The subtraction is done unsigned, where wrapping is defined, so the type's
                // minimum needs no signed negation that would overflow.
                return number.negative ? static_cast<T>(0 - number.magnitude) : static_cast<T>(number.magnitude);
            }
        } else if (!number.negative || number.magnitude == 0) {
            // Reached for negative numbers only when the magnitude is zero, so "-0" is accepted
            // for unsigned types.
            if (number.magnitude <= std::numeric_limits<T>::max()) return static_cast<T>(number.magnitude);
        }
        // For enums T is the underlying type, while the message names the enum through NameAs.
        ThrowConversion(source, TypeNameOf<NameAs>(), path_);
    }

    base::DateTime ReadDate(const Node& node) {
        // An empty text does not get this far, as Read has already treated it as null.
        if (!node.is_string()) {
            ThrowAt("Error reading date. Unexpected token: " + std::string(StartTokenName(node)) + ".", path_);
        }
        const auto& text = node.get_ref<const std::string&>();
        const auto value = ParseDateText(text);
        if (!value) ThrowAt("Could not convert string to DateTime: " + text + ".", path_);
        return EnsureDateTime(*value, settings_.dateTimeZoneHandling);
    }

    template <class E>
    E ReadEnum(const Node& node, bool stringEnum) {
        using U = std::underlying_type_t<E>;
        // Integers are refused only when the string converter applies, through the member's flag
        // or the settings, and its allowIntegerValues is off.
        const bool allowIntegers =
            !(stringEnum || settings_.stringEnumConverter.enabled) || settings_.stringEnumConverter.allowIntegerValues;
        if (node.is_string()) {
            const auto& text = node.get_ref<const std::string&>();
            if constexpr (base::HasEnumNames<E>) {
                // Names are tried before digits. A text such as "2" that matches no name is then
                // taken as a number if integers are allowed, and otherwise ends in the conversion
                // error.
                if (const auto value = base::EnumNamesOf<E>.Parse(text)) return *value;
            }
            if (const auto number = ParseWholeNumber(text); number && allowIntegers) {
                return static_cast<E>(FromWhole<U, E>(*number, node));
            }
            ThrowConversion(node, TypeNameOf<E>(), path_);
        }
        if (node.is_number_integer()) {
            if (!allowIntegers) ThrowAt("Integer value " + ValueText(node) + " is not allowed.", path_);
            return static_cast<E>(FromWhole<U, E>(ChangeTypeToInteger(node, &TypeNameOf<E>, path_), node));
        }
        // Floats land here even when whole, so 1.0 is a conversion error; objects and arrays get
        // the shape error instead.
        if (node.is_primitive()) ThrowConversion(node, TypeNameOf<E>(), path_);
        ThrowShape(node, TypeNameOf<E>(), Wanted::Primitive, path_);
    }

    template <class C>
    void ReadList(const Node& node, C& target, bool stringEnum) {
        if (!node.is_array()) ThrowShape(node, TypeNameOf<C>(), Wanted::Array, path_);
        using V = typename C::value_type;
        // Without Replace the elements are appended: a list holding 1 and 2 that reads [3] ends as
        // 1, 2, 3.
        if (Replacing()) target.clear();
        std::int64_t index = 0;
        for (const Node& element : node.get_ref<const Node::array_t&>()) {
            const auto scope = path_.Element(index++);
            // Each item is completed before it is pushed, so an element that fails is not added,
            // though those before it remain.
            V item = New<V>();
            Read(element, item, stringEnum);
            target.push_back(std::move(item));
        }
    }

    // The original's arrays are always made anew; here the fixed length
    // takes the first elements and resets the rest.
    template <class C>
    void ReadFixedArray(const Node& node, C& target, bool stringEnum) {
        if (!node.is_array()) ThrowShape(node, TypeNameOf<C>(), Wanted::Array, path_);
        const auto& elements = node.get_ref<const Node::array_t&>();
        for (std::size_t i = 0; i < target.size(); ++i) {
            auto& item = target[i];
            // Made anew whatever the creation handling says. JSON elements beyond the fixed length
            // are not read, so bad values there raise no error.
            item = New<typename C::value_type>();
            if (i < elements.size()) {
                const auto scope = path_.Element(static_cast<std::int64_t>(i));
                Read(elements[i], item, stringEnum);
            }
        }
    }

    template <class M>
    void ReadMap(const Node& node, M& target, bool stringEnum) {
        if (!node.is_object()) ThrowShape(node, TypeNameOf<M>(), Wanted::Object, path_);
        using K = typename M::key_type;
        using V = typename M::mapped_type;
        // Without Replace, entries whose keys the JSON does not mention stay in the map.
        if (Replacing()) MapClear(target);
        for (const auto& [name, element] : node.get_ref<const Node::object_t&>()) {
            const auto scope = path_.Member(name);
            // Converted after the path has been extended and before the value is read, so a bad
            // key is reported under its own name and ahead of any error in its value.
            K key = ReadKey<K>(name);
            // Built from scratch, so nothing from an entry already held under this key is merged
            // into it.
            V value = New<V>();
            Read(element, value, stringEnum);
            MapSet(target, std::move(key), std::move(value));
        }
    }

    template <class K>
    K ReadKey(const std::string& name) {
        if constexpr (std::is_same_v<K, std::string>) {
            return name;
        } else {
            if constexpr (Enum<K> && base::HasEnumNames<K>) {
                // As with enum values, a name match wins over a numeric reading of the key.
                if (const auto value = base::EnumNamesOf<K>.Parse(name)) return *value;
            }
            using I = typename KeyInteger<K>::type;
            if (const auto number = ParseWholeNumber(name)) {
                // A number outside the key type's range throws here, and the exception is
                // swallowed so that the key error below is reported instead: "300" for a
                // std::uint8_t key takes this route.
                try {
                    return static_cast<K>(FromWhole<I>(*number, name));
                } catch (const base::JsonException&) {
                }
            }
            ThrowAt("Could not convert string '" + name + "' to dictionary key type '" + TypeNameOf<K>() +
                        "'. Create a TypeConverter to convert from the string to the key type object.",
                    path_);
        }
    }

    // Held by reference, so the settings must outlive the reader.
    const JsonSerializerSettings& settings_;
    PathStack path_;
};

}  // namespace engine::json::detail
