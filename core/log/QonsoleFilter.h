#pragma once
// One ignore filter of the log facade: log types, and an optional regular
// expression tested against the message (PCRE2 with a bound on the work one
// match may do; a match that runs into the bound counts as no match, so the
// message is written rather than lost).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Regex.h"
#include "core/log/LogTypeFlags.h"

namespace Quellix::Ostrel {

struct QonsoleFilter {
    // Culture-invariant, single-line (the dot also matches a line feed), compiled.
    static constexpr int32_t REGEX_OPTS = 536;
    // 0.5 ms in 100-ns ticks. The expression engine bounds a match by its
    // steps instead; REGEX_MATCH_LIMIT is what stands for this time.
    static constexpr int64_t REGEX_TIMEOUT = 5000;
    static constexpr uint32_t REGEX_MATCH_LIMIT = base::Regex::kDefaultMatchLimit;

    bool Invert = false;
    LogTypeFlags Types = LogTypeFlags::None;
    // "Can be left empty to skip."
    std::string m_MessageRegex;
    // Built by RecompileRegex; never stored.
    std::shared_ptr<const base::Regex> m_Regex;

    // (type in Types and (no expression or the expression matches)) xor Invert.
    bool IsMatch(engine::LogType type, std::string_view message) const;
    // An invalid expression throws base::ArgumentException.
    void RecompileRegex();
    bool HasRegex() {
        RecompileRegex();
        return m_Regex != nullptr;
    }
};

}  // namespace Quellix::Ostrel
