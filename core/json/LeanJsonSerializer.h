#pragma once
// The lean writer: values to compact or indented JSON text.
//
// By the value's kind, in this order: none (empty std::any, nullptr, empty
// optional or pointer) is null; texts take the string rule; bools; types
// implementing IWriteJson insert their own text; maps (anything with keyed
// entries) are objects; other sequences are arrays; a single character is
// quoted unescaped; then integers, enumerations (by name), floating point
// ("R", NaN and the infinities as bare words), date-times (UTC, ISO 8601),
// durations (ticks), records with a field table (fields as an object), and
// any other value as its plain text form. A std::any is written by the kind
// it holds; kinds beyond the built-in ones are made known with
// RegisterAnyType<T>().
//
// Strings: \b \t \n \f \r \" \\ escaped, 32..126 as they are ('/' too), every
// other UTF-16 unit as \u and four lower-case hexadecimal digits.

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/DateTime.h"
#include "base/FieldTable.h"
#include "base/TimeSpan.h"
#include "core/collections/HashMap.h"
#include "core/json/IWriteJson.h"
#include "core/json/JsonTypeTraits.h"
#include "core/text/TypeMembers.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace Quellix::Ostrel {

namespace lean_detail {

using json_traits::Character;
using json_traits::Integer;
using json_traits::IsHashMap;
using json_traits::IsOptional;

template <class T>
struct IsSmartPointer : std::bool_constant<json_traits::IsShared<T>::value || json_traits::IsUnique<T>::value ||
                                           json_traits::IsJsonShared<T>::value> {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view>;
template <class T>
concept StdMap = requires(const T& t) {
    typename T::key_type;
    typename T::mapped_type;
    t.begin()->first;
    t.begin()->second;
};
template <class T>
concept KeyedEntries = IsHashMap<T>::value || StdMap<T>;
template <class T>
concept Sequence = !Text<T> && !KeyedEntries<T> && requires(const T& t) {
    std::begin(t);
    std::end(t);
};
template <class T>
concept PointerLike = IsSmartPointer<T>::value ||(std::is_pointer_v<T> && !Text<T>);
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

}  // namespace lean_detail

class LeanJsonSerializer {
public:
    // Containers nested deeper than this cannot be written (a container that
    // holds itself would otherwise recurse until the stack runs out).
    static constexpr int32_t MaxDepth = 256;

    // Writes obj into a pooled builder and returns the text; the builder goes
    // back to its pool, also after an error.
    template <class T>
    static std::string MakeString(const T& obj, bool pretty, int32_t indentIncr) {
        PooledText text;
        LeanJsonSerializer serializer(text.Builder(), nullptr, pretty, indentIncr);
        serializer.WriteValue(obj, true);
        serializer.Commit();
        return text.Take();
    }

    // Writes obj into the writer, then closes it (a file writer; others are
    // flushed), also after an error.
    template <class T>
    static void WriteTo(std::ostream& stream, const T& obj, bool pretty, int32_t indentIncr) {
        std::string buffer;
        LeanJsonSerializer serializer(buffer, &stream, pretty, indentIncr);
        serializer.WriteValue(obj, true);
        serializer.Flush();
    }

    // Makes a kind known to the writer when it is held in a std::any.
    template <class T>
    static void RegisterAnyType() {
        RegisterAnyWriter(
            typeid(T), [](LeanJsonSerializer& s, const std::any& value) { s.WriteValue(*std::any_cast<T>(&value)); });
    }
    using AnyWriter = void (*)(LeanJsonSerializer&, const std::any&);
    static void RegisterAnyWriter(const std::type_info& type, AnyWriter writer);

    LeanJsonSerializer(std::string& out, std::ostream* writer, bool pretty, int32_t indentIncr);
    ~LeanJsonSerializer();
    LeanJsonSerializer(const LeanJsonSerializer&) = delete;
    LeanJsonSerializer& operator=(const LeanJsonSerializer&) = delete;

    // One value. Engine objects are written by their fields only where
    // allowEngineObject is set (the top-level value); nested, they are null.
    template <class T>
    void WriteValue(const T& value, bool allowEngineObject = false);

    void WriteNull() { Put("null"); }
    void WriteBool(bool value) { Put(value ? std::string_view("true") : std::string_view("false")); }
    void WriteString(std::string_view text);
    void WriteInteger(int64_t value);
    void WriteUnsigned(uint64_t value);
    void WriteDouble(double value);
    void WriteCharacter(char32_t c);
    void WriteDateTime(const base::DateTime& value);
    void WriteAny(const std::any& value);
    void WriteRaw(std::string_view json) { Put(json); }

    // Containers: Begin, then Member or Element before each entry, then End.
    void BeginObject() { Open(m_OpenObj); }
    void Member(std::string_view key, bool first);
    void EndObject() { Close('}'); }
    void BeginArray() { Open(m_OpenArr); }
    void Element(bool first);
    void EndArray() { Close(']'); }

    // Hands what is written so far to the writer.
    void Flush();

private:
    // A builder borrowed from the pool for one text.
    class PooledText {
    public:
        PooledText();
        ~PooledText();
        PooledText(const PooledText&) = delete;
        PooledText& operator=(const PooledText&) = delete;
        std::string& Builder() { return m_Builder; }
        std::string Take();

    private:
        std::string m_Builder;
    };

    // Text is put into a chunk of the serializer's own, a bounds check per
    // piece instead of the string's bookkeeping per append, and appended to
    // m_Out when the chunk is full (Spill) and at the end (Commit). A piece
    // larger than the chunk gets a buffer of its own.
    static constexpr size_t kChunk = 4096;
    char* Room(size_t n) {
        if (static_cast<size_t>(m_End - m_Pos) < n) Spill(n);
        return m_Pos;
    }
    void Spill(size_t n);
    void Commit();
    void Put(char c) {
        *Room(1) = c;
        ++m_Pos;
    }
    void Put(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        m_Pos += text.size();
    }
    // One or two characters (the punctuation), without a call.
    void PutShort(std::string_view text) {
        char* const o = Room(2);
        o[0] = text[0];
        if (text.size() > 1) o[1] = text[1];
        m_Pos += text.size();
    }
    void PutIndent();

    // Inline: a parsed tree opens and closes a container for every few values.
    void Open(std::string_view opener) {
        if (++m_Depth > MaxDepth) ThrowTooDeep();
        m_Indent += m_IndentIncr;
        PutShort(opener);
    }
    void Close(char closer) {
        --m_Depth;
        m_Indent -= m_IndentIncr;
        if (m_Pretty) CloseLine();
        Put(closer);
        if (m_Writer != nullptr) FlushIfFull();
    }
    [[noreturn]] static void ThrowTooDeep();
    void CloseLine();
    void FlushIfFull();
    // The generic tree's containers and values, the common case of WriteAny;
    // WriteParsed is false, having written nothing, for other kinds.
    void WriteJsonObject(const HashMap<std::string, std::any>& map);
    void WriteJsonArray(const std::vector<std::any>& list);
    bool WriteParsed(const std::any& value);
    void WriteOtherAny(const std::any& value);

    template <class M>
    void WriteMap(const M& map);
    template <class S>
    void WriteSequence(const S& sequence);
    template <class T>
    void WriteFields(const T& record, bool allFields);
    template <class K>
    void WriteKeyText(const K& key, bool first);
    template <class T>
    void WriteOther(const T& value, bool allowEngineObject);

    std::string& m_Out;
    char* m_Base = nullptr;  // the buffer in use: m_Chunk or m_Large
    char* m_Pos = nullptr;   // the end of what it holds
    char* m_End = nullptr;   // the end of its room
    std::unique_ptr<char[]> m_Large;
    std::ostream* m_Writer;
    int32_t m_Indent = 0;
    bool m_Pretty;
    int32_t m_IndentIncr;
    int32_t m_Depth = 0;
    std::string_view m_OpenObj;
    std::string_view m_OpenArr;
    std::string_view m_Comma;
    std::string_view m_Colon;
    std::array<char, kChunk> m_Chunk;  // left uninitialised: only what is put is read
};

// ---------------------------------------------------------------------------

template <class T>
void LeanJsonSerializer::WriteValue(const T& value, bool allowEngineObject) {
    using namespace lean_detail;
    if constexpr (std::is_same_v<T, std::any>) {
        WriteAny(value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        WriteNull();
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(*value, allowEngineObject);
        } else {
            WriteNull();
        }
    } else if constexpr (PointerLike<T>) {
        if (value) {
            WriteValue(*value, allowEngineObject);
        } else {
            WriteNull();
        }
    } else if constexpr (IsRef<T>::value) {
        if (allowEngineObject && value) {
            WriteValue(*value, true);
        } else {
            WriteNull();
        }
    } else if constexpr (Text<T>) {
        WriteString(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        WriteBool(value);
    } else if constexpr (std::is_base_of_v<IWriteJson, T>) {
        WriteRaw(static_cast<const IWriteJson&>(value).WriteJson(m_Pretty));
    } else if constexpr (KeyedEntries<T>) {
        WriteMap(value);
    } else if constexpr (Sequence<T>) {
        WriteSequence(value);
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char8_t>) {
        WriteCharacter(static_cast<unsigned char>(value));
    } else if constexpr (Character<T>) {
        WriteCharacter(static_cast<char32_t>(value));
    } else {
        WriteOther(value, allowEngineObject);
    }
}

template <class T>
void LeanJsonSerializer::WriteOther(const T& value, bool allowEngineObject) {
    using namespace lean_detail;
    if constexpr (std::is_signed_v<T> && Integer<T>) {
        WriteInteger(value);
    } else if constexpr (Integer<T>) {
        WriteUnsigned(value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (base::HasEnumNames<T>) {
            if (const auto name = base::EnumNamesOf<T>.NameOf(value)) {
                WriteString(*name);
                return;
            }
        }
        // An enumeration value without a name prints as its number.
        using U = std::underlying_type_t<T>;
        WriteString(std::is_signed_v<U> ? std::to_string(static_cast<int64_t>(value))
                                        : std::to_string(static_cast<uint64_t>(value)));
    } else if constexpr (std::is_floating_point_v<T>) {
        WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, base::DateTime>) {
        WriteDateTime(value);
    } else if constexpr (std::is_same_v<T, base::TimeSpan>) {
        WriteInteger(value.Ticks());
    } else if constexpr (std::is_same_v<T, engine::LayerMask>) {
        WriteInteger(value.value);
    } else if constexpr (std::is_base_of_v<engine::Object, T>) {
        if (!allowEngineObject) {
            WriteNull();
        } else if constexpr (base::HasFieldTable<T>) {
            WriteFields(value, false);
        } else {
            BeginObject();
            EndObject();
        }
    } else if constexpr (base::HasFieldTable<T>) {
        constexpr auto flags = base::FieldTableOf<T>.flags;
        if constexpr ((flags & base::RecordFlags::Serializable) != 0) {
            WriteFields(value, false);
        } else if constexpr ((flags & base::RecordFlags::ReferenceType) == 0) {
            WriteFields(value, true);  // a value record: every field
        } else if constexpr (HasToString<T>) {
            WriteString(value.ToString());
        } else {
            WriteString(TypeMembers::NiceName(typeid(T)));
        }
    } else if constexpr (HasToString<T>) {
        WriteString(value.ToString());
    } else {
        WriteString(TypeMembers::NiceName(typeid(T)));
    }
}

template <class K>
void LeanJsonSerializer::WriteKeyText(const K& key, bool first) {
    using namespace lean_detail;
    if constexpr (Text<K>) {
        Member(std::string_view(key), first);
    } else if constexpr (std::is_enum_v<K> && base::HasEnumNames<K>) {
        const auto name = base::EnumNamesOf<K>.NameOf(key);
        Member(name ? *name : std::string_view(std::to_string(static_cast<int64_t>(key))), first);
    } else if constexpr (Integer<K> || std::is_enum_v<K>) {
        Member(std::is_signed_v<K> || std::is_enum_v<K> ? std::to_string(static_cast<int64_t>(key))
                                                        : std::to_string(static_cast<uint64_t>(key)),
               first);
    } else if constexpr (HasToString<K>) {
        Member(key.ToString(), first);
    } else {
        Member(TypeMembers::NiceName(typeid(K)), first);
    }
}

template <class M>
void LeanJsonSerializer::WriteMap(const M& map) {
    BeginObject();
    bool first = true;
    const auto entry = [&](const auto& key, const auto& value) {
        using K = std::remove_cvref_t<decltype(key)>;
        if constexpr (lean_detail::PointerLike<K> || lean_detail::IsOptional<K>::value) {
            if (!key) return;  // absent keys are skipped
            WriteKeyText(*key, first);
        } else {
            WriteKeyText(key, first);
        }
        first = false;
        WriteValue(value);
    };
    if constexpr (lean_detail::IsHashMap<M>::value) {
        map.ForEachEntry(entry);  // the enumeration order
    } else {
        for (const auto& [key, value] : map) entry(key, value);
    }
    EndObject();
}

template <class S>
void LeanJsonSerializer::WriteSequence(const S& sequence) {
    BeginArray();
    bool first = true;
    for (const auto& element : sequence) {
        Element(first);
        first = false;
        WriteValue(element);
    }
    EndArray();
}

template <class T>
void LeanJsonSerializer::WriteFields(const T& record, bool allFields) {
    BeginObject();
    bool first = true;
    base::FieldTableOf<T>.ForEach([&](const auto& member) {
        using E = std::remove_cvref_t<decltype(member)>;
        if constexpr (E::kIsField) {
            if (member.info.Has(base::MemberFlags::NotSerialized)) return;
            if (!allFields && member.info.kind == base::MemberKind::PrivateField) return;
            Member(member.info.name, first);
            first = false;
            WriteValue(member.Get(record));
        }
    });
    EndObject();
}

}  // namespace Quellix::Ostrel
