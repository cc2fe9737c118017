/*
 * Names the networks a share can go to, with none for neither.
 */
#pragma once

#include "base/FieldTable.h"

#include <cstdint>

namespace Vornak::Config {

enum class ShareType : std::int32_t { none = 0, facebook = 1, twitter = 2 };
VORNAK_ENUM_NAMES(ShareType, none, facebook, twitter)

}  // namespace Vornak::Config
