#pragma once
// The sign-in providers of the back-end client, declared ahead of it (the
// preference store keeps the chosen one and the linked ones).

#include "base/FieldTable.h"

#include <cstdint>

namespace Vornak::Nested::HttpController {

enum class AuthenticationProvider : std::int32_t { Google = 0, Facebook = 1 };
VORNAK_ENUM_NAMES(AuthenticationProvider, Google, Facebook)

}  // namespace Vornak::Nested::HttpController
