/*
 * Runs TakePageCallOption over a table of argument lists. Each case gives the index to start from,
 * the expected outcome, the index left behind and the call to be recorded, if there is one.
 */
#include "app/PageCallOption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak::app {
namespace {

TEST(PageCallOptionTest, TakesTheOptionAndItsValueOnly) {
    struct Case {
        std::vector<std::string> arguments;
        int at;
        OptionTaken taken;
        int next;
        const char* name;
        const char* value;
    };
    // The index ends on the last argument consumed: 2 after a value, still 1 when the value is
    // missing. "=Bob" is refused for its empty name yet moves to 2, while a name without '=' gets
    // an empty argument.
    const Case cases[] = {
        {{"vornak", "--page-call", "SetNicknameJSInvoke=Bob"}, 1, OptionTaken::Taken, 2, "SetNicknameJSInvoke", "Bob"},
        {{"vornak", "--page-call", "ConnectFromHTML"}, 1, OptionTaken::Taken, 2, "ConnectFromHTML", ""},
        {{"vornak", "--headless"}, 1, OptionTaken::NotThisOption, 1, nullptr, nullptr},
        {{"vornak", "--page-call"}, 1, OptionTaken::Malformed, 1, nullptr, nullptr},
        {{"vornak", "--page-call", "=Bob"}, 1, OptionTaken::Malformed, 2, nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.back());
        std::vector<std::string> arguments = test.arguments;
        std::vector<char*> argv;
        // The pointers lead into this case's copies, so the strings must stay unchanged until the
        // call returns.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        std::vector<platform::PageCall> calls;
        int i = test.at;
        EXPECT_EQ(TakePageCallOption(static_cast<int>(argv.size()), argv.data(), i, calls), test.taken);
        EXPECT_EQ(i, test.next);
        if (test.name != nullptr) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].name, test.name);
            EXPECT_EQ(calls[0].argument, test.value);
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

}  // namespace
}  // namespace vornak::app
