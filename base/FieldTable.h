#pragma once
// Field tables: a compile-time description of a record's members, so that the
// JSON dialects (the JSON package, the engine's JSON utility, the core
// library's lean reader) read and write records without code per record.
//
//   struct RewardData { int32_t fuds = 0; int32_t randomGenes = 0; };
//   VORNAK_FIELDS(RewardData, fuds, randomGenes)           // namespace scope of the record
//
//   struct Reply { std::string token; int32_t Value() const; void SetValue(int32_t); };
//   VORNAK_FIELD_TABLE(Reply,
//       VORNAK_FIELD(token).JsonName("access_token"),      // [JsonProperty("access_token")]
//       VORNAK_PROPERTY(Value),                            // Value() / SetValue(v)
//       ::base::Serializable)                              // [Serializable]
//
//   struct Derived : Base { int32_t extra = 0; };
//   VORNAK_FIELDS_DERIVED(Derived, Base, extra)            // Base's members first
//
//   VORNAK_FIELD_TABLE(Settings, VORNAK_BASE(Base),
//       VORNAK_FIELD(m_Policy).FormerName("m_OldPolicy"))  // older data names it m_OldPolicy
//
//   class Secret {                                         // non-public members: table inside
//       VORNAK_FRIEND_FIELD_TABLE(Secret, VORNAK_PRIVATE_FIELD(_key), VORNAK_HIDDEN_FIELD(_cache))
//       std::string _key;  int32_t _cache = 0;
//   };
//
//   enum class Mode : int32_t { Off = 0, On = 3 };
//   VORNAK_ENUM_NAMES(Mode, Off, On)                        // names for reading and writing
//
// Members are listed in declaration order. A member knows its own name, the
// name the JSON package uses (JsonName), its kind (public field, non-public
// field with or without the serialize mark, property), flags (not serialized,
// ignored by the JSON package, written as an enum name), optionally the name
// stored data of an older layout gave it (FormerName; read by the engine's
// JSON utility only) and optionally a declared default (the [DefaultValue] of the original; otherwise the type's
// own default applies). The tables are constexpr values found by ADL, so
// visiting a member is a direct access with no lookup, virtual call or
// allocation. Getters of properties must not be overloaded.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

template <class T>
struct TypeTag {
    using type = T;
};

enum class MemberKind : std::uint8_t {
    PublicField,      // a public field
    SerializedField,  // a non-public field carrying the serialize mark ([SerializeField])
    PrivateField,     // a non-public field without the mark
    Property,         // a public getter, with a setter where writable
};

struct MemberFlags {
    enum : std::uint16_t {
        None = 0,
        NotSerialized = 1 << 0,  // [NonSerialized]: skipped by every dialect
        JsonIgnore = 1 << 1,     // [JsonIgnore]: skipped by the JSON package
        JsonProperty = 1 << 2,   // [JsonProperty]: the JSON package includes it whatever its kind
        StringEnum = 1 << 3,     // [JsonConverter(StringEnumConverter)]: written by name
    };
};

// Record-level marks, given among the members of VORNAK_FIELD_TABLE.
struct RecordOption {
    std::uint8_t flag;
};
struct RecordFlags {
    enum : std::uint8_t {
        None = 0,
        Serializable = 1 << 0,          // [Serializable]
        ReferenceType = 1 << 1,         // a class in the original, not a value record
        NonPublicConstructor = 1 << 2,  // its parameterless constructor is not public
    };
};
inline constexpr RecordOption Serializable{RecordFlags::Serializable};
inline constexpr RecordOption ReferenceType{RecordFlags::ReferenceType};
inline constexpr RecordOption NonPublicConstructor{RecordFlags::NonPublicConstructor};

// Lists a base record's members first, as the C# serializers do.
template <class B>
struct BaseRecord {};

struct MemberInfo {
    std::string_view name;      // the member's own name
    std::string_view jsonName;  // the JSON package's name for it
    MemberKind kind = MemberKind::PublicField;
    std::uint16_t flags = MemberFlags::None;
    std::string_view formerName;  // empty: none

    constexpr bool Has(std::uint16_t flag) const { return (flags & flag) != 0; }
};

struct NoDefault {};

namespace detail {

template <class P>
struct MemberPointerTraits;
template <class M, class C>
struct MemberPointerTraits<M C::*> {
    using Member = M;
    using Class = C;
};

// The chainable modifiers every member entry has.
template <class Derived>
struct MemberOptions {
    constexpr Derived JsonName(std::string_view jsonName) const {
        Derived copy = Self();
        copy.info.jsonName = jsonName;
        copy.info.flags |= MemberFlags::JsonProperty;
        return copy;
    }
    constexpr Derived JsonProperty() const { return WithFlag(MemberFlags::JsonProperty); }
    constexpr Derived JsonIgnore() const { return WithFlag(MemberFlags::JsonIgnore); }
    constexpr Derived NotSerialized() const { return WithFlag(MemberFlags::NotSerialized); }
    constexpr Derived StringEnum() const { return WithFlag(MemberFlags::StringEnum); }
    constexpr Derived FormerName(std::string_view formerName) const {
        Derived copy = Self();
        copy.info.formerName = formerName;
        return copy;
    }

private:
    constexpr const Derived& Self() const { return static_cast<const Derived&>(*this); }
    constexpr Derived WithFlag(std::uint16_t flag) const {
        Derived copy = Self();
        copy.info.flags |= flag;
        return copy;
    }
};

}  // namespace detail

// A data member. Get, Ref and Set take the record (or a record derived from
// the member's class).
template <class P, class D = NoDefault>
struct FieldMember : detail::MemberOptions<FieldMember<P, D>> {
    using Type = typename detail::MemberPointerTraits<P>::Member;
    static constexpr bool kIsField = true;
    static constexpr bool kWritable = true;
    static constexpr bool kHasDeclaredDefault = !std::is_same_v<D, NoDefault>;

    P pointer;
    MemberInfo info;
    D declaredDefault{};

    template <class O>
    constexpr const Type& Get(const O& record) const {
        return record.*pointer;
    }
    template <class O>
    constexpr Type& Ref(O& record) const {
        return record.*pointer;
    }
    template <class O, class V>
    constexpr void Set(O& record, V&& value) const {
        record.*pointer = std::forward<V>(value);
    }
    // The declared default ([DefaultValue]); only where one was given.
    constexpr Type DeclaredDefault() const requires kHasDeclaredDefault { return Type(declaredDefault); }
    template <class V>
    constexpr FieldMember<P, V> Default(V value) const {
        return {{}, pointer, info, value};
    }
};

// A property: a getter, and a setter where writable (S is std::nullptr_t for
// a read-only one). Get returns the value by copy.
template <class G, class S, class M, class D = NoDefault>
struct PropertyMember : detail::MemberOptions<PropertyMember<G, S, M, D>> {
    using Type = M;
    static constexpr bool kIsField = false;
    static constexpr bool kWritable = !std::is_same_v<S, std::nullptr_t>;
    static constexpr bool kHasDeclaredDefault = !std::is_same_v<D, NoDefault>;

    G getter;
    S setter;
    MemberInfo info;
    D declaredDefault{};

    template <class O>
    Type Get(const O& record) const {
        return std::invoke(getter, record);
    }
    template <class O, class V>
    void Set(O& record, V&& value) const requires kWritable {
        std::invoke(setter, record, std::forward<V>(value));
    }
    constexpr Type DeclaredDefault() const requires kHasDeclaredDefault { return Type(declaredDefault); }
    template <class V>
    constexpr PropertyMember<G, S, M, V> Default(V value) const {
        return {{}, getter, setter, info, value};
    }
};

template <class T, class Members>
struct FieldTable;

template <class T, class... Es>
struct FieldTable<T, std::tuple<Es...>> {
    using Record = T;
    static constexpr std::size_t kSize = sizeof...(Es);

    std::string_view typeName;  // as written in the table's macro
    std::uint8_t flags = RecordFlags::None;
    std::tuple<Es...> members;

    constexpr bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }

    // The type name without namespaces or enclosing classes, as the original's
    // messages print it.
    constexpr std::string_view ShortName() const {
        const auto colon = typeName.rfind(':');
        return colon == std::string_view::npos ? typeName : typeName.substr(colon + 1);
    }

    // Calls f(member) for every member in declaration order.
    template <class F>
    constexpr void ForEach(F&& f) const {
        std::apply([&](const auto&... member) { (f(member), ...); }, members);
    }

    // Calls f(member) for the member at `index`; false when there is none.
    template <class F>
    constexpr bool VisitAt(std::size_t index, F&& f) const {
        return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
            return ((index == Is && (f(std::get<Is>(members)), true)) || ...);
        }
        (std::index_sequence_for<Es...>{});
    }

    constexpr std::array<MemberInfo, kSize> Infos() const {
        return std::apply([](const auto&... member) { return std::array<MemberInfo, kSize>{member.info...}; }, members);
    }
};

namespace detail {

template <class E>
constexpr auto MembersOf(const E& entry) {
    return std::tuple<E>(entry);
}
constexpr std::tuple<> MembersOf(RecordOption) { return {}; }
template <class B>
constexpr auto MembersOf(BaseRecord<B>);

constexpr std::uint8_t FlagsOf(RecordOption option) { return option.flag; }
template <class E>
constexpr std::uint8_t FlagsOf(const E&) {
    return 0;
}

}  // namespace detail

template <class T, class... Items>
constexpr auto MakeFieldTable(std::string_view typeName, Items... items) {
    auto members = std::tuple_cat(detail::MembersOf(items)...);
    const auto flags = static_cast<std::uint8_t>((std::uint8_t{0} | ... | detail::FlagsOf(items)));
    return FieldTable<T, decltype(members)>{typeName, flags, members};
}

template <class Self, class P>
constexpr FieldMember<P> MakeField(P pointer, std::string_view name, MemberKind kind) {
    static_assert(std::is_base_of_v<typename detail::MemberPointerTraits<P>::Class, Self>,
                  "the field is not a member of this record");
    return {{}, pointer, MemberInfo{name, name, kind, MemberFlags::None, {}}};
}

template <class Self, class G, class S = std::nullptr_t>
constexpr auto MakeProperty(G getter, S setter, std::string_view name) {
    using M = std::remove_cvref_t<std::invoke_result_t<G, const Self&>>;
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
        static_assert(std::is_invocable_v<S, Self&, M>, "the setter does not take the getter's type");
    }
    return PropertyMember<G, S, M>{{}, getter, setter, MemberInfo{name, name, MemberKind::Property, 0, {}}};
}

// ADL finds the table next to the record (or as its hidden friend).
template <class T>
concept HasFieldTable = requires {
    VornakFieldTable(TypeTag<T>{});
};

template <class T>
requires HasFieldTable<T>
inline constexpr auto FieldTableOf = VornakFieldTable(TypeTag<T>{});

// The member at compile-time index I, usable in `if constexpr`.
template <class T, std::size_t I>
inline constexpr const auto& MemberAt = std::get<I>(FieldTableOf<T>.members);

// Calls f(std::integral_constant<std::size_t, I>{}) for every member index in
// declaration order, so that f can test the member's kind and flags at
// compile time through MemberAt<T, I>.
template <class T, class F>
constexpr void ForEachMemberIndex(F&& f) {
    [&]<std::size_t... Is>(std::index_sequence<Is...>) { (f(std::integral_constant<std::size_t, Is>{}), ...); }
    (std::make_index_sequence<FieldTableOf<T>.kSize>{});
}

// The same for one run-time index; returns f's result, or `otherwise` when
// there is no member at `index`.
template <class T, class R, class F>
constexpr R VisitMemberIndex(std::size_t index, R otherwise, F&& f) {
    R result = otherwise;
    [&]<std::size_t... Is>(std::index_sequence<Is...>) {
        static_cast<void>(((index == Is && (result = f(std::integral_constant<std::size_t, Is>{}), true)) || ...));
    }
    (std::make_index_sequence<FieldTableOf<T>.kSize>{});
    return result;
}

template <class B>
constexpr auto detail::MembersOf(BaseRecord<B>) {
    static_assert(HasFieldTable<B>, "the base record has no field table");
    return FieldTableOf<B>.members;
}

// Runs f on a member in place: a field directly, a property on a copy that
// is then set back.
template <class E, class O, class F>
void ModifyMember(const E& member, O& record, F&& f) {
    if constexpr (E::kIsField) {
        f(member.Ref(record));
    } else {
        auto value = member.Get(record);
        f(value);
        member.Set(record, std::move(value));
    }
}

// Constructs records, also those whose constructor is private (such a record
// befriends FieldAccess).
struct FieldAccess {
    template <class T>
    static T Construct() {
        return T();
    }
    template <class T>
    static std::unique_ptr<T> MakeUnique() {
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_unique<T>();
        } else {
            return std::unique_ptr<T>(new T());
        }
    }
    template <class T>
    static std::shared_ptr<T> MakeShared() {
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_shared<T>();
        } else {
            return std::shared_ptr<T>(new T());
        }
    }
};

// Finds members by name: a sorted index built once per record type and name
// choice. Exact matches come first; FindIgnoreCase folds ASCII letters.
class MemberLookup {
public:
    explicit MemberLookup(std::span<const std::string_view> names);

    // The member's index, or -1.
    int Find(std::string_view name) const;
    int FindIgnoreCase(std::string_view name) const;

private:
    struct Slot {
        std::string_view name;
        int index;
    };
    std::vector<Slot> exact_;
    std::vector<Slot> folded_;
};

enum class NameChoice : std::uint8_t { Member, Json };

// Whether any member of T has a former name; readers test it at compile time
// so that tables without one pay nothing.
template <class T>
inline constexpr bool kHasFormerNames = [] {
    for (const MemberInfo& info : FieldTableOf<T>.Infos()) {
        if (!info.formerName.empty()) return true;
    }
    return false;
}();

// The index of the member whose former name is `name`, or -1.
template <class T>
constexpr int FindFormerName(std::string_view name) {
    constexpr auto infos = FieldTableOf<T>.Infos();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (!infos[i].formerName.empty() && infos[i].formerName == name) return static_cast<int>(i);
    }
    return -1;
}

template <class T, NameChoice Choice>
const MemberLookup& MemberLookupOf() {
    static const MemberLookup lookup = [] {
        constexpr auto infos = FieldTableOf<T>.Infos();
        std::array<std::string_view, infos.size()> names{};
        for (std::size_t i = 0; i < infos.size(); ++i) {
            names[i] = Choice == NameChoice::Json ? infos[i].jsonName : infos[i].name;
        }
        return MemberLookup(names);
    }();
    return lookup;
}

// ---- Enumeration names ----

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E, std::size_t N>
struct EnumNameTable {
    std::string_view typeName;
    std::array<EnumName<E>, N> names;

    constexpr std::string_view ShortName() const {
        const auto colon = typeName.rfind(':');
        return colon == std::string_view::npos ? typeName : typeName.substr(colon + 1);
    }
    // The first name given for `value`, or none.
    constexpr std::optional<std::string_view> NameOf(E value) const {
        for (const auto& entry : names) {
            if (entry.value == value) return entry.name;
        }
        return std::nullopt;
    }
    // An exact match first, then one ignoring ASCII case.
    constexpr std::optional<E> Parse(std::string_view text) const {
        for (const auto& entry : names) {
            if (entry.name == text) return entry.value;
        }
        for (const auto& entry : names) {
            if (EqualsIgnoreCase(entry.name, text)) return entry.value;
        }
        return std::nullopt;
    }
    constexpr bool IsDefined(E value) const { return NameOf(value).has_value(); }

private:
    static constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (Fold(a[i]) != Fold(b[i])) return false;
        }
        return true;
    }
};

template <class E, class... Names>
constexpr auto MakeEnumNames(std::string_view typeName, Names... names) {
    static_assert(std::is_enum_v<E>);
    return EnumNameTable<E, sizeof...(Names)>{typeName, {{names...}}};
}

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires {
    VornakEnumNames(TypeTag<E>{});
};

template <class E>
requires HasEnumNames<E>
inline constexpr auto EnumNamesOf = VornakEnumNames(TypeTag<E>{});

}  // namespace base

// ---- Macros ----

// Applies m(data, item) to every item, comma-separated (up to 255 items).
#define VORNAK_PP_PARENS ()
#define VORNAK_PP_EXPAND(...) VORNAK_PP_EXPAND3(VORNAK_PP_EXPAND3(VORNAK_PP_EXPAND3(VORNAK_PP_EXPAND3(__VA_ARGS__))))
#define VORNAK_PP_EXPAND3(...) VORNAK_PP_EXPAND2(VORNAK_PP_EXPAND2(VORNAK_PP_EXPAND2(VORNAK_PP_EXPAND2(__VA_ARGS__))))
#define VORNAK_PP_EXPAND2(...) VORNAK_PP_EXPAND1(VORNAK_PP_EXPAND1(VORNAK_PP_EXPAND1(VORNAK_PP_EXPAND1(__VA_ARGS__))))
#define VORNAK_PP_EXPAND1(...) __VA_ARGS__
#define VORNAK_PP_FOR_EACH(m, data, ...) __VA_OPT__(VORNAK_PP_EXPAND(VORNAK_PP_FOR_EACH_STEP(m, data, __VA_ARGS__)))
#define VORNAK_PP_FOR_EACH_STEP(m, data, item, ...) \
    m(data, item) __VA_OPT__(, VORNAK_PP_FOR_EACH_AGAIN VORNAK_PP_PARENS(m, data, __VA_ARGS__))
#define VORNAK_PP_FOR_EACH_AGAIN() VORNAK_PP_FOR_EACH_STEP

// Member entries, usable inside VORNAK_FIELD_TABLE and VORNAK_FRIEND_FIELD_TABLE.
#define VORNAK_FIELD(member) \
    ::base::MakeField<VornakSelf>(&VornakSelf::member, #member, ::base::MemberKind::PublicField)
#define VORNAK_PRIVATE_FIELD(member) \
    ::base::MakeField<VornakSelf>(&VornakSelf::member, #member, ::base::MemberKind::SerializedField)
#define VORNAK_HIDDEN_FIELD(member) \
    ::base::MakeField<VornakSelf>(&VornakSelf::member, #member, ::base::MemberKind::PrivateField)
#define VORNAK_PROPERTY(Name) ::base::MakeProperty<VornakSelf>(&VornakSelf::Name, &VornakSelf::Set##Name, #Name)
#define VORNAK_GETTER(Name) ::base::MakeProperty<VornakSelf>(&VornakSelf::Name, nullptr, #Name)
#define VORNAK_BASE(BaseType) \
    ::base::BaseRecord<BaseType> {}

// The table, at namespace scope of the record.
#define VORNAK_FIELD_TABLE(Type, ...)                                                \
    [[maybe_unused]] inline constexpr auto VornakFieldTable(::base::TypeTag<Type>) { \
        using VornakSelf = Type;                                                     \
        return ::base::MakeFieldTable<VornakSelf>(#Type __VA_OPT__(, ) __VA_ARGS__); \
    }
// The table inside the record's body, with access to its non-public members.
#define VORNAK_FRIEND_FIELD_TABLE(Type, ...)                                         \
    friend constexpr auto VornakFieldTable(::base::TypeTag<Type>) {                  \
        using VornakSelf = Type;                                                     \
        return ::base::MakeFieldTable<VornakSelf>(#Type __VA_OPT__(, ) __VA_ARGS__); \
    }                                                                                \
    friend struct ::base::FieldAccess;

#define VORNAK_PP_FIELD_ITEM(data, member) VORNAK_FIELD(member)
// Public fields only, named as declared.
#define VORNAK_FIELDS(Type, ...) \
    VORNAK_FIELD_TABLE(Type __VA_OPT__(, VORNAK_PP_FOR_EACH(VORNAK_PP_FIELD_ITEM, ~, __VA_ARGS__)))
#define VORNAK_FIELDS_DERIVED(Type, BaseType, ...) \
    VORNAK_FIELD_TABLE(Type,                       \
                       VORNAK_BASE(BaseType) __VA_OPT__(, VORNAK_PP_FOR_EACH(VORNAK_PP_FIELD_ITEM, ~, __VA_ARGS__)))
#define VORNAK_FRIEND_FIELDS(Type, ...) \
    VORNAK_FRIEND_FIELD_TABLE(Type __VA_OPT__(, VORNAK_PP_FOR_EACH(VORNAK_PP_FIELD_ITEM, ~, __VA_ARGS__)))

#define VORNAK_PP_ENUM_ITEM(Enum, name) \
    ::base::EnumName<Enum> { Enum::name, #name }
// Names of an enumeration's members, at namespace scope of the enumeration.
#define VORNAK_ENUM_NAMES(Enum, ...)                                                         \
    [[maybe_unused]] inline constexpr auto VornakEnumNames(::base::TypeTag<Enum>) {          \
        return ::base::MakeEnumNames<Enum>(                                                  \
            #Enum __VA_OPT__(, VORNAK_PP_FOR_EACH(VORNAK_PP_ENUM_ITEM, Enum, __VA_ARGS__))); \
    }
