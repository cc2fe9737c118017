#pragma once
// A compiled regular expression (PCRE2, UTF-8 mode) with a bound on the work
// one match may do, for patterns that come from users: a pattern that would
// backtrack for ages reports the limit instead of hanging its caller.
//
// Matching is thread-safe: the compiled pattern is shared read-only and each
// match uses its own scratch data. Subjects that are not valid UTF-8 are
// matched as far as their valid parts go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/EnumFlags.h"

namespace base {

enum class RegexOptions : std::uint32_t {
    None = 0,
    IgnoreCase = 1,
};

VORNAK_FLAG_OPERATORS(RegexOptions)

enum class RegexOutcome {
    NoMatch,
    Match,
    // The match gave up at a limit (steps, memory or the subject's length);
    // what the text would have given is unknown.
    LimitExceeded,
};

class Regex {
public:
    // Backtracking steps one match may take, over every starting position
    // together (PCRE2's match limit counts them at each one alone).
    static constexpr std::uint32_t kDefaultMatchLimit = 100'000;
    // Memory for the backtracking frames of one match, in KiB (PCRE2's heap
    // limit). Each frame holds every capture, so a pattern with many groups
    // reaches this long before the step or depth limit.
    static constexpr std::uint32_t kHeapLimitKiB = 2048;
    // Longest pattern and subject, in bytes. The work of one match grows with
    // both, and neither comes longer from a sane filter or message.
    static constexpr std::size_t kMaxPatternLength = 4096;
    static constexpr std::size_t kMaxSubjectLength = 65536;

    // An invalid pattern throws ArgumentException with PCRE2's description
    // and offset; one longer than kMaxPatternLength throws it too.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None,
                   std::uint32_t matchLimit = kDefaultMatchLimit);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // Whether the pattern matches somewhere in the text; LimitExceeded for
    // a text longer than kMaxSubjectLength.
    RegexOutcome Evaluate(std::string_view text) const;
    // True only for a match; a match that hit the limit counts as none.
    bool IsMatch(std::string_view text) const { return Evaluate(text) == RegexOutcome::Match; }

    const std::string& Pattern() const { return pattern_; }

private:
    struct Compiled;
    std::string pattern_;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace base
