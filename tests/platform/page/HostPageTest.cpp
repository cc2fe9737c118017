/*
 * Checks how text from the host page becomes a named call and how such calls reach the code that
 * handles them. A call whose name has a receiver is delivered at once; otherwise it waits in the
 * page and is handed over when a receiver of that name is set. Calls in the other direction are
 * kept in a list and written to the engine's log, both in the order made.
 */
#include "platform/page/HostPage.h"

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HostPageTest, ParsesNameAndValue) {
    // Only the first equals sign splits the text, so a value may contain more of them; without one
    // the whole text is the name.
    const std::tuple<const char*, const char*, const char*> good[] = {
        {"SetNicknameJSInvoke=Bob", "SetNicknameJSInvoke", "Bob"},
        {"SetAuthTokenJSInvoke=a=b==", "SetAuthTokenJSInvoke", "a=b=="},
        {"SetServerNameJSInvoke=", "SetServerNameJSInvoke", ""},
        {"ConnectFromHTML", "ConnectFromHTML", ""},
    };
    for (const auto& [text, name, value] : good) {
        SCOPED_TRACE(text);
        const auto call = PageCall::Parse(text);
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->name, name);
        EXPECT_EQ(call->argument, value);
    }
    // An argument may be empty but a name may not.
    EXPECT_FALSE(PageCall::Parse("=value").has_value());
    EXPECT_FALSE(PageCall::Parse("").has_value());
}

TEST(HostPageTest, CallsWaitForTheirReceiverAndArriveInOrder) {
    engine::testing::HeadlessEngine h;
    HostPage page(h.engine().log());
    std::vector<std::string> heard;
    page.Call({"SetNicknameJSInvoke", "first"});
    page.Call({"SetServerPortJSInvoke", "9090"});
    page.Call({"SetNicknameJSInvoke", "second"});
    EXPECT_EQ(page.waiting(), 3u);

    page.SetReceiver("SetNicknameJSInvoke", [&](const std::string& value) { heard.push_back("nick " + value); });
    EXPECT_EQ(heard, (std::vector<std::string>{"nick first", "nick second"}));
    EXPECT_EQ(page.waiting(), 1u);

    // Setting this receiver delivers the waiting port call straight away, so the nested Call runs
    // while SetReceiver is still at work.
    page.SetReceiver("SetServerPortJSInvoke", [&](const std::string& value) {
        heard.push_back("port " + value);
        page.Call({"ConnectFromHTML", ""});  // a receiver calling on: waits for its own receiver
    });
    page.Call({"SetNicknameJSInvoke", "third"});
    EXPECT_EQ(heard, (std::vector<std::string>{"nick first", "nick second", "port 9090", "nick third"}));
    // The port call has left the queue and ConnectFromHTML has entered it, so the count is one
    // again.
    EXPECT_EQ(page.waiting(), 1u);

    page.RemoveReceiver("SetNicknameJSInvoke");
    page.Call({"SetNicknameJSInvoke", "later"});
    EXPECT_EQ(page.waiting(), 2u);
}

TEST(HostPageTest, CallsBackToThePageAreLoggedAndRecorded) {
    engine::testing::HeadlessEngine h;
    HostPage page(h.engine().log());
    page.CallBack("OnLoadingCompleted");
    page.CallBack("OnGameStart");
    EXPECT_EQ(page.callbacks(), (std::vector<std::string>{"OnLoadingCompleted", "OnGameStart"}));
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Log),
              (std::vector<std::string>{"Page callback: OnLoadingCompleted", "Page callback: OnGameStart"}));
}

}  // namespace
}  // namespace platform
