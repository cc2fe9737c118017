/*
 * Checks and converts the pieces of a JSON modifier set for the templated reader in the header,
 * which calls in here for stat numbers, part names, part values and errors. Keeping these steps
 * free of the stat type lets one compiled copy serve every stat enum.
 */
#include "game/sim/stats/StatModifierSetJson.h"

#include <cmath>
#include <string>

#include "base/NumberParse.h"
#include "engine/json/PackageScalars.h"

namespace Vornak::Game::SinglePlayer::detail {

namespace {

// Doubles from here up round to infinity as floats: FLT_MAX plus half its ulp.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// The order fixes the indices that ModifierPartIndex returns, and the reader's array of pointers
// to add, mulBuff and mulDebuff has to match it.
constexpr std::string_view kParts[] = {"add", "mulBuff", "mulDebuff"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

float ReadModifierPart(const engine::json::Node& node, std::string_view stat, std::string_view part) {
    const std::string where = "the " + std::string(part) + " of stat " + Quoted(stat);
    // Booleans, null, arrays and objects stop here; a string goes on to ReadAsDouble, whose error
    // is rethrown with the stat and part named.
    if (!node.is_number() && !node.is_string()) {
        throw base::JsonException("Cannot read " + where + ": " + engine::json::detail::ValueText(node) +
                                  " is not a number.");
    }
    double value = 0.0;
    try {
        value = engine::json::detail::ReadAsDouble(node, {});
    } catch (const base::JsonException& e) {
        throw base::JsonException("Cannot read " + where + ": " + e.Message());
    }
    // The check comes before the cast because 1e39 has no float value. NaN needs isfinite, as it
    // compares false with any limit. A tiny number such as 1e-50 passes and becomes 0.
    if (!std::isfinite(value) || std::fabs(value) >= kFloatOverflow) {
        throw base::JsonException("Cannot read " + where + ": " + engine::json::detail::ValueText(node) +
                                  " is not a finite float.");
    }
    return static_cast<float>(value);
}

int ModifierPartIndex(std::string_view name) {
    for (int i = 0; i < 3; ++i) {
        if (name == kParts[i]) return i;
    }
    // "MULBUFF" gives 1 here. If an object holds both "add" and "ADD", both map to 0 and the one
    // read later wins.
    for (int i = 0; i < 3; ++i) {
        if (EqualsIgnoreCase(name, kParts[i])) return i;
    }
    return -1;
}

void ThrowUnknownStat(std::string_view name) {
    throw base::JsonException("Unknown stat " + Quoted(name) + " in a modifier set.");
}

void ThrowNotAnObject(std::string_view stat) {
    if (stat.empty()) throw base::JsonException("A modifier set must be a JSON object.");
    throw base::JsonException("The modifier of stat " + Quoted(stat) + " must be a JSON object.");
}

// Stays 64 bits wide so that ParseStat can detect narrowing: 4294967297 would become 1, maxSpeed,
// in a 32-bit enum, but fails the comparison with the original number.
std::optional<std::int64_t> ParseStatNumber(std::string_view name) {
    std::int64_t number = 0;
    if (name.empty() || !base::TryParseNumber(name, number)) return std::nullopt;
    return number;
}

}  // namespace Vornak::Game::SinglePlayer::detail
