/*
 * Checks that a sign-in answers through exactly one of its two callbacks, and not before the main
 * thread's queue is run. The outcome follows the settings: an account leads to success, and no
 * account leads to failure with the configured error text.
 */
#include "platform/signin/AccountSignIn.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AccountSignInTest, ConfiguredAccountOrErrorArrivesOnTheMainThreadLater) {
    MainThreadCalls mainThread;
    AccountSignIn signIn(mainThread, {SignInAccount{"1", "token-1", "a@b.c", "Ann", "Bee", ""}});
    std::vector<std::string> heard;
    const auto success = [&](const SignInAccount& account) {
        heard.push_back("ok " + account.token + " " + account.displayName);
    };
    const auto failure = [&](const std::string& error) { heard.push_back("error " + error); };

    signIn.SignIn("client-1", success, failure);
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    mainThread.RunPending();
    // Changed only after the first answer was delivered, so each request has its own settings
    // throughout.
    signIn.SetSettings({std::nullopt, "Network error"});
    signIn.SignIn("client-2", success, failure);
    mainThread.RunPending();

    EXPECT_EQ(heard, (std::vector<std::string>{"ok token-1 Ann", "error Network error"}));
    EXPECT_EQ(signIn.requests(), (std::vector<std::string>{"client-1", "client-2"}));
}

}  // namespace
}  // namespace platform
