#pragma once
// Modifier sets in the JSON dialects: an object keyed by stat member names,
// each value {"add", "mulBuff", "mulDebuff"} with missing parts 0 and other
// members ignored. Reading fails with base::JsonException on an unknown stat
// (a member name, or the number of a declared member), on a part that is not
// a number, and on a number that is not finite or does not fit a float (the
// JSON package would narrow it unchecked). Records holding sets add their own
// name to the error (ConfigRecordJson.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Exceptions.h"
#include "base/FieldTable.h"
#include "engine/json/Node.h"
#include "engine/json/ValueKinds.h"
#include "game/sim/stats/StatModifier.h"

namespace Vornak::Game::SinglePlayer {

namespace detail {

// The number of a modifier part as a float; throws naming the stat and the part.
float ReadModifierPart(const engine::json::Node& node, std::string_view stat, std::string_view part);
// Which part a member names: 0 add, 1 mulBuff, 2 mulDebuff (exact, then ignoring
// case, as the package matches members); -1 for any other member.
int ModifierPartIndex(std::string_view name);
[[noreturn]] void ThrowUnknownStat(std::string_view name);
[[noreturn]] void ThrowNotAnObject(std::string_view stat);
// A member name, or the digits of a declared member's number.
std::optional<std::int64_t> ParseStatNumber(std::string_view name);

template <class T>
T ParseStat(std::string_view name) {
    if (const auto stat = base::EnumNamesOf<T>.Parse(name)) return *stat;
    if (const auto number = ParseStatNumber(name)) {
        const auto stat = static_cast<T>(*number);
        if (static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(stat)) == *number &&
            base::EnumNamesOf<T>.IsDefined(stat)) {
            return stat;
        }
    }
    ThrowUnknownStat(name);
}

template <class T>
std::string StatText(T stat) {
    if (const auto name = base::EnumNamesOf<T>.NameOf(stat)) return std::string(*name);
    return std::to_string(static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(stat)));
}

}  // namespace detail
}  // namespace Vornak::Game::SinglePlayer

namespace engine::json {

template <class T, class H, class E>
requires base::HasEnumNames<T>
struct JsonAdapter<base::Dictionary<T, Vornak::Game::SinglePlayer::StatModifier, H, E>> {
    using Set = base::Dictionary<T, Vornak::Game::SinglePlayer::StatModifier, H, E>;

    template <class W>
    static void Write(W& writer, const Set& set) {
        writer.BeginObject();
        for (const auto& [stat, modifier] : set) {
            writer.Key(Vornak::Game::SinglePlayer::detail::StatText(stat));
            writer.BeginObject();
            writer.Key("add");
            writer.Float(modifier.add);
            writer.Key("mulBuff");
            writer.Float(modifier.mulBuff);
            writer.Key("mulDebuff");
            writer.Float(modifier.mulDebuff);
            writer.EndObject();
        }
        writer.EndObject();
    }

    // Entries are added to the set (a stat given twice keeps the last); null
    // leaves the set empty.
    static void Read(const Node& node, Set& set) {
        namespace sim = Vornak::Game::SinglePlayer::detail;
        if (node.is_null()) {
            set.Clear();
            return;
        }
        if (!node.is_object()) sim::ThrowNotAnObject({});
        for (const auto& [name, value] : node.get_ref<const Node::object_t&>()) {
            const T stat = sim::ParseStat<T>(name);
            if (!value.is_object()) sim::ThrowNotAnObject(name);
            Vornak::Game::SinglePlayer::StatModifier modifier;
            float* const parts[] = {&modifier.add, &modifier.mulBuff, &modifier.mulDebuff};
            for (const auto& [partName, partValue] : value.template get_ref<const Node::object_t&>()) {
                const int index = sim::ModifierPartIndex(partName);
                if (index >= 0) *parts[index] = sim::ReadModifierPart(partValue, name, partName);
            }
            set.Set(stat, modifier);
        }
    }

    static bool IsDefault(const Set& set) { return set.Count() == 0; }
};

}  // namespace engine::json
