#pragma once
// An attribute key the in-house event log renames before it sends an event.

#include "base/FieldTable.h"

#include <string>

namespace Quellix::Analytics {

struct KeyReplacement {
    std::string Key;
    std::string ReplacementKey;
};
VORNAK_FIELDS(KeyReplacement, Key, ReplacementKey)

}  // namespace Quellix::Analytics
