/*
 * Checks that AndroidIdentity gives the same identifier when asked directly and through
 * UserIdentity, and that neither success nor a Java exception leaves handles held on the bridge.
 * The working device lives in a block of its own, so it is gone before the failing one takes over
 * the same bridge.
 */
#include "engine/files/FileService.h"
#include "framework/device/AndroidIdentity.h"
#include "platform/android/AndroidDevice.h"
#include "platform/android/AndroidJavaException.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Quellix::testing {
namespace {

TEST(AndroidIdentityTest, TheNativeIdentifierIsStableAndAFailureGivesTheHandleBack) {
    engine::testing::TemporaryFolder folder;
    engine::FileService files;
    platform::AndroidBridge bridge;
    platform::AndroidDeviceSettings settings;
    settings.persistentDataPath = folder.path();
    {
        platform::AndroidDevice device(bridge, files, settings);
        const std::size_t held = bridge.liveHandles();  // the device's own
        const std::string first = AndroidIdentity::GetUniqueIdentifier(bridge);
        EXPECT_FALSE(first.empty());
        UserIdentity::SetNativeSource(AndroidIdentity::SourceOn(bridge));
        EXPECT_EQ(UserIdentity::UniqueIdentifier(), first);
        UserIdentity::SetNativeSource({});
        EXPECT_EQ(bridge.liveHandles(), held);
    }
    // Added before the second device is built, so that its identifier call throws.
    settings.failing.insert(std::string(AndroidIdentity::kClassName) + ".getUniqueIdentifier");
    platform::AndroidDevice failing(bridge, files, settings);
    // Counted afresh, because the second device holds handles of its own.
    const std::size_t held = bridge.liveHandles();
    EXPECT_THROW(AndroidIdentity::GetUniqueIdentifier(bridge), platform::AndroidJavaException);
    EXPECT_EQ(bridge.liveHandles(), held);
}

}  // namespace
}  // namespace Quellix::testing
