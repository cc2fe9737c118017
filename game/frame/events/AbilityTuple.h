#pragma once
// One ability together with its upgrade: the key of the ability display
// table, and what ability events carry. Compared and hashed by both members.

#include <cstddef>
#include <functional>
#include <string>

#include "protocol/ids/AbilityID.h"
#include "protocol/ids/AbilityUpgradeID.h"

namespace Vornak::GUI {

struct AbilityTuple {
    using AbilityID = Common::Input::AbilityID;
    using AbilityUpgradeID = Common::Input::AbilityUpgradeID;

    AbilityID id = AbilityID::empty;
    AbilityUpgradeID upgradeId = AbilityUpgradeID::none;

    AbilityTuple() = default;
    AbilityTuple(AbilityID id, AbilityUpgradeID upgradeId) : id(id), upgradeId(upgradeId) {}

    // "lunge (upgrade: lungeLong)"; a value without a name prints its number.
    std::string ToString() const;

    friend bool operator==(const AbilityTuple&, const AbilityTuple&) = default;
};

}  // namespace Vornak::GUI

template <>
struct std::hash<Vornak::GUI::AbilityTuple> {
    std::size_t operator()(const Vornak::GUI::AbilityTuple& tuple) const noexcept {
        return (static_cast<std::size_t>(tuple.id) << 8) | static_cast<std::size_t>(tuple.upgradeId);
    }
};
