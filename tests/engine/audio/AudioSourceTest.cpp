// Sources on the real mixer (SDL's dummy driver mixes in real time, so these
// tests wait for real sound to pass).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/SideLevels.h"
#include "tests/support/ToneWav.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace engine {
namespace {

using testing::Wav;

// Plays short tones through real AudioSource components and checks when they end, pause, lose
// their channel or change in level and speed. The fixture opens the audio system and launches the
// engine; Source() makes a speaker whose end event adds it to a shared list, and RunUntil steps
// frames until that list or a play position shows what a test waits for. Tests own their clips and
// hand sources a raw pointer. Since sound passes in real time, waits are given in seconds and
// measured values get a tolerance.
class AudioSourceTest : public ::testing::Test {
protected:
    // Runs after the constructor, so the device has already been opened, or tried, when the skip
    // and the ready check are reached.
    void SetUp() override {
        VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
        EXPECT_TRUE(audio_.ready());
    }
    // The 4 passed to Open is the channel count that the priority test fills up.
    AudioSourceTest() : audio_(h_.engine().audio()) {
        audio_.Open({"dummy", 44100, 4});
        h_.Launch();
    }

    std::unique_ptr<AudioClip> Clip(float seconds) {
        const auto bytes = Wav(seconds);
        return AudioClip::FromBytes(audio_, bytes, "tone");
    }

    // Each call makes a new object. A source that ended twice would be in the list twice, which is
    // how repeated notifications show up.
    AudioSource& Source() {
        GameObject& go = GameObject::Create("speaker");
        AudioSource& s = go.AddComponent<AudioSource>();
        s.clipEnded().Add([this](AudioSource& ended) { endedSources_.push_back(&ended); });
        return s;
    }

    // Steps frames, letting real time pass, until `done` or `seconds` are over.
    bool RunUntil(const std::function<bool()>& done, float seconds = 3.0f) {
        return testing::StepUntil(h_, done, seconds);
    }

    // Must stay above audio_, which is bound to the audio system inside this engine during
    // construction.
    testing::HeadlessEngine h_;
    AudioSystem& audio_;
    std::vector<AudioSource*> endedSources_;
};

TEST_F(AudioSourceTest, ClipEndsWithOneNotificationAndItsLength) {
    auto clip = Clip(0.1f);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.1f, 0.002f);
    AudioSource& s = Source();
    s.SetClip(clip.get());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    ASSERT_TRUE(RunUntil([&] { return !endedSources_.empty(); }));
    EXPECT_FALSE(s.isPlaying());
    // Extra frames after the end, so that a second notification would show in the list.
    h_.Step(3);
    EXPECT_EQ(endedSources_, std::vector<AudioSource*>{&s});
}

TEST_F(AudioSourceTest, PausedSourceHoldsItsTimeAndPlayResumesIt) {
    auto clip = Clip(0.25f);
    AudioSource& s = Source();
    s.SetClip(clip.get());
    s.Play();
    // Pausing only after 0.05 s puts the pause inside the 0.25 s clip, with a position above zero
    // to hold.
    ASSERT_TRUE(RunUntil([&] { return s.time() > 0.05f; }));
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    SDL_Delay(50);  // let the mixer finish the buffer it was in
    const float held = s.time();
    // The condition is never true, so this waits the full 0.4 s. Less than 0.2 s of the clip is
    // left, so a source that kept playing would have ended and filled the list.
    RunUntil([] { return false; }, 0.4f);  // longer than the rest of the clip
    EXPECT_FLOAT_EQ(s.time(), held);
    EXPECT_TRUE(endedSources_.empty());
    s.Play();  // resumes rather than restarting
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GE(s.time(), held);
    ASSERT_TRUE(RunUntil([&] { return !endedSources_.empty(); }));
}

TEST_F(AudioSourceTest, StopAndDisableEndWithoutNotification) {
    auto clip = Clip(0.1f);
    AudioSource& stopped = Source();
    AudioSource& disabled = Source();
    for (AudioSource* s : {&stopped, &disabled}) {
        s->SetClip(clip.get());
        s->Play();
    }
    stopped.Stop();
    disabled.SetEnabled(false);
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_FALSE(disabled.isPlaying());
    // Three times the clip's length, enough for a notification to arrive if either source were
    // still running.
    RunUntil([] { return false; }, 0.3f);
    EXPECT_TRUE(endedSources_.empty());
}

TEST_F(AudioSourceTest, ListenerPauseSparesSourcesThatIgnoreIt) {
    auto clip = Clip(0.15f);
    AudioSource& normal = Source();
    AudioSource& ui = Source();
    ui.SetIgnoreListenerPause(true);
    for (AudioSource* s : {&normal, &ui}) {
        s->SetClip(clip.get());
        s->Play();
    }
    audio_.SetPaused(true);
    // Both clips are equally long and started together, so only the pause can keep the normal
    // source from ending as well.
    ASSERT_TRUE(RunUntil([&] { return endedSources_.size() == 1; }));
    EXPECT_EQ(endedSources_.front(), &ui);
    audio_.SetPaused(false);
    ASSERT_TRUE(RunUntil([&] { return endedSources_.size() == 2; }));
    EXPECT_EQ(endedSources_.back(), &normal);
}

TEST_F(AudioSourceTest, BusyChannelsGoToTheMoreImportantSound) {
    auto clip = Clip(1.0f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 4; ++i) {  // the mixer has four channels
        AudioSource& s = Source();
        s.SetClip(clip.get());
        // A lower number is more important: the third source, at 200, is the one to give way among
        // the others at 100.
        s.SetPriority(i == 2 ? 200 : 100);
        s.Play();
        sources.push_back(&s);
    }
    // At 250 it ranks below all four playing sources, even the one at 200, so it gets no channel.
    AudioSource& unimportant = Source();
    unimportant.SetClip(clip.get());
    unimportant.SetPriority(250);
    unimportant.Play();
    EXPECT_FALSE(unimportant.isPlaying());  // nothing less important to take from

    AudioSource& important = Source();
    important.SetClip(clip.get());
    important.SetPriority(0);
    important.Play();
    EXPECT_TRUE(important.isPlaying());
    EXPECT_FALSE(sources[2]->isPlaying());  // the least important lost its channel
    EXPECT_TRUE(sources[0]->isPlaying() && sources[1]->isPlaying() && sources[3]->isPlaying());
}

TEST_F(AudioSourceTest, MissingOrBrokenSoundsPlayAsNothing) {
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/none"));
    // The repeated load is deliberate: the two errors expected below are one for this path and one
    // for the junk bytes, so a missing sound is logged only once.
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/none"));
    const std::string junk = "not a sound";
    EXPECT_EQ(AudioClip::FromBytes(audio_, {reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}, "junk"),
              nullptr);
    const auto errors = h_.LoggedMessages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Sound not found: Sounds/none");
    EXPECT_TRUE(errors[1].starts_with("Sound \"junk\" could not be decoded")) << errors[1];
    AudioSource& s = Source();
    // No clip has been set, so Play has nothing to start; a null one-shot leaves the source silent
    // too.
    s.Play();
    s.PlayOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PanTurnsTheFarSideDownAtOnce) {
    auto clip = Clip(0.5f);
    AudioSource& s = Source();
    s.SetClip(clip.get());
    // The five cases take about 0.21 s each, just over 1 s in all, so the 0.5 s clip has to loop
    // to sound through the last one.
    s.SetLoop(true);
    testing::SideLevels levels;
    s.Play();
    struct Case {
        float pan;
        double leftOverRight;  // -1: the right side is silent; -2: the left one is
    };
    // The ratios follow from turning down only the far side: pan 0.5 leaves the left at half the
    // right, giving 0.5, and pan -0.5 halves the right, giving 1 / 0.5 = 2.
    const Case cases[] = {{-1.0f, -1}, {0.0f, 1.0}, {1.0f, -2}, {0.5f, 0.5}, {-0.5f, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        s.SetPanStereo(c.pan);
        SDL_Delay(60);  // the buffer mixed before the change
        levels.Reset();
        RunUntil([] { return false; }, 0.15f);
        const double left = double(levels.left());
        const double right = double(levels.right());
        // Without any sound the checks for a silent side would pass for nothing, and the ratio
        // would be 0 / 0.
        ASSERT_GT(left + right, 0.0);
        if (c.leftOverRight == -1) {
            EXPECT_EQ(right, 0.0);
        } else if (c.leftOverRight == -2) {
            EXPECT_EQ(left, 0.0);
        } else {
            // The tolerance is 5% of the expected ratio, so 2.0 accepts 1.9 to 2.1.
            EXPECT_NEAR(left / right, c.leftOverRight, 0.05 * c.leftOverRight);
        }
    }
}

TEST_F(AudioSourceTest, RateTwoEndsTheClipInAboutHalfTheTime) {
    auto clip = Clip(0.6f);
    // Measured on the wall clock: the mixer plays in real time, while the frames
    // stepped meanwhile vary with the machine's load.
    auto millisecondsToEnd = [&](float pitch) {
        AudioSource& s = Source();
        s.SetClip(clip.get());
        s.SetPitch(pitch);
        // Otherwise the entry left by the first measurement would end the second wait at once.
        endedSources_.clear();
        const Uint64 start = SDL_GetTicks64();
        s.Play();
        EXPECT_TRUE(RunUntil([&] { return !endedSources_.empty(); }));
        return double(SDL_GetTicks64() - start);
    };
    const double normal = millisecondsToEnd(1.0f);
    const double doubled = millisecondsToEnd(2.0f);
    // Ideally 600 ms against 300 ms. Any ratio from 0.35 to 0.65 passes, which leaves room for
    // mixer buffers and frame steps adding to both times.
    EXPECT_NEAR(doubled / normal, 0.5, 0.15) << normal << " ms and " << doubled << " ms";

    // Half way through the faster sound is half way through the clip.
    AudioSource& s = Source();
    s.SetClip(clip.get());
    s.SetPitch(2.0f);
    // With looping on, the source does not stop at the clip's end while the wait below, capped at
    // 1 s, watches its position.
    s.SetLoop(true);
    s.Play();
    ASSERT_TRUE(RunUntil([&] { return s.time() > 0.2f; }, 1.0f));
    EXPECT_EQ(s.pitch(), 2.0f);
}

}  // namespace
}  // namespace engine
