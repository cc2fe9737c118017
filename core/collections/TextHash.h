#pragma once
// The hash of texts used by string keys and once-only log keys: fast and well
// spread, and the same in every run, so that enumeration orders of string-keyed
// maps (and the JSON objects written from them) are reproducible.

#include <cstdint>
#include <string_view>

namespace Quellix::Ostrel {

int32_t HashText(std::string_view text);

}  // namespace Quellix::Ostrel
