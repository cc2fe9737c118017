/*
 * Builds the readable form of an ability and its upgrade from the enum name tables.
 */
#include "game/frame/events/AbilityTuple.h"

#include "protocol/config/VocabularyNames.h"

#include <optional>
#include <string_view>

namespace Vornak::GUI {

namespace {

template <class E>
std::string NameOf(E value) {
    const std::optional<std::string_view> name = base::EnumNamesOf<E>.NameOf(value);
    // The cast makes std::to_string print a number; a scoped enum does not convert by itself.
    return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}

}  // namespace

std::string AbilityTuple::ToString() const { return NameOf(id) + " (upgrade: " + NameOf(upgradeId) + ")"; }

}  // namespace Vornak::GUI
