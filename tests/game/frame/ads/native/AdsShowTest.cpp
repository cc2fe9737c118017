// Full-screen ads through the game's rules on the ads SDK stand-in with the
// authored feature and adapter: in a window on a private Xvfb, a rewarded
// video and an interstitial drawn on the stand-in's overlay while a theme
// plays (screenshots go to build/<preset>/screenshots/), the theme silent
// while each shows; and on the silent mixer's post-mix tap, an effect that
// was playing is silenced by the show and comes back after it only with the
// player's sound on. The mixer runs in real time, so the audio checks
// listen over short real-time windows.

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindowPump.h"
#include "engine/render/Window.h"
#include "engine/render/WindowAttachment.h"
#include "engine/resources/Resources.h"
#include "framework/ads/QuvAdsMaxAdapter.h"
#include "framework/ads/QuvadsFeature.h"
#include "framework/app/ApplicationContext.h"
#include "framework/registry/FrameworkAssets.h"
#include "framework/threading/GlobalDispatcher.h"
#include "game/frame/ads/AdsManager.h"
#include "game/frame/ads/AdsManagerComponent.h"
#include "game/frame/config/GameConfig.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/sound/SoundController.h"
#include "game/frame/sound/SoundTable.h"
#include "platform/ads/UiAdOverlay.h"
#include "tests/support/AnalyticsHub.h"
#include "tests/support/PresentationFixtures.h"
#include "tests/support/SideLevels.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/XvfbDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vornak::Ads {
namespace {

using DravEngine::Sound::SoundController;
using DravEngine::Sound::SoundIDs;
using Global::SavesController;

constexpr float kFrame = 1.0f / 60;
// About six frames at kFrame per update. The tests step two frames (about 0.033 s) before checking
// that the ad is up, so a show time near that would close it too early.
constexpr double kShowSeconds = 0.1;

// The level bound to GameController, through which game code reaches the run's sounds.
class Level final : public Global::ILevelContext {
public:
    explicit Level(SoundController& sound) : sound_(&sound) {}
    SoundController* GetSoundController() override { return sound_.get(); }
    DravEngine::Threading::AmbitThreadDispatcher* GetThreadDispatcher() override { return nullptr; }

private:
    engine::Ref<SoundController> sound_;
};

// Points the engine at the source tree's assets, from which the feature and the sound table are
// loaded by path.
engine::testing::HeadlessEngine::Options ProjectAssets() {
    engine::testing::HeadlessEngine::Options options = engine::testing::HeadlessEngine::WithDebugBuild(true);
    options.assetsPath = engine::testing::SourceDir() / "assets";
    return options;
}

// The authored ads feature on the stand-in, the hub and the ads step, a level with the game's sounds.
class AdsShowRun {
public:
    // The window parts are built only when asked for, so a run without a window has no pump and
    // gives the SDK a NullAdOverlay.
    explicit AdsShowRun(bool windowed)
        : h(ProjectAssets()), hub(h, [this](engine::GameObject& root) {
              root.AddComponent<Quellix::ApplicationContext>();
              ads = &root.AddComponent<AdsManagerComponent>();
          }) {
        h.engine().audio().Open({});
        if (windowed) {
            window.emplace(engine::Window::Options{"Vornak", 640, 360, false, true, false});
            shown.emplace(*window, h.engine().render());
            pump = std::make_unique<engine::SdlWindowPump>(*window, h.engine().application(), &h.engine().input());
        }
        Config::GameConfig::RegisterTemplate(h.engine().resources());
        Quellix::FrameworkAssets::Register(h.engine().resources());
        hub.Start([&] {
            platform::AdsMediationSettings settings;
            // In frames of kFrame, starting takes 3 and a load 6, well within the 600 that
            // FramesUntil allows by default.
            settings.initializeDelaySeconds = 0.05;
            settings.loadDelaySeconds = 0.1;
            settings.showSeconds = kShowSeconds;
            sdk = std::make_unique<platform::AdsMediationSdk>(
                calls, settings,
                windowed ? std::unique_ptr<platform::AdOverlay>(std::make_unique<platform::UiAdOverlay>())
                         : std::make_unique<platform::NullAdOverlay>());
            feature = engine::Resources::Load<Quellix::Quvads::QuvadsFeature>("Framework/Features/Quvads");
            adapter = dynamic_cast<Quellix::Quvads::QuvAdsMaxAdapter*>(feature->Mediation());
            // Bound before Init, so the feature initializes on an adapter that already has its
            // SDK. The pointer passes no ownership; the run keeps the SDK.
            adapter->BindSdk(sdk.get());
            Quellix::testing::NullContext context;
            feature->Init(context);
            ads->_adsFeature = feature;
        });
        Vornak::testing::AnalyticsHub::ReportLaunch();
        sound = &engine::Resources::Load<DravEngine::Sound::SoundTable>("Sounds/SoundTable")->Build();
        Frames(1);
        level = std::make_unique<Level>(*sound);
        Global::GameController::GetInstance().BindLevelController(level.get());
    }
    // Runs while the members are still alive: the level is unbound and the adapter lets go of the
    // SDK before either object is destroyed. The pump and the attachment were built on the window,
    // so they go before it.
    ~AdsShowRun() {
        Global::GameController::GetInstance().UnbindLevelController();
        adapter->BindSdk(nullptr);
        pump.reset();
        shown.reset();
        window.reset();
        Quellix::GlobalDispatcher::Shutdown();
    }

    // One pass runs the calls already queued, then advances the SDK, the feature and the engine in
    // that order. A call queued during the SDK's update waits for the next pass.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (pump) {
                SDL_PumpEvents();
                pump->Pump();
            }
            calls.RunPending();
            if (sdk) sdk->Update(kFrame);
            if (feature) feature->OnUpdate(kFrame);
            h.Step();
        }
    }
    // The condition is tested before each frame, so one that already holds steps nothing, and once
    // more at the end, so one met on the last frame still counts. The default limit is 600 / 60 =
    // 10 s of game time.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }
    bool BothReady() const { return feature->IsRewardedVideoAdAvailable() && feature->IsInterstitialAdAvailable(); }
    // Through the show to its close.
    void Finish() {
        // The manager and the SDK are asked separately, and both must be done. A failed ASSERT
        // leaves only Finish, and the calling test goes on with the failure recorded.
        ASSERT_TRUE(FramesUntil([&] { return !AdsManager::IsAdShowing() && !sdk->showing(); }));
        Frames(2);
    }
    // The mean level heard over `seconds` of real time, after what was mixed before has gone out.
    double LevelOver(float seconds) {
        SDL_Delay(60);
        levels.Reset();
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0f));
        // Without this check, a mixer that delivers no samples could pass for silence where a test
        // expects 0.0.
        EXPECT_GT(levels.samples(), 0u);
        return levels.mean();
    }
    engine::Color32 Shoot(const char* file, int x, int y) {
        const std::filesystem::path folder = engine::testing::BinaryDir() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(h.engine().render().SaveScreenshot(folder / file));
        return engine::testing::PixelAt(*h.engine().render().device()->ReadPixels(), x, y);
    }

    engine::testing::HeadlessEngine h;
    Vornak::testing::AnalyticsHub hub;
    engine::Ref<AdsManagerComponent> ads;
    std::optional<engine::Window> window;
    std::optional<engine::WindowAttachment> shown;
    std::unique_ptr<engine::SdlWindowPump> pump;
    // Declared before sdk, which is built on it, so it is destroyed after it.
    platform::MainThreadCalls calls;
    std::unique_ptr<platform::AdsMediationSdk> sdk;
    engine::Ref<Quellix::Quvads::QuvadsFeature> feature;
    Quellix::Quvads::QuvAdsMaxAdapter* adapter = nullptr;
    SoundController* sound = nullptr;
    std::unique_ptr<Level> level;
    engine::testing::SideLevels levels;
};

// The overlay's dark panel over the window's black (nothing else is drawn).
bool OverlayPanel(engine::Color32 c) { return c.r < 40 && c.g < 40 && c.b < 40 && c.b > 5; }
bool Black(engine::Color32 c) { return engine::testing::Near(c, {0, 0, 0, 255}); }

TEST(AdsShowTest, BothFormatsShowOnTheOverlayWhileTheThemeIsSilenced) {
    // Declared before the run, so the display outlives the window on it.
    engine::testing::XvfbDisplay display;
    ASSERT_TRUE(display.ready()) << display.error();
    // SDL reads these hints when its subsystems start, so they are set before the run is built.
    // The dummy audio driver needs no sound device.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AdsShowRun run(true);
    ASSERT_TRUE(run.h.engine().audio().ready());
    ASSERT_TRUE(run.FramesUntil([&] { return run.BothReady(); }));
    run.hub.recording->Sent();
    run.sound->PlaySound(SoundIDs::game1);
    run.Frames(2);
    // The theme must be heard first; otherwise the 0.0 during the show would prove nothing.
    EXPECT_GT(run.LevelOver(0.08f), 100.0);

    int successes = 0;
    AdsManager::ShowRV(
        "revive", [&] { ++successes; }, nullptr, "revive", 0);
    run.Frames(2);
    ASSERT_TRUE(AdsManager::IsAdShowing());
    // The sampled pixel is the centre of the 640 by 360 window.
    EXPECT_TRUE(OverlayPanel(run.Shoot("ads-rewarded-overlay.png", 320, 180)));
    EXPECT_EQ(run.LevelOver(0.08f), 0.0);
    run.Finish();
    EXPECT_EQ(successes, 1);
    EXPECT_GT(run.LevelOver(0.08f), 100.0);

    ASSERT_TRUE(run.FramesUntil([&] { return run.BothReady(); }));
    AdsManager::ShowInterstitial(
        "death", [&] { ++successes; }, nullptr);
    run.Frames(2);
    ASSERT_TRUE(AdsManager::IsAdShowing());
    EXPECT_TRUE(OverlayPanel(run.Shoot("ads-interstitial-overlay.png", 320, 180)));
    EXPECT_EQ(run.LevelOver(0.08f), 0.0);
    run.Finish();
    // Both callbacks raise the same counter: 1 from the rewarded video and 1 from the
    // interstitial.
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(Black(run.Shoot("ads-after.png", 320, 180)));

    // Each show went to analytics: attempt, impression, and the return from it.
    const std::vector<std::string> names = run.hub.recording->Names();
    for (const char* expected :
         {"LTV_RV_attempt/8", "LTV_RV_success/8", "LTV_Interstitial_attempt/8", "LTV_Interstitial_success/8"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
    }
    // One for the return from each of the two shows.
    EXPECT_EQ(std::count(names.begin(), names.end(), "App_Launch/24"), 2);
    EXPECT_EQ(AdsManager::TotalRVAdImpressionsToday(), 1);
    EXPECT_EQ(AdsManager::TotalInterstitialAdImpressionsToday(), 1);
}

TEST(AdsShowTest, AnEffectIsSilentWhileARewardedVideoShowsAndBackAfterItOnlyWithSoundOn) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AdsShowRun run(false);
    ASSERT_TRUE(run.h.engine().audio().ready());
    // Both passes share one run, so the setting and the volume are set anew each time. Only the
    // sound-on pass proves that the show silences the effect, since at volume 0 it would be silent
    // anyway.
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        SavesController::SetIsSoundOn(soundOn);
        run.sound->ChangeSoundVolume(soundOn ? 1.0f : 0.0f);
        ASSERT_TRUE(run.FramesUntil([&] { return run.feature->IsRewardedVideoAdAvailable(); }));
        // The game-over sound (0.8 s) outlasts the show and both listening windows.
        run.sound->PlaySound(SoundIDs::gameOver);
        AdsManager::ShowRV("double_reward", nullptr, nullptr, "double_fuds", 10);
        run.Frames(2);
        ASSERT_TRUE(AdsManager::IsAdShowing());
        // A window takes 60 + 80 = 140 ms of real time, so the two take 280 ms of the effect's 800
        // ms.
        EXPECT_EQ(run.LevelOver(0.08f), 0.0);
        run.Finish();
        if (soundOn) {
            EXPECT_GT(run.LevelOver(0.08f), 100.0);
        } else {
            EXPECT_EQ(run.LevelOver(0.08f), 0.0);
        }
        // Ends what is left of the effect, so it cannot sound into the next pass.
        run.sound->StopSound(SoundIDs::gameOver);
    }
}

}  // namespace
}  // namespace Vornak::Ads
