// The game's own sound table (assets/Sounds/SoundTable.asset) built into a
// sound manager on the real mixer, and what the mixer then sends out,
// heard through a post-mix tap.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/sound/SoundController.h"
#include "game/frame/sound/SoundTable.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/SideLevels.h"
#include "tests/support/SourceTree.h"

namespace {

using DravEngine::Sound::SoundController;
using DravEngine::Sound::SoundIDs;
using DravEngine::Sound::SoundState;
using DravEngine::Sound::SoundTable;

// Points the engine at the source tree's own assets, so Resources::Load finds the authored table
// and its clips.
engine::testing::HeadlessEngine::Options SourceAssets() {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    return options;
}

// Fixture for the authored table on an opened audio system. h_ has to be declared before audio_,
// because audio_ is a reference taken from h_'s engine while the members are initialised. SetUp
// then loads the table, and controller_ refers to the manager that Build returns.
class SoundTableTest : public ::testing::Test {
protected:
    SoundTableTest() : h_(SourceAssets()), audio_(h_.engine().audio()) {
        audio_.Open({});
        h_.Launch();
    }
    void SetUp() override {
        VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
        ASSERT_TRUE(audio_.ready());
        table_ = engine::Resources::Load<SoundTable>("Sounds/SoundTable");
        ASSERT_TRUE(table_);
        controller_ = &table_->Build();
    }

    // Finds a row's source by linear search. An id without a row throws, which fails the test
    // there instead of letting it go on with a wrong source.
    engine::AudioSource& Source(SoundIDs id) const {
        for (const SoundController::Sounds& row : controller_->soundsData) {
            if (row.soundID == id) return *row.sound;
        }
        throw std::logic_error("no such row");
    }
    // The mean level heard over `seconds` of real time (after the buffer
    // mixed before has gone out). Frames are stepped only with `eachFrame`,
    // which runs before each; otherwise what the last frame set holds.
    double LevelOver(float seconds, const std::function<void()>& eachFrame = {}) {
        SDL_Delay(60);
        // Drops what the tap gathered up to now, so the mean covers this window alone.
        levels_.Reset();
        if (eachFrame) {
            // The condition is false each time, so the stepping ends only when `seconds` run out;
            // the condition serves as the hook that runs eachFrame.
            engine::testing::StepUntil(
                h_,
                [&] {
                    eachFrame();
                    return false;
                },
                seconds);
        } else {
            SDL_Delay(static_cast<Uint32>(seconds * 1000.0f));
        }
        // Without this check a tap that heard no samples could pass for silence in the tests that
        // expect a level of exactly 0.
        EXPECT_GT(levels_.samples(), 0u);
        return levels_.mean();
    }

    engine::testing::HeadlessEngine h_;
    engine::AudioSystem& audio_;
    engine::testing::SideLevels levels_;
    engine::Ref<SoundTable> table_;
    SoundController* controller_ = nullptr;
};

TEST_F(SoundTableTest, EverySoundHasARowAndAClipThatLoads) {
    EXPECT_TRUE(h_.LoggedMessages(engine::LogType::Error).empty());
    EXPECT_TRUE(h_.LoggedMessages(engine::LogType::Exception).empty());
    const auto& names = base::EnumNamesOf<SoundIDs>.names;
    ASSERT_EQ(controller_->soundsData.size(), names.size() - 1);  // all but none
    std::set<SoundIDs> ids;
    for (const SoundController::Sounds& row : controller_->soundsData) {
        SCOPED_TRACE(static_cast<int>(row.soundID));
        ids.insert(row.soundID);
        ASSERT_NE(row.sound->clip(), nullptr);
        EXPECT_GT(row.sound->clip()->length(), 0.0f);
    }
    // A set drops duplicates, so equal sizes mean that no id has two rows. With the row count
    // checked above, a missing sound cannot hide behind a repeated one.
    EXPECT_EQ(ids.size(), controller_->soundsData.size());
    for (const SoundIDs theme : controller_->mainThemeIDs) EXPECT_TRUE(Source(theme).loop());
    EXPECT_EQ(controller_->mainThemeIDs.size(), 4u);
    EXPECT_EQ(controller_->stepOnlySoundIDs.size(), 4u);
    EXPECT_EQ(controller_->tweeners.size(), 8u);
    // Native rows go to short effects that nobody steps.
    for (const SoundController::Sounds& row : controller_->soundsData) {
        if (row.androidNativeAudioPath.empty()) continue;
        EXPECT_EQ(std::count(controller_->stepOnlySoundIDs.begin(), controller_->stepOnlySoundIDs.end(), row.soundID),
                  0);
        EXPECT_LT(row.sound->clip()->length(), 0.5f);
        EXPECT_FALSE(row.sound->loop());
    }
}

// The sound volume applies to effects and leaves themes alone: at 0 game1 is still heard, while
// roar gives a level of exactly 0.
TEST_F(SoundTableTest, WithTheSoundVolumeAtZeroTheThemesAreHeardAndTheEffectsAreNot) {
    controller_->ChangeSoundVolume(0.0f);
    controller_->PlaySound(SoundIDs::game1);
    EXPECT_GT(LevelOver(0.15f), 100.0);
    // The theme has to stop first, or it would fill the window meant for the effect.
    controller_->StopSound(SoundIDs::game1);
    controller_->PlaySound(SoundIDs::roar);
    EXPECT_EQ(LevelOver(0.15f), 0.0);
    // There is no second PlaySound here. The roar started above is still running, so a volume of 0
    // mutes an effect without stopping it, and raising the volume makes it audible again.
    controller_->ChangeSoundVolume(1.0f);
    EXPECT_GT(LevelOver(0.1f), 100.0);
}

TEST_F(SoundTableTest, AFadeIsHeardFallingToSilence) {
    controller_->PlaySound(SoundIDs::mainMenu1);
    const double full = LevelOver(0.1f);
    // Fades to volume 0 over one second and then enters the stop state. At 20 frames for a third
    // of the fade, that is 60 frames.
    controller_->SetSoundState(SoundIDs::mainMenu1, SoundState::fading, 1.0f, 0.0f, SoundState::stop, {});
    std::vector<double> heard{full};
    for (int window = 0; window < 3; ++window) {
        // A third of the fade's frames in each window.
        h_.Step(20);
        heard.push_back(LevelOver(0.1f));
    }
    // Each window must be quieter than the one before, the first being compared with the full
    // level. LevelOver steps no frames here, so the volume holds still while it is measured.
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_LT(heard[i], heard[i - 1]) << "window " << i;
    // The loop has stepped 60 frames, the fade's whole length; five more let it end and the stop
    // state take hold.
    h_.Step(5);
    EXPECT_FALSE(Source(SoundIDs::mainMenu1).isPlaying());
    EXPECT_EQ(LevelOver(0.1f), 0.0);
}

TEST_F(SoundTableTest, AStepSoundIsSilentFromTheFrameAfterItsLastRequest) {
    // The sound is requested again before every stepped frame, which is what keeps it audible
    // through the window.
    EXPECT_GT(LevelOver(0.2f, [&] { controller_->PlaySoundStep(SoundIDs::spitPuddle); }), 50.0);
    h_.Step();  // the frame of the last request
    EXPECT_TRUE(Source(SoundIDs::spitPuddle).isPlaying());
    h_.Step();  // none: stopped late in this frame
    EXPECT_EQ(LevelOver(0.15f), 0.0);
}

// Storing the string through a volatile pointer keeps the compiler from dropping the new and
// delete pair, which it may otherwise do, leaving the probe nothing to count.
std::string* volatile kept = nullptr;

// Requests the four step sounds in every frame, as walking creatures do.
class Walker : public engine::Component {
public:
    SoundController* sounds = nullptr;

protected:
    void Update() override {
        for (const SoundIDs id : {SoundIDs::charge, SoundIDs::fly, SoundIDs::pacificated, SoundIDs::spitPuddle}) {
            sounds->PlaySoundStep(id);
        }
    }
};

TEST_F(SoundTableTest, StepSoundsAndFadesAllocateNothingFrameByFrame) {
    {
        engine::testing::AllocationCounter probe;  // counting is on in this program
        kept = new std::string(64, 'x');
        // 64 characters do not fit in a string's internal buffer, so the text needs an allocation
        // of its own. The check matters because a counter stuck at 0 would make the comparison
        // below pass for no reason.
        EXPECT_EQ(probe.allocations(), 2);  // the string and its text
        delete kept;
    }
    // Steps 100 frames and returns the allocations made during them.
    const auto allocations = [this] {
        engine::testing::AllocationCounter count;
        h_.Step(100);
        return count.allocations();
    };
    // The frames without the manager's work (nothing natively).
    const long without = allocations();
    engine::GameObject::Create("walker").AddComponent<Walker>().sounds = controller_;
    // Eight sounds, as many as the table has tweeners, so every tweener is busy while the frames
    // are counted.
    const SoundIDs faded[] = {SoundIDs::mainMenu1, SoundIDs::mainMenu2, SoundIDs::game1, SoundIDs::game2,
                              SoundIDs::roar,      SoundIDs::stomp,     SoundIDs::eaten, SoundIDs::levelUp};
    for (const SoundIDs id : faded)
        controller_->SetSoundState(id, SoundState::fading, 60.0f, 0.0f, SoundState::stop, {});
    // Lets first-time allocations, such as those of starting sounds, happen before the count. The
    // fades last 60 seconds, so none ends within these 10 frames and the 100 counted ones.
    h_.Step(10);
    for (const auto& tween : controller_->tweeners) ASSERT_TRUE(tween->IsPlaying());
    EXPECT_EQ(allocations(), without);
    EXPECT_TRUE(Source(SoundIDs::fly).isPlaying());
}

}  // namespace
