/*
 * Checks which addresses the browser accepts and that it records only those, in order and as
 * written, using a headless engine for the log.
 */
#include "platform/apps/Browser.h"

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(BrowserTest, OpensOnlyWebAndStoreAddresses) {
    engine::testing::HeadlessEngine h;
    Browser browser(h.engine().log());
    // The scheme matches in either case, as "HTTP:" shows, but it is not enough alone: a bare
    // "https:" and an address with a space are refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/more-games", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.example.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x", false},
        {"https:", false},
        {"https://example.com/a b", false},
        {"no scheme", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& [address, opens] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(browser.Open(address), opens);
        if (opens) expected.emplace_back(address);
    }
    EXPECT_EQ(browser.opened(), expected);
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Log).front(), "Opened: https://example.com/more-games");
    // One warning for each of the seven refused cases.
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning).size(), 7u);
}

TEST(BrowserTest, StorePageOfAPackage) {
    engine::testing::HeadlessEngine h;
    Browser browser(h.engine().log());
    EXPECT_TRUE(browser.OpenStorePage("com.quellix.vornak"));
    // The & would start a second query parameter in the store address, so such a package name is
    // refused.
    EXPECT_FALSE(browser.OpenStorePage("com.x&id=evil"));
    EXPECT_FALSE(browser.OpenStorePage(""));
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"market://details?id=com.quellix.vornak"}));
}

}  // namespace
}  // namespace platform
