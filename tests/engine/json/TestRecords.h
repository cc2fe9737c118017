/*
 * Supplies small records, each paired with a table that tells the JSON code which members it has
 * and under what names or marks. The records differ in the kind of member they hold: scalars,
 * containers, pointers, properties, private fields, inherited members and types that contain
 * themselves. Tables stand next to their type or inside it, and a member added to a record has to
 * be added to its table too. SparseSettings at the end builds serializer settings that go with the
 * records' defaults.
 */
#pragma once
// Records shared by the JSON package and engine utility tests.

#include "base/DateTime.h"
#include "base/Dictionary.h"
#include "base/FieldTable.h"
#include "engine/json/JsonSerializerSettings.h"
#include "engine/json/Node.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jsontest {

using engine::json::Node;

struct RewardData {
    std::int32_t fuds = 0;
    std::int32_t randomGenes = 0;
};
VORNAK_FIELDS(RewardData, fuds, randomGenes)

struct QuestData {
    RewardData reward;
    bool hasCondition = false;
    std::string conditionText;
    double updateTimeHours = 0;
};
VORNAK_FIELDS(QuestData, reward, hasCondition, conditionText, updateTimeHours)

enum class Mode : std::int32_t { Off = 0, On = 3, Turbo = 7 };
// The numbers have gaps, so a value cannot be confused with its position: On is 3, not 1. Unnamed
// below gets no such list, so it has only its number.
VORNAK_ENUM_NAMES(Mode, Off, On, Turbo)

enum class Unnamed : std::uint8_t { A = 0, B = 1 };

// Holds every integer width from 8 to 64 bits, signed and unsigned, so the limits of each can be
// tried on a single record.
struct Values {
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string text;
    Mode mode = Mode::Off;
    Unnamed unnamed = Unnamed::A;
};
VORNAK_FIELDS(Values, flag, i8, u8, i16, u16, i32, u32, i64, u64, f, d, text, mode, unnamed)

struct Containers {
    std::optional<std::int32_t> maybe;
    std::optional<std::string> maybeText;
    std::unique_ptr<RewardData> owned;
    std::shared_ptr<RewardData> shared;
    std::vector<std::int32_t> list;
    std::vector<RewardData> rewards;
    // The braces zero both floats; without them the array would start with indeterminate values.
    std::array<float, 2> pair{};
    std::map<std::string, std::int32_t> sorted;
    base::Dictionary<std::string, RewardData> dict;
    // JSON object names are strings, so the enum keys here and the integer keys below have to be
    // turned into text and back.
    base::Dictionary<Mode, std::int32_t> byMode;
    std::map<std::int32_t, std::string> byNumber;
    Node raw;
};
VORNAK_FIELDS(Containers, maybe, maybeText, owned, shared, list, rewards, pair, sorted, dict, byMode, byNumber, raw)

// A property, a renamed field; fields are written before properties.
class Reply {
public:
    std::int32_t Value() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }
    // Has no setter, which is why the table lists it as a getter and not as a property.
    std::int32_t Count() const { return 42; }
    std::string token;

private:
    std::int32_t value_ = 0;
};
// Value is listed ahead of token, yet token is written first because it is a field.
VORNAK_FIELD_TABLE(Reply, VORNAK_PROPERTY(Value), VORNAK_FIELD(token).JsonName("access_token"), VORNAK_GETTER(Count))

struct BaseRecord {
    std::int32_t a = 0;
};
VORNAK_FIELDS(BaseRecord, a)
struct DerivedRecord : BaseRecord {
    std::int32_t b = 0;
};
// Names the base as well, so that a is converted along with b.
VORNAK_FIELDS_DERIVED(DerivedRecord, BaseRecord, b)

// Every member kind and mark.
class Marked {
    // The table sits inside the class so that it can reach private members. _kept is listed twice,
    // as a private field and through the property Kept, so both entries touch one integer.
    VORNAK_FRIEND_FIELD_TABLE(Marked, VORNAK_FIELD(visible), VORNAK_PRIVATE_FIELD(_kept), VORNAK_HIDDEN_FIELD(_hidden),
                              VORNAK_FIELD(skipped).NotSerialized(), VORNAK_FIELD(packageIgnores).JsonIgnore(),
                              VORNAK_PRIVATE_FIELD(_named).JsonName("named"), VORNAK_PROPERTY(Kept),
                              ::base::Serializable)
public:
    // The six initial values all differ, so a result shows which member it came from.
    std::int32_t visible = 1;
    std::int32_t skipped = 2;
    std::int32_t packageIgnores = 3;
    std::int32_t Kept() const { return _kept; }
    void SetKept(std::int32_t value) { _kept = value; }
    // Hidden and Named are not in the table; they let a test look at the private values after a
    // read.
    std::int32_t Hidden() const { return _hidden; }
    std::int32_t Named() const { return _named; }

private:
    std::int32_t _kept = 4;
    std::int32_t _hidden = 5;
    std::int32_t _named = 6;
};

struct WithDefaults {
    std::int32_t hp = 100;
    std::string name = "x";
    Mode mode = Mode::On;
};
// The declared defaults repeat the initialisers of hp and mode, so the two must be changed
// together. The name starts as "x" but declares no default.
VORNAK_FIELD_TABLE(WithDefaults, VORNAK_FIELD(hp).Default(100), VORNAK_FIELD(name),
                   VORNAK_FIELD(mode).Default(Mode::On))

struct LoopNode {
    std::int32_t id = 0;
    // Shared links allow a node to be reached from itself. A test that ties such a loop has to cut
    // it again, or the nodes keep each other alive.
    std::shared_ptr<LoopNode> next;
    std::vector<std::shared_ptr<LoopNode>> children;
};
VORNAK_FIELDS(LoopNode, id, next, children)

class Hidden {
    VORNAK_FRIEND_FIELD_TABLE(Hidden, VORNAK_FIELD(x), ::base::NonPublicConstructor, ::base::ReferenceType)
    Hidden() = default;

public:
    std::int32_t x = 0;
};

struct HoldsHidden {
    // Starts null, so a holder can be made without calling Hidden's private constructor.
    std::unique_ptr<Hidden> inner;
};
VORNAK_FIELDS(HoldsHidden, inner)

struct Modes {
    // One enum type in three places, of which only named carries the StringEnum mark.
    Mode plain = Mode::Off;
    Mode named = Mode::Off;
    std::vector<Mode> list;
};
VORNAK_FIELD_TABLE(Modes, VORNAK_FIELD(plain), VORNAK_FIELD(named).StringEnum(), VORNAK_FIELD(list))

struct Cased {
    // The two names differ only in case, so a lookup that ignores case finds two candidates.
    std::int32_t value = 0;
    std::int32_t Value = 0;
};
VORNAK_FIELDS(Cased, value, Value)

struct Dated {
    base::DateTime when;
    std::optional<base::DateTime> maybe;
};
VORNAK_FIELDS(Dated, when, maybe)

struct TreeNode {
    // A vector of the type still being defined is allowed, and an empty one ends the nesting.
    std::vector<TreeNode> kids;
};
VORNAK_FIELDS(TreeNode, kids)

// Sparse texts: members at their default and nulls are left out, and what a
// text leaves out reads as the default. (The core library's defaults are its
// own: tests/core/json/JsonPackageAuthorityTest.cpp.)
inline engine::json::JsonSerializerSettings SparseSettings() {
    using namespace engine::json;
    // With these settings an hp of 100 in WithDefaults is not written, and a text without hp reads
    // back as 100.
    JsonSerializerSettings s;
    s.nullValueHandling = NullValueHandling::Ignore;
    s.defaultValueHandling = DefaultValueHandling::IgnoreAndPopulate;
    return s;
}

}  // namespace jsontest
