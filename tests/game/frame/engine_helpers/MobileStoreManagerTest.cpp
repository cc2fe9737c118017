// The store page: the address, the started callback at once, the closed
// callback at the first return to the app only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application/ApplicationState.h"
#include "game/frame/engine_helpers/MobileStoreManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::MobileStoreManager;

TEST(MobileStoreManagerTest, TheClosedCallbackRunsOnceAtTheFirstResume) {
    engine::testing::HeadlessEngine::Options options;
    options.application.identifier = "com.example.vornak";
    engine::testing::HeadlessEngine h(options);
    h.Launch();
    std::vector<std::string> calls;
    MobileStoreManager store;
    store.Initialize("123456");
    store.OpenGameStorePage([&] { calls.push_back("started"); }, [&] { calls.push_back("closed"); });
    EXPECT_EQ(h.engine().application().openedUrls(),
              std::vector<std::string>{"market://details?id=com.example.vornak"});
    EXPECT_EQ(calls, std::vector<std::string>{"started"});
    h.Step();
    h.engine().NotifyPause(true);
    EXPECT_EQ(calls.size(), 1u);
    h.engine().NotifyPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "closed"}));
    h.engine().NotifyPause(false);  // before the watcher is gone at the frame's end
    h.Step();
    h.engine().NotifyPause(true);
    h.engine().NotifyPause(false);
    EXPECT_EQ(calls.size(), 2u);

    store.OpenGameStorePage({}, {});  // either callback may be missing
    h.engine().NotifyPause(true);
    h.engine().NotifyPause(false);
    EXPECT_EQ(h.engine().application().openedUrls().size(), 2u);
}

}  // namespace
