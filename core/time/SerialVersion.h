#pragma once
// A version number held as its text and its numeric parts, with an optional
// tag ("1.2.3-beta" has the parts 1, 2, 3 and the tag "beta"). Parts compare
// one by one (a missing part counts as 0, so "1.2" equals "1.2.0"); equal
// parts then compare their tags ordinally, an untagged version first.
// Parsing never fails: a part that is no number is -1, a text without digits
// is version 1, an empty text the empty version.
//
// The engine stores only m_String and parses it again after restoring.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FieldTable.h"
#include "core/json/IReadJson.h"
#include "core/json/IWriteJson.h"

namespace Quellix::Ostrel {

class SerialVersion : public IReadJson, public IWriteJson {
public:
    static constexpr std::string_view SEPARATOR = ".";
    // Each ascending, as Strings::ContainsOnly expects.
    static constexpr std::string_view BASIC_CHARSET = ".0123456789v";
    // The characters that start a tag.
    static constexpr std::string_view TAG_DELIMS = " -+/abf";
    // Trimmed from both ends of a version text.
    static constexpr std::string_view TRIM_CHARS = "vV()-+";

    // The version of the single part 0.
    static const SerialVersion& None();

    SerialVersion() = default;
    explicit SerialVersion(std::string_view version) { Deserialize(version); }
    explicit SerialVersion(const char* version) { Deserialize(version == nullptr ? std::string_view() : version); }
    explicit SerialVersion(const std::vector<int32_t>& versionParts);

    // The numeric parts (the tag's slot not counted).
    int32_t Length() const;
    // Part i, or 0 where there is none.
    int32_t Item(int32_t i) const;
    int32_t operator[](int32_t i) const { return Item(i); }
    int32_t Major() const { return Item(0); }
    bool IsValid() const { return !m_String.empty() && Length() > 0; }
    bool HasTag() const { return m_TagIndex > 0; }
    std::string Tag() const { return HasTag() ? m_String.substr(static_cast<size_t>(m_TagIndex)) : std::string(); }

    const std::string& ToString() const { return m_String; }
    // With stripExtras, only the parts joined by ".".
    std::string ToString(bool stripExtras) const;
    // "major.minor.patch", followed by the tag's delimiter and the tag unless stripped.
    std::string ToSemverString(bool stripExtras) const;
    operator std::string() const { return m_String; }  // NOLINT: the text conversion
    // The text conversion of a version that may be absent.
    static std::string ToText(const SerialVersion* version) {
        return version == nullptr ? std::string() : version->m_String;
    }

    // 1 for an absent other.
    int32_t CompareTo(const SerialVersion* other) const { return other == nullptr ? 1 : DeepCompareTo(*other, false); }
    int32_t CompareTo(const SerialVersion& other) const { return DeepCompareTo(other, false); }
    int32_t DeepCompareTo(const SerialVersion& other, bool ignoreTag) const;

    // An absent other equals exactly the versions that are not valid.
    bool Equals(const SerialVersion* other) const { return other == nullptr ? !IsValid() : DeepEquals(*other, false); }
    bool Equals(const SerialVersion& other) const { return DeepEquals(other, false); }
    // Any other object by its text form.
    bool Equals(std::string_view text) const { return text == m_String; }
    bool DeepEquals(const SerialVersion& other, bool ignoreTag) const;
    friend bool operator==(const SerialVersion& a, const SerialVersion& b) { return a.Equals(b); }
    friend bool operator<(const SerialVersion& a, const SerialVersion& b) { return a.CompareTo(b) < 0; }

    // Bits 24-31 the major part, 20-23 and 16-19 the next two, 0-15 a mix of the rest.
    int32_t GetHashCode() const;

    // The engine's hooks around storing and restoring.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() { Deserialize(std::string(m_String)); }

    bool ReadJson(const std::any& json) override;
    std::string WriteJson(bool pretty) const override;

    // The version in the engine's description of the operating system
    // ("Android OS 9 / API-28 (PKQ1)", "Mac OS X 10.15.7", "Windows 10 (10.0.19041) 64bit").
    static SerialVersion ExtractOSVersion(std::string_view from);

    // The one parser behind construction, restoring and ReadJson.
    void Deserialize(std::string_view str);

private:
    VORNAK_FRIEND_FIELD_TABLE(SerialVersion, VORNAK_PRIVATE_FIELD(m_String), ::base::ReferenceType)

    void Clear();

    std::string m_String;
    // The parts, plus one trailing slot when there is a tag.
    std::vector<int32_t> m_Vers;
    int32_t m_TagIndex = -1;
};

}  // namespace Quellix::Ostrel
