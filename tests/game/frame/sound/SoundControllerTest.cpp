// The sound manager on the real mixer (SDL's dummy driver mixes in real
// time): tables built in code from tones written into the test's resource
// folder, frames stepped by hand (1/60 s each, so fades are exact), and real
// time let pass only where a clip must end.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/sound/SoundController.h"
#include "game/frame/sound/SoundTable.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/ToneWav.h"

namespace {

using DravEngine::Sound::SoundController;
using DravEngine::Sound::SoundEventArgs;
using DravEngine::Sound::SoundIDs;
using DravEngine::Sound::SoundState;
using DravEngine::Sound::SoundTable;
using DravEngine::Sound::SoundTableRow;

// Clips of the test tables: 3 s and 0.1 s.
constexpr const char* kLong = "Sounds/long";
constexpr const char* kShort = "Sounds/short";

// Clip names carry no extension, while a native path is a file name with one. An empty native path
// leaves the row on an ordinary engine source.
SoundTableRow Row(SoundIDs id, const char* clip, float volume = 1.0f, bool loop = false, std::string native = {}) {
    SoundTableRow row;
    row.soundID = id;
    row.clip = clip;
    row.volume = volume;
    row.loop = loop;
    row.androidNativeAudioPath = std::move(native);
    return row;
}

class SoundControllerTest : public ::testing::Test {
protected:
    // The clips are written before any table is built, since building a table is what looks them
    // up.
    SoundControllerTest() : audio_(h_.engine().audio()) {
        audio_.Open({"dummy", 44100, 32});
        h_.WriteAsset("Sounds/long.wav", engine::testing::WavText(3.0f));
        h_.WriteAsset("Sounds/short.wav", engine::testing::WavText(0.1f));
        h_.Launch();
    }
    void SetUp() override {
        VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
        ASSERT_TRUE(audio_.ready());
    }

    // The test table: a theme, a long and a short effect, a pause exception,
    // a long and a short step sound, two fade slots.
    SoundController& Build() {
        // The theme and uiClick have volumes below 1 so that tests can see requested volumes being
        // scaled by the row's own: half of uiClick's 0.8 is 0.4.
        return Build(
            {Row(SoundIDs::game1, kLong, 0.6f, true), Row(SoundIDs::gameOver, kLong), Row(SoundIDs::bite, kShort),
             Row(SoundIDs::uiClick, kLong, 0.8f), Row(SoundIDs::fly, kLong), Row(SoundIDs::charge, kShort)},
            {SoundIDs::game1}, {SoundIDs::uiClick}, {SoundIDs::fly, SoundIDs::charge}, 2);
    }
    // Fills a table in code and lets it create the controller. Each call points controller_ at the
    // newest one, which Source then searches; tests that build repeatedly destroy the previous
    // controller's object first.
    SoundController& Build(std::vector<SoundTableRow> rows, std::vector<SoundIDs> themes,
                           std::vector<SoundIDs> exceptions, std::vector<SoundIDs> steps, int fades) {
        engine::Ref<SoundTable> table = engine::ScriptableObject::CreateInstance<SoundTable>();
        table->soundsData = std::move(rows);
        table->mainThemeIDs = std::move(themes);
        table->soundPauseExceptionIDs = std::move(exceptions);
        table->stepOnlySoundIDs = std::move(steps);
        table->fadeSlots = fades;
        controller_ = &table->Build();
        return *controller_;
    }

    // The engine source of a row.
    engine::AudioSource& Source(SoundIDs id) const {
        // Throws for an unknown row instead of returning null, so a wrong identifier in a test
        // shows up as that and not as a crash.
        for (const SoundController::Sounds& row : controller_->soundsData) {
            if (row.soundID == id) return *row.sound;
        }
        throw std::logic_error("no such row");
    }
    // The value is copied into the action, so the contents of calls_ tell which callbacks ran, in
    // what order and how often.
    SoundController::Action Record(int value) {
        return [this, value] { calls_.push_back(value); };
    }
    // With a condition that is always false this simply lets the given seconds pass; such callers
    // ignore the result.
    bool RunUntil(const std::function<bool()>& done, float seconds = 3.0f) {
        return engine::testing::StepUntil(h_, done, seconds);
    }

    engine::testing::HeadlessEngine h_;
    engine::AudioSystem& audio_;
    SoundController* controller_ = nullptr;
    std::vector<int> calls_;
};

TEST_F(SoundControllerTest, IdsWithoutARowRaiseErrorsNamingThem) {
    SoundController& c = Build();
    struct Case {
        const char* call;
        std::function<void()> run;
        std::string message;  // empty: the table's missing-key error
    };
    // Bite has a row but is not listed as a step sound, so stepping it fails just as it does for
    // topTen, which has no row at all.
    const Case cases[] = {
        {"PlaySound", [&] { c.PlaySound(SoundIDs::topOne); }, "Sound with id topOne is missing"},
        {"StopSound", [&] { c.StopSound(SoundIDs::topOne); }, "Sound with id topOne is missing"},
        {"PauseSound", [&] { c.PauseSound(SoundIDs::none); }, "Sound with id none is missing"},
        {"ChangeSoundState",
         [&] {
             SoundEventArgs e;
             e.id = SoundIDs::reward;
             e.newState = SoundState::current;
             c.ChangeSoundState(e);
         },
         "Sound with id reward is missing"},
        {"PlaySoundStep of an effect", [&] { c.PlaySoundStep(SoundIDs::bite); },
         "Sound with id bite is missing for stepping"},
        {"PlaySoundStep", [&] { c.PlaySoundStep(SoundIDs::topTen); }, "Sound with id topTen is missing for stepping"},
        {"SetVolume", [&] { c.SetVolume(SoundIDs::topOne, 1.0f); }, ""},
        {"SetSoundState fading",
         [&] { c.SetSoundState(SoundIDs::topOne, SoundState::fading, 1, 0, SoundState::stop, {}); }, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        // The message also encodes the expected error type. A missing-key error passes only with
        // an empty message, and the other error passes only with its exact text, so the wrong type
        // fails either way.
        try {
            test.run();
            ADD_FAILURE() << "no error";
        } catch (const base::InvalidOperationException& e) {
            EXPECT_EQ(e.what(), test.message);
        } catch (const base::KeyNotFoundException&) {
            EXPECT_EQ(test.message, "");
        }
    }
    // An unknown id in a state change that changes nothing is no error.
    EXPECT_NO_THROW(c.SetSoundState(SoundIDs::topOne, SoundState::current, 0, 0, SoundState::current, {}));
}

TEST_F(SoundControllerTest, ATableThatCannotBeBuiltIsLoggedAndHoldsNoSounds) {
    struct Case {
        const char* what;
        std::vector<SoundTableRow> rows;
        std::vector<SoundIDs> themes;
        std::vector<SoundIDs> steps;
        std::string logged;
    };
    // The row gives a path relative to the assets folder, but the logged error names the full
    // path.
    const std::string missingFile = (h_.assets() / "Sounds/missing.wav").string();
    const Case cases[] = {
        {"an id twice",
         {Row(SoundIDs::bite, kShort), Row(SoundIDs::bite, kLong)},
         {},
         {},
         "An item with the same key has already been added"},
        {"a theme without a row", {Row(SoundIDs::bite, kShort)}, {SoundIDs::game1}, {}, "KeyNotFoundException"},
        {"a step sound without a row", {Row(SoundIDs::bite, kShort)}, {}, {SoundIDs::fly}, "KeyNotFoundException"},
        {"a native file that does not load",
         {Row(SoundIDs::bite, kShort, 1.0f, false, "Sounds/missing.wav")},
         {},
         {},
         "System.InvalidOperationException: Unable to load sound file. Path: " + missingFile},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The log is emptied for each case so that the count below covers this build alone: one
        // exception, even though the build does not throw.
        h_.ClearLog();
        SoundController& c = Build(test.rows, test.themes, {}, test.steps, 1);
        const auto logged = h_.LoggedMessages(engine::LogType::Exception);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(test.logged), std::string::npos) << logged[0];
        // Bite has a row in every case, yet it cannot be played: one bad entry leaves the
        // controller with no sounds, not with the valid remainder.
        EXPECT_THROW(c.PlaySound(SoundIDs::bite), base::InvalidOperationException);
        h_.Step();  // nothing runs on what is not there
        // Destroyed and stepped so that the next case does not run beside this controller.
        engine::Object::Destroy(&c.gameObject());
        h_.Step();
    }
}

TEST_F(SoundControllerTest, ARowWhoseClipIsMissingPlaysNothingReportedOnce) {
    SoundController& c =
        Build({Row(SoundIDs::topOne, "Sounds/none"), Row(SoundIDs::topTen, "Sounds/none")}, {}, {}, {}, 0);
    // Two rows name the same missing clip, but only one error is logged.
    EXPECT_EQ(h_.LoggedMessages(engine::LogType::Error), std::vector<std::string>{"Sound not found: Sounds/none"});
    // The callback runs inside PlaySound; no frame is stepped before it is checked.
    c.PlaySound(SoundIDs::topOne, Record(1));
    EXPECT_FALSE(Source(SoundIDs::topOne).isPlaying());
    EXPECT_EQ(calls_, std::vector<int>{1});  // nothing to wait for
}

TEST_F(SoundControllerTest, ASecondPlayWithACallbackReplacesTheFirstAndItIsCalledOnce) {
    SoundController& c = Build();
    c.PlaySound(SoundIDs::bite, Record(1));
    c.PlaySound(SoundIDs::bite, Record(2));
    EXPECT_TRUE(calls_.empty());
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    // Gives the other play's end check time to run too, so a second call of the callback would
    // show up here.
    h_.Step(3);
    EXPECT_EQ(calls_, std::vector<int>{2});  // both end checks saw the end; the first emptied the list
}

TEST_F(SoundControllerTest, ACallbackThatPlaysTheSoundAgainKeepsItsOwnCallback) {
    SoundController& c = Build();
    // The callback adds a new one for the same sound while the old list is being served. The list
    // therefore has to be emptied before its callbacks run; clearing it afterwards would lose
    // callback 2.
    c.PlaySound(SoundIDs::bite, [&] {
        calls_.push_back(1);
        c.PlaySound(SoundIDs::bite, Record(2));
    });
    ASSERT_TRUE(RunUntil([&] { return calls_.size() == 2; }));
    // Further frames show that callback 1 is not called again when the second play ends.
    h_.Step(3);
    EXPECT_EQ(calls_, (std::vector<int>{1, 2}));
}

TEST_F(SoundControllerTest, APauseInTheMiddleHoldsTheCallbackUntilTheStop) {
    SoundController& c = Build();
    c.PlaySound(SoundIDs::gameOver, Record(1));
    // The clip must really be under way, so that the pause falls in its middle and not before its
    // start.
    ASSERT_TRUE(RunUntil([&] { return Source(SoundIDs::gameOver).time() > 0.05f; }));
    c.PauseSound(SoundIDs::gameOver, Record(2));
    // A paused source is not playing, yet that must not pass for an end: 0.2 s go by without a
    // callback. The clip lasts 3 s, so it cannot have run out by itself either.
    RunUntil([] { return false; }, 0.2f);
    EXPECT_TRUE(calls_.empty());
    c.StopSound(SoundIDs::gameOver, Record(3));
    EXPECT_TRUE(calls_.empty());
    // StopSound only adds its callback to those waiting. The end check of the next frame calls all
    // three in the order they were added.
    h_.Step();
    EXPECT_EQ(calls_, (std::vector<int>{1, 2, 3}));
}

TEST_F(SoundControllerTest, StopThenStopAllCallsBackThroughTheRunningCheckOnlyWhenAskedTo) {
    for (const bool invokeCallbacks : {false, true}) {
        SCOPED_TRACE(invokeCallbacks);
        calls_.clear();
        SoundController& c = Build();
        c.PlaySound(SoundIDs::gameOver, Record(1));  // its end check waits
        c.StopSound(SoundIDs::gameOver, Record(2));
        // Neither value calls anything at once. With false the waiting callbacks are dropped; with
        // true they stay for the end check, which calls 1 and 2 in the next frame.
        c.StopAllSounds(invokeCallbacks);
        EXPECT_FALSE(Source(SoundIDs::gameOver).isPlaying());
        EXPECT_TRUE(calls_.empty());
        h_.Step();
        EXPECT_EQ(calls_, invokeCallbacks ? (std::vector<int>{1, 2}) : std::vector<int>());
        // More frames prove that nothing is called late or twice.
        h_.Step(3);
        EXPECT_EQ(calls_.size(), invokeCallbacks ? 2u : 0u);
        engine::Object::Destroy(&c.gameObject());
        h_.Step();
    }
}

TEST_F(SoundControllerTest, AStepSoundPlaysWhileRequestedAndStopsLateInTheFirstFrameWithout) {
    SoundController& c = Build();
    const engine::AudioSource& fly = Source(SoundIDs::fly);
    // Requests before a frame count for that frame, as an Update's would.
    const bool requested[] = {true, true, true, false, false};
    // Requests cover frames 1 to 3. Frame 4 has none and the sound is already silent when that
    // frame ends, so a request lasts for one frame only.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame + 1);
        if (requested[frame]) c.PlaySoundStep(SoundIDs::fly);
        h_.Step();
        EXPECT_EQ(fly.isPlaying(), requested[frame]);
    }
    // Replay restarts at once.
    ASSERT_TRUE(RunUntil([&] {
        // The request is repeated before every frame; without it the sound would stop before
        // reaching 0.05 s.
        c.PlaySoundStep(SoundIDs::fly);
        return fly.time() > 0.05f;
    }));
    // The flag restarts a sound that is already playing. The position falls back below 0.05 s
    // without a frame in between.
    c.PlaySoundStep(SoundIDs::fly, true);
    EXPECT_TRUE(fly.isPlaying());
    EXPECT_LT(fly.time(), 0.05f);
}

TEST_F(SoundControllerTest, AStepSoundThatEndsWhileRequestedStartsAgain) {
    SoundController& c = Build();
    engine::AudioSource& charge = Source(SoundIDs::charge);  // 0.1 s
    int ended = 0;
    charge.clipEnded().Add([&](engine::AudioSource&) { ++ended; });
    // Two ends of the 0.1 s clip can be counted only if the sound started again after the first
    // one while requests kept coming.
    ASSERT_TRUE(RunUntil([&] {
        c.PlaySoundStep(SoundIDs::charge);
        return ended >= 2;
    }));
    c.PlaySoundStep(SoundIDs::charge);
    h_.Step();
    EXPECT_TRUE(charge.isPlaying());
}

TEST_F(SoundControllerTest, AFadeToZeroStopsAndASecondFadeOfTheSoundTakesOverItsSlot) {
    SoundController& c = Build();
    const engine::AudioSource& theme = Source(SoundIDs::game1);
    // Fades over 2 s to zero and then stops. After 60 frames, half the time, 0.6 has fallen to
    // 0.3; one frame changes it by 0.005, so the tolerance allows about two frames.
    c.SetSoundState(SoundIDs::game1, SoundState::fading, 2.0f, 0.0f, SoundState::stop, Record(1));
    EXPECT_TRUE(theme.isPlaying());  // started by the fade
    h_.Step(60);
    EXPECT_NEAR(theme.volume(), 0.3f, 0.011f);
    EXPECT_TRUE(c.tweeners[0]->IsPlaying());
    EXPECT_TRUE(c.tweeners[1]->IsOver());

    // Back up to the full 0.6 over 1 s, from where it stands.
    c.SetSoundState(SoundIDs::game1, SoundState::fading, 1.0f, 1.0f, SoundState::play, {});
    // The second slot is still unused: the new fade replaced the old one in slot 0. Two fades of
    // one sound would otherwise both write its volume.
    EXPECT_TRUE(c.tweeners[1]->IsOver());
    // Half of the one-second fade leads from about 0.3 to 0.45. The 31 frames after it are one
    // more than needed, which covers rounding at the end.
    h_.Step(30);
    EXPECT_NEAR(theme.volume(), 0.45f, 0.011f);
    h_.Step(31);
    EXPECT_TRUE(c.tweeners[0]->IsOver());
    EXPECT_FLOAT_EQ(theme.volume(), 0.6f);
    EXPECT_TRUE(theme.isPlaying());  // the first fade's stop never came

    c.SetSoundState(SoundIDs::game1, SoundState::fading, 2.0f, 0.0f, SoundState::stop, Record(2));
    h_.Step(121);
    EXPECT_EQ(theme.volume(), 0.0f);
    EXPECT_FALSE(theme.isPlaying());
    EXPECT_TRUE(calls_.empty());  // a fade's callback goes to the stop's list: only an end check calls it
}

TEST_F(SoundControllerTest, AFadeOfASoundAlreadyFadingStaysInThatSlotWhenAnEarlierOneIsFree) {
    SoundController& c = Build();
    const engine::AudioSource& theme = Source(SoundIDs::game1);
    // Takes slot 0 for 30 frames, while the theme's fade takes slot 1 for 120. After 40 frames
    // slot 0 is free and slot 1 still busy.
    c.SetSoundState(SoundIDs::uiClick, SoundState::fading, 0.5f, 0.5f, SoundState::current, {});
    c.SetSoundState(SoundIDs::game1, SoundState::fading, 2.0f, 0.0f, SoundState::stop, {});
    h_.Step(40);
    ASSERT_TRUE(c.tweeners[0]->IsOver());
    ASSERT_TRUE(c.tweeners[1]->IsPlaying());
    EXPECT_FLOAT_EQ(Source(SoundIDs::uiClick).volume(), 0.4f);

    // Has to go to slot 1 although slot 0 is free. In slot 0 it would leave the old fade running,
    // whose stop would silence the theme.
    c.SetSoundState(SoundIDs::game1, SoundState::fading, 1.0f, 1.0f, SoundState::play, {});
    EXPECT_TRUE(c.tweeners[0]->IsOver());
    // Outlasts both the new fade's 60 frames and the 80 that the old one had left, so a surviving
    // stop would have struck by now.
    h_.Step(150);
    EXPECT_FLOAT_EQ(theme.volume(), 0.6f);
    EXPECT_TRUE(theme.isPlaying());
}

TEST_F(SoundControllerTest, AFadeWithNoFreeSlotIsDroppedButStillStartsItsSound) {
    SoundController& c = Build();
    // This fade and the next fill both slots, so the third request finds none.
    c.SetSoundState(SoundIDs::game1, SoundState::fading, 1.0f, 0.0f, SoundState::current, {});
    c.SetSoundState(SoundIDs::uiClick, SoundState::fading, 1.0f, 0.0f, SoundState::current, {});
    c.SetSoundState(SoundIDs::gameOver, SoundState::fading, 1.0f, 0.0f, SoundState::stop, {});
    // Longer than the 60 frames of a fade. The dropped fade takes its final stop with it: gameOver
    // keeps its full volume and plays on, while game1 has reached zero.
    h_.Step(70);
    EXPECT_FLOAT_EQ(Source(SoundIDs::gameOver).volume(), 1.0f);
    EXPECT_TRUE(Source(SoundIDs::gameOver).isPlaying());
    EXPECT_EQ(Source(SoundIDs::game1).volume(), 0.0f);
}

TEST_F(SoundControllerTest, MusicVolumeSetsTheThemesOrTheirFadesAndSoundVolumeTheListener) {
    SoundController& c = Build();
    const engine::AudioSource& theme = Source(SoundIDs::game1);
    // Scales each theme's own volume, 0.6 * 0.5 = 0.3, and leaves other sounds alone.
    c.ChangeMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(theme.volume(), 0.3f);
    EXPECT_FLOAT_EQ(Source(SoundIDs::gameOver).volume(), 1.0f);
    // A running fade of a theme takes the new volume as its target.
    c.SetSoundState(SoundIDs::game1, SoundState::fading, 1.0f, 1.0f, SoundState::current, {});
    h_.Step(30);
    // Changes the target halfway through: 0.6 * 0.25 = 0.15. The fade keeps its original end,
    // since the remaining 31 frames suffice; one started afresh would need 60.
    c.ChangeMusicVolume(0.25f);
    h_.Step(31);
    EXPECT_FLOAT_EQ(theme.volume(), 0.15f);

    // Effects are turned down through the listener, so themes must ignore its volume to stay
    // audible. Pause exceptions ignore only its pause.
    c.ChangeSoundVolume(0.0f);
    EXPECT_EQ(audio_.volume(), 0.0f);
    EXPECT_TRUE(theme.ignoreListenerVolume() && theme.ignoreListenerPause());
    EXPECT_TRUE(Source(SoundIDs::uiClick).ignoreListenerPause());
    EXPECT_FALSE(Source(SoundIDs::uiClick).ignoreListenerVolume());
    EXPECT_FALSE(Source(SoundIDs::gameOver).ignoreListenerVolume() || Source(SoundIDs::gameOver).ignoreListenerPause());

    SoundEventArgs request;
    request.id = SoundIDs::gameOver;
    request.newState = SoundState::play;
    request.newVolume = 0.5f;
    // With this flag the new volume applies directly, without a fade, in the same call that starts
    // the sound.
    request.changeCurrentVolume = true;
    c.ChangeSoundState(request);
    EXPECT_FLOAT_EQ(Source(SoundIDs::gameOver).volume(), 0.5f);
    EXPECT_TRUE(Source(SoundIDs::gameOver).isPlaying());
}

TEST_F(SoundControllerTest, TheGlobalPauseHoldsEffectsButNotThemesAndExceptions) {
    SoundController& c = Build();
    for (const SoundIDs id : {SoundIDs::game1, SoundIDs::gameOver, SoundIDs::uiClick}) c.PlaySound(id);
    c.PauseAllSounds(true);
    EXPECT_TRUE(audio_.paused());
    // The positions are taken a little after the pause and compared 0.2 s later: the effect has to
    // stand still in that time, while the theme and the exception move on.
    RunUntil([] { return false; }, 0.1f);
    const float held = Source(SoundIDs::gameOver).time();
    const float theme = Source(SoundIDs::game1).time();
    const float click = Source(SoundIDs::uiClick).time();
    RunUntil([] { return false; }, 0.2f);
    EXPECT_FLOAT_EQ(Source(SoundIDs::gameOver).time(), held);
    EXPECT_GT(Source(SoundIDs::game1).time(), theme);
    EXPECT_GT(Source(SoundIDs::uiClick).time(), click);
    c.PauseAllSounds(false);
    // Going beyond the held position shows that lifting the pause sets the effect moving again.
    ASSERT_TRUE(RunUntil([&] { return Source(SoundIDs::gameOver).time() > held; }));
}

TEST_F(SoundControllerTest, ANativeSoundReportsNoEndSoItsCallbackWaitsForTheStop) {
    SoundController& c = Build({Row(SoundIDs::bitten, kShort, 1.0f, false, "Sounds/short.wav")}, {}, {}, {}, 0);
    c.PlaySound(SoundIDs::bitten, Record(1));
    RunUntil([] { return false; }, 0.4f);  // four times the clip
    EXPECT_TRUE(calls_.empty());
    // Stops without a callback of its own; this still releases the one from PlaySound in the next
    // frame.
    c.StopSound(SoundIDs::bitten);
    h_.Step();
    EXPECT_EQ(calls_, std::vector<int>{1});
}

TEST_F(SoundControllerTest, ANativeStreamThePoolRefusesCallsBackAtOnce) {
    // Seventeen native rows of one priority: the pool has sixteen streams.
    std::vector<SoundTableRow> rows;
    const SoundIDs ids[] = {SoundIDs::mainMenu1, SoundIDs::mainMenu2,    SoundIDs::game1,       SoundIDs::game2,
                            SoundIDs::burrow,    SoundIDs::unburrow,     SoundIDs::charge,      SoundIDs::fly,
                            SoundIDs::lunge,     SoundIDs::pacification, SoundIDs::pacificated, SoundIDs::roar,
                            SoundIDs::stomp,     SoundIDs::spit,         SoundIDs::spitPuddle,  SoundIDs::bumpObject,
                            SoundIDs::bumpVornak};
    for (const SoundIDs id : ids) rows.push_back(Row(id, kLong, 1.0f, false, "Sounds/long.wav"));
    SoundController& c = Build(rows, {}, {}, {}, 0);
    // All sixteen play 3 s clips and no frame is stepped, so every stream is still taken when the
    // next sound asks for one.
    for (int i = 0; i < 16; ++i) c.PlaySound(ids[i], Record(i));
    EXPECT_TRUE(calls_.empty());
    // With no stream there is no end to wait for, so the callback runs before PlaySound returns
    // and the other sixteen keep waiting.
    c.PlaySound(SoundIDs::bumpVornak, Record(16));
    EXPECT_EQ(calls_, std::vector<int>{16});
}

}  // namespace
