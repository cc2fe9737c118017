#include "base/Regex.h"

#include "base/Exceptions.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace base {

namespace {

// Bounds the backtracking memory one match may use, next to the step limit.
constexpr std::uint32_t kDepthLimit = 10'000;
// PCRE2 counts its steps anew at every starting position, so a pattern that
// stays just under the limit at each of them (`(?:a?){16}[bc]` on a long run
// of a's) takes seconds. Every pattern item tried is counted once over the
// whole match instead, by a callout; a step tries a few items.
constexpr std::uint64_t kItemsPerStep = 10;

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length < 0 ? "error " + std::to_string(code)
                      : std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

int CountItem(pcre2_callout_block*, void* itemsLeft) {
    auto& left = *static_cast<std::uint64_t*>(itemsLeft);
    if (left == 0) return PCRE2_ERROR_MATCHLIMIT;
    --left;
    return 0;
}

}  // namespace

struct Regex::Compiled {
    std::unique_ptr<pcre2_code, CodeFree> code;
    // Copied for every match, which counts its items in its own copy.
    std::unique_ptr<pcre2_match_context, MatchContextFree> context;
    std::uint64_t itemLimit = 0;
};

Regex::Regex(std::string_view pattern, RegexOptions options, std::uint32_t matchLimit)
    : pattern_(pattern), compiled_(std::make_unique<Compiled>()) {
    if (pattern_.size() > kMaxPatternLength) {
        throw ArgumentException("The pattern is " + std::to_string(pattern_.size()) + " bytes long; at most " +
                                    std::to_string(kMaxPatternLength) + " are allowed.",
                                "pattern");
    }
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_AUTO_CALLOUT;
    if (HasFlag(options, RegexOptions::IgnoreCase)) flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    compiled_->code.reset(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), flags, &error, &offset, nullptr));
    if (!compiled_->code) {
        throw ArgumentException(
            "Invalid pattern '" + pattern_ + "' at offset " + std::to_string(offset) + ". " + ErrorText(error),
            "pattern");
    }
    compiled_->context.reset(pcre2_match_context_create(nullptr));
    if (!compiled_->context) throw InvalidOperationException("Out of memory for a regex.");
    pcre2_set_match_limit(compiled_->context.get(), matchLimit);
    pcre2_set_depth_limit(compiled_->context.get(), kDepthLimit);
    pcre2_set_heap_limit(compiled_->context.get(), kHeapLimitKiB);
    compiled_->itemLimit = std::uint64_t{matchLimit} * kItemsPerStep;
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

RegexOutcome Regex::Evaluate(std::string_view text) const {
    if (text.size() > kMaxSubjectLength) return RegexOutcome::LimitExceeded;
    const std::unique_ptr<pcre2_match_data, MatchDataFree> data(
        pcre2_match_data_create_from_pattern(compiled_->code.get(), nullptr));
    const std::unique_ptr<pcre2_match_context, MatchContextFree> context(
        pcre2_match_context_copy(compiled_->context.get()));
    if (!data || !context) throw InvalidOperationException("Out of memory for a regex match.");
    std::uint64_t itemsLeft = compiled_->itemLimit;
    pcre2_set_callout(context.get(), CountItem, &itemsLeft);
    // An empty view may have no storage; PCRE2 wants a pointer in any case.
    const char* subject = text.data() ? text.data() : "";
    const int result = pcre2_match(compiled_->code.get(), reinterpret_cast<PCRE2_SPTR>(subject), text.size(), 0, 0,
                                   data.get(), context.get());
    if (result >= 0) return RegexOutcome::Match;
    switch (result) {
        case PCRE2_ERROR_NOMATCH: return RegexOutcome::NoMatch;
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        case PCRE2_ERROR_NOMEMORY: return RegexOutcome::LimitExceeded;
        default: throw InvalidOperationException("Regex match failed: " + ErrorText(result));
    }
}

}  // namespace base
