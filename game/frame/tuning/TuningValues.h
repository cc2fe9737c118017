#pragma once
// How a value asset of the tuning is made from its table: for each entry
// X(name, type) a field `_name_type`, a getter `gm_name_type()` (or
// `sv_name_type()` on the server asset) that returns it unchanged, and the
// field's entry in the asset's field table, so the asset file sets it.

#include "base/FieldTable.h"
#include "engine/math/Vector2.h"
#include "engine/resources/ScriptableObject.h"

#include <cstdint>
#include <string>

namespace Vornak::Global::TuningTypes {
using f = float;
using i = std::int32_t;
using d = double;
using b = bool;
using s = std::string;
using v = engine::Vector2;
using x = engine::Vector2;
}  // namespace Vornak::Global::TuningTypes

#define VORNAK_TUNING_FIELD(name, type) ::Vornak::Global::TuningTypes::type _##name##_##type{};
#define VORNAK_TUNING_GETTER_gm(name, type) \
    const ::Vornak::Global::TuningTypes::type& gm_##name##_##type() const { return _##name##_##type; }
#define VORNAK_TUNING_GETTER_sv(name, type) \
    const ::Vornak::Global::TuningTypes::type& sv_##name##_##type() const { return _##name##_##type; }
#define VORNAK_TUNING_TABLE_ENTRY(name, type) , VORNAK_PRIVATE_FIELD(_##name##_##type)

#define VORNAK_TUNING_VALUE_ASSET(Name, prefix, LIST)                                         \
    class Name : public ::engine::ScriptableObject {                                          \
    public:                                                                                   \
        LIST(VORNAK_TUNING_GETTER_##prefix)                                                   \
                                                                                              \
    private:                                                                                  \
        LIST(VORNAK_TUNING_FIELD)                                                             \
                                                                                              \
        friend constexpr auto VornakFieldTable(::base::TypeTag<Name>) {                       \
            using VornakSelf = Name;                                                          \
            return ::base::MakeFieldTable<VornakSelf>(#Name LIST(VORNAK_TUNING_TABLE_ENTRY)); \
        }                                                                                     \
        friend struct ::base::FieldAccess;                                                    \
    };
