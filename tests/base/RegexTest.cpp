#include "base/Regex.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include "tests/support/BrowserBuild.h"

namespace {

TEST(Regex, MatchesAnywhereWithOptions) {
    const base::Regex plain("^Shader .* not supported$");
    EXPECT_TRUE(plain.IsMatch("Shader Foo/Bar not supported"));
    EXPECT_FALSE(plain.IsMatch("shader Foo not supported"));
    EXPECT_FALSE(plain.IsMatch("Shader Foo not supported!"));
    EXPECT_EQ(plain.Pattern(), "^Shader .* not supported$");

    const base::Regex caseless("warn(ing)?", base::RegexOptions::IgnoreCase);
    EXPECT_TRUE(caseless.IsMatch("a WARNING here"));
    EXPECT_FALSE(caseless.IsMatch("no"));
    EXPECT_TRUE(base::Regex("").IsMatch(""));
    EXPECT_TRUE(base::Regex("").IsMatch(std::string_view{}));
}

TEST(Regex, WorksOnUtf8AndToleratesMalformedSubjects) {
    const base::Regex dot("^.\\z");
    EXPECT_TRUE(dot.IsMatch("\xC3\xA9"));  // one character, two bytes
    EXPECT_TRUE(base::Regex("\xC3\x89t\xC3\xA9", base::RegexOptions::IgnoreCase).IsMatch("\xC3\xA9T\xC3\x89"));
    // Invalid bytes never match anything but are no error.
    const base::Regex word("abc");
    EXPECT_TRUE(word.IsMatch("\xFF\xFE abc \xC0"));
    EXPECT_FALSE(base::Regex("^.\\z").IsMatch("\xFF"));
}

TEST(Regex, InvalidPatternsThrowWithPcreMessage) {
    for (const char* pattern : {"(unclosed", "a{2,1}", "[z-a]", "\xFF"}) {
        try {
            base::Regex regex(pattern);
            ADD_FAILURE() << "accepted " << pattern;
        } catch (const base::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "pattern");
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(std::string("Invalid pattern '") + pattern + "' at offset ", 0), 0u) << message;
        }
    }
    try {
        base::Regex regex("(a");
        ADD_FAILURE() << "accepted (a";
    } catch (const base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid pattern '(a' at offset 2. missing closing parenthesis (Parameter 'pattern')");
    }
}

TEST(Regex, CatastrophicBacktrackingHitsTheLimitInsteadOfHanging) {
    const base::Regex evil("^(a+)+$", base::RegexOptions::None, 10'000);
    const std::string subject = std::string(40, 'a') + "b";
    EXPECT_EQ(evil.Evaluate(subject), base::RegexOutcome::LimitExceeded);
    EXPECT_FALSE(evil.IsMatch(subject));
    // The same pattern is fine on text it can decide quickly.
    EXPECT_EQ(evil.Evaluate("aaaa"), base::RegexOutcome::Match);
    EXPECT_EQ(evil.Evaluate("b"), base::RegexOutcome::NoMatch);

    // The steps count over every starting position together: this pattern
    // stays under the limit at each one, and would take seconds over 2,000.
    const base::Regex everywhere("(?:a?){16}[bc]");
    EXPECT_EQ(everywhere.Evaluate(std::string(2000, 'a')), base::RegexOutcome::LimitExceeded);
    EXPECT_EQ(everywhere.Evaluate(std::string(16, 'a') + "b"), base::RegexOutcome::Match);
}

TEST(Regex, LongPatternsManyGroupsAndLongSubjectsMeetLimits) {
    // Every backtracking frame holds all the captures: 2,000 empty groups
    // would take 64 MB a starting position, so the memory limit ends the match.
    std::string groups;
    for (int i = 0; i < 2000; ++i) groups += "()";
    const base::Regex manyGroups(groups + "$");
    EXPECT_EQ(manyGroups.Evaluate(std::string(100, 'a')), base::RegexOutcome::LimitExceeded);

    // A pattern past the length limit is refused before it is compiled.
    EXPECT_NO_THROW(base::Regex(std::string(base::Regex::kMaxPatternLength, 'a')));
    try {
        base::Regex regex(groups + groups + groups);
        ADD_FAILURE() << "accepted 12,000 bytes";
    } catch (const base::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "pattern");
        EXPECT_STREQ(e.what(), "The pattern is 12000 bytes long; at most 4096 are allowed. (Parameter 'pattern')");
    }

    // A subject past its limit is not searched: the outcome is unknown.
    const base::Regex last("b$");
    std::string subject(base::Regex::kMaxSubjectLength - 1, 'a');
    subject += 'b';
    EXPECT_EQ(last.Evaluate(subject), base::RegexOutcome::Match);
    subject += 'b';
    EXPECT_EQ(last.Evaluate(subject), base::RegexOutcome::LimitExceeded);
    EXPECT_FALSE(last.IsMatch(subject));
}

TEST(Regex, OnePatternServesManyThreads) {
    const base::Regex regex("^item-(\\d+)$");
    std::vector<int> matches(4, 0);
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                if (regex.IsMatch("item-" + std::to_string(i * (t + 1)))) ++matches[t];
                if (regex.IsMatch("item-x")) --matches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(matches, std::vector<int>(4, 500));
}

}  // namespace
