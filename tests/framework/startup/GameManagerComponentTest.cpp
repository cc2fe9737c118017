/*
 * Runs the start-up manager and the audio manager in a headless engine. The first test puts a
 * manager over three child components and reads the order of their initialisation from a trace of
 * text lines. The traced parts reach that trace through a file-level pointer, which has to be set
 * before the engine launches. The second test leaves the manager out and checks that music
 * settings pass through the audio component to its source.
 */
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Waits.h"
#include "framework/startup/AudioManagerComponent.h"
#include "framework/startup/GameManagerComponent.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quellix::Ambit::testing {
namespace {

// Points at a local vector of the running test, so the test sets it back to null before that
// vector is gone.
std::vector<std::string>* steps = nullptr;

// Takes `frames` frames to initialise.
class SlowPart : public QuellixBehaviour, public IGameManagerInitialisationComponent {
public:
    std::string label;
    int frames = 0;
    // Each co_await gives up one frame. With `frames` at 0 the loop is skipped, and both lines are
    // written without a wait between them.
    engine::Routine InitialiseComponent() override {
        steps->push_back(label + " begins");
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
        steps->push_back(label + " ends");
    }
};

TEST(GameManagerComponentTest, ChildrenInitialiseOneAfterAnotherThenCompletionIsReported) {
    std::vector<std::string> trace;
    steps = &trace;
    engine::testing::HeadlessEngine h;
    engine::Ref<GameManagerComponent> manager;
    engine::Ref<AudioManagerComponent> audio;
    h.AddScene("Start", [&](engine::Scene) {
        auto& root = engine::GameObject::Create("manager");
        auto& first = engine::GameObject::Create("first", &root.transform()).AddComponent<SlowPart>();
        first.label = "first";
        // With two frames to wait, the first step can show the beginning but not the end.
        first.frames = 2;
        // Sits between the two traced parts and writes no line itself; "second begins" shows that
        // the sequence got past it.
        audio = &engine::GameObject::Create("audio", &root.transform()).AddComponent<AudioManagerComponent>();
        auto& second = engine::GameObject::Create("second", &root.transform()).AddComponent<SlowPart>();
        second.label = "second";
        manager = &root.AddComponent<GameManagerComponent>();
        // Added while the scene is built, so the handler is in place before initialisation can
        // complete.
        manager->InitilisationComplete.Add([&](GameManagerComponent&) { trace.push_back("complete"); });
    });
    h.Launch();
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"first begins"}));
    EXPECT_FALSE(manager->IsInitialized());
    // More frames than the first part's two waits need. Had the children run side by side, "second
    // begins" would come before "first ends".
    h.Step(5);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"first begins", "first ends", "second begins", "second ends", "complete"}));
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(GameManager::Manager(), manager.get());
    EXPECT_EQ(AudioManager::Manager(), audio.get());
    steps = nullptr;
}

TEST(GameManagerComponentTest, MusicSettingsReachTheEngineSource) {
    engine::testing::HeadlessEngine h;
    engine::Ref<AudioManagerComponent> audio;
    h.AddScene("Start", [&](engine::Scene) {
        auto& object = engine::GameObject::Create("audio");
        audio = &object.AddComponent<AudioManagerComponent>();
        auto& music = engine::GameObject::Create("music").AddComponent<AudioSourceComponent>();
        // The source is wired by hand here, and the manager's background music field is set to it
        // below.
        music._Source = &music.gameObject().AddComponent<engine::AudioSource>();
        audio->_BackgroundMusicSource = &music;
    });
    h.Launch();
    // No clip is given, yet looping and volume must still be applied; the clip name then reads as
    // empty text.
    audio->PlayMusic(nullptr, true, 0.25f);
    EXPECT_TRUE(audio->_BackgroundMusicSource->IsLooping());
    EXPECT_FLOAT_EQ(audio->_BackgroundMusicSource->Volume(), 0.25f);
    EXPECT_EQ(audio->_BackgroundMusicSource->ClipName(), "");
    audio->StopMusic();
    EXPECT_FALSE(audio->_BackgroundMusicSource->IsPlaying());
}

}  // namespace
}  // namespace Quellix::Ambit::testing
