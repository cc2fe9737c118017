#pragma once
// What a routine runs under on a runner: nothing, a text, an engine object
// (its contract: the routine lives no longer than the object), or the runner
// or buffer itself (routines started without a key).

#include <cstdint>
#include <string>
#include <variant>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace Quellix::Ostrel {

class RoutineKey {
public:
    RoutineKey() = default;
    RoutineKey(std::string text) : m_Key(std::move(text)) {}    // NOLINT
    RoutineKey(const char* text) : m_Key(std::string(text)) {}  // NOLINT
    // A handle never set is no key; a destroyed object stays its own key.
    RoutineKey(engine::Ref<engine::Object> contract) {  // NOLINT
        if (contract.isSet()) m_Key = std::move(contract);
    }
    // The runner's own key.
    static RoutineKey Owner(const void* runner) {
        RoutineKey key;
        key.m_Key = OwnerKey{runner};
        return key;
    }
    bool IsOwner() const { return std::holds_alternative<OwnerKey>(m_Key); }

    bool IsNone() const { return std::holds_alternative<std::monostate>(m_Key); }
    const std::string* Text() const { return std::get_if<std::string>(&m_Key); }
    const engine::Ref<engine::Object>* Contract() const { return std::get_if<engine::Ref<engine::Object>>(&m_Key); }

    // The same object, or texts with the same characters.
    bool operator==(const RoutineKey& other) const = default;

    // Text keys by their characters, objects by instance id, owners by address.
    int32_t GetHashCode() const;

private:
    struct OwnerKey {
        const void* owner = nullptr;
        bool operator==(const OwnerKey&) const = default;
    };
    std::variant<std::monostate, std::string, engine::Ref<engine::Object>, OwnerKey> m_Key;
};

}  // namespace Quellix::Ostrel
