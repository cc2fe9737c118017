#pragma once
// The JSON package's serializer settings, named as the package names them.
// A default-constructed object holds the package's own factory defaults; the
// process-wide default object is kept by JsonConvert (the core library
// installs its own values into it at program load).

#include <cstdint>

#include "base/EnumFlags.h"

namespace engine::json {

enum class Formatting : std::uint8_t { None, Indented };

enum class NullValueHandling : std::uint8_t {
    Include,  // null members are written; a JSON null sets the member to null
    Ignore,   // null members are left out; a JSON null leaves the member unchanged
};

// Flags: IgnoreAndPopulate = Ignore | Populate.
enum class DefaultValueHandling : std::uint8_t {
    Include = 0,
    Ignore = 1,    // members equal to their default are left out when writing
    Populate = 2,  // members missing from the text are set to their default when reading
    IgnoreAndPopulate = 3,
};
VORNAK_FLAG_OPERATORS(DefaultValueHandling)

enum class MissingMemberHandling : std::uint8_t { Ignore, Error };

enum class ObjectCreationHandling : std::uint8_t {
    Auto,     // fill existing member objects and collections in place (lists are appended to)
    Reuse,    // the same, for the types here
    Replace,  // always make new member objects and collections
};

enum class ReferenceLoopHandling : std::uint8_t {
    Error,      // a member leading back to an object being written is an error
    Ignore,     // such a member is skipped
    Serialize,  // written again, until the depth limit stops it
};

// Object identities are never written or read.
enum class PreserveReferencesHandling : std::uint8_t { None };
// Type names are never written, and metadata members ("$type", "$id", "$ref")
// are plain members when reading.
enum class TypeNameHandling : std::uint8_t { None };

enum class ConstructorHandling : std::uint8_t {
    Default,                           // records whose constructor is not public cannot be made
    AllowNonPublicDefaultConstructor,  // they can
};

enum class DateFormatHandling : std::uint8_t { IsoDateFormat };
enum class DateTimeZoneHandling : std::uint8_t { Local, Utc, Unspecified, RoundtripKind };
// Whether strings in ISO 8601 date form are read as dates where the target
// is untyped (the node adapter of the core library asks for it).
enum class DateParseHandling : std::uint8_t { None, DateTime };

enum class FloatFormatHandling : std::uint8_t {
    String,        // NaN and the infinities as the strings "NaN", "Infinity", "-Infinity"
    Symbol,        // as the bare words NaN, Infinity, -Infinity (not valid JSON)
    DefaultValue,  // as 0.0
};

// Only the invariant culture exists here: numbers and dates never depend on
// the device's language.
enum class Culture : std::uint8_t { Invariant };

// Writes enumerations by name (case-insensitive names are read either way).
struct StringEnumConverter {
    bool enabled = false;
    bool allowIntegerValues = true;  // numbers are still accepted when reading

    friend bool operator==(const StringEnumConverter&, const StringEnumConverter&) = default;
};

struct JsonSerializerSettings {
    Formatting formatting = Formatting::None;
    NullValueHandling nullValueHandling = NullValueHandling::Include;
    DefaultValueHandling defaultValueHandling = DefaultValueHandling::Include;
    MissingMemberHandling missingMemberHandling = MissingMemberHandling::Ignore;
    ObjectCreationHandling objectCreationHandling = ObjectCreationHandling::Auto;
    ReferenceLoopHandling referenceLoopHandling = ReferenceLoopHandling::Error;
    PreserveReferencesHandling preserveReferencesHandling = PreserveReferencesHandling::None;
    TypeNameHandling typeNameHandling = TypeNameHandling::None;
    ConstructorHandling constructorHandling = ConstructorHandling::Default;
    DateFormatHandling dateFormatHandling = DateFormatHandling::IsoDateFormat;
    DateTimeZoneHandling dateTimeZoneHandling = DateTimeZoneHandling::RoundtripKind;
    DateParseHandling dateParseHandling = DateParseHandling::DateTime;
    FloatFormatHandling floatFormatHandling = FloatFormatHandling::String;
    Culture culture = Culture::Invariant;
    StringEnumConverter stringEnumConverter{};
    // Deeper nesting is refused when reading and when writing.
    int maxDepth = 256;

    friend bool operator==(const JsonSerializerSettings&, const JsonSerializerSettings&) = default;
};

}  // namespace engine::json
