// The platform the build reports, by the platform the engine was started as.

#include <gtest/gtest.h>

#include "game/frame/engine_helpers/PlatformDetector.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::PlatformDetector;
using Platform = PlatformDetector::Platform;

TEST(PlatformDetectorTest, TheDesktopIsAndroidAndTheBrowserSwitchWebGL) {
    struct Case {
        engine::RuntimePlatform engine;
        Platform reported;
    };
    // A Linux player named outright has no counterpart and is reported as Unknown, although the
    // default engine above is reported as Android.
    const Case cases[] = {
        {engine::RuntimePlatform::Android, Platform::Android},
        {engine::RuntimePlatform::WebGLPlayer, Platform::WebGL},
        {engine::RuntimePlatform::IPhonePlayer, Platform::IOS},
        {engine::RuntimePlatform::LinuxPlayer, Platform::Unknown},
    };
    {
        // The block ends this engine before the loop starts the next one. It is not launched: the
        // detector needs just a constructed engine.
        engine::testing::HeadlessEngine h;  // the desktop build's default
        EXPECT_EQ(PlatformDetector::Get().platform, Platform::Android);
    }
    for (const Case& c : cases) {
        engine::testing::HeadlessEngine::Options options;
        options.application.platform = c.engine;
        // The platform is handed over with the options at construction, so a row cannot reuse the
        // engine of the row before.
        engine::testing::HeadlessEngine h(options);
        const PlatformDetector::PlatformData data = PlatformDetector::Get();
        EXPECT_EQ(data.platform, c.reported) << engine::RuntimePlatformName(c.engine);
        EXPECT_FALSE(data.isEditor);
    }
}

}  // namespace
