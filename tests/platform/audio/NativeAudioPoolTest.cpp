// The pool on the real mixer (SDL's dummy driver mixes in real time).
#include "platform/audio/NativeAudioPool.h"

#include "engine/audio/AudioSystem.h"
#include "engine/files/FileService.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// A silent mono 8-bit WAV of `samples` samples at 8000 Hz.
std::string SilentWav(std::uint32_t samples) {
    // The dots hold the place of the RIFF size, which is known only once everything is appended
    // and is then written over bytes 4 to 7.
    std::string out = "RIFF....WAVEfmt ";
    // Appends the low byte first: le(8000, 4) gives 40 1F 00 00, since 8000 is 0x1F40.
    const auto le = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    le(16, 4);
    le(1, 2);     // PCM
    le(1, 2);     // mono
    le(8000, 4);  // rate
    le(8000, 4);  // bytes per second
    le(1, 2);     // block
    le(8, 2);     // bits
    out += "data";
    le(samples, 4);
    // Eight-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not 0.
    out.append(samples, static_cast<char>(0x80));
    // The size leaves out the first eight bytes: 400 samples after 44 bytes of headers make 444
    // bytes, so the field holds 436.
    const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    return out;
}

class NativeAudioPoolTest : public ::testing::Test {
protected:
    void SetUp() override { VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node"); }
    NativeAudioPoolTest() : audio_(h_.engine().audio()) {
        audio_.Open({"dummy", 44100, 8});
        h_.Launch();
        files_.WriteAllBytes(h_.folder() / "short.wav", SilentWav(400));   // 0.05 s
        files_.WriteAllBytes(h_.folder() / "long.wav", SilentWav(16000));  // 2 s
        files_.WriteAllBytes(h_.folder() / "broken.wav", "not a sound");
    }

    bool RunUntil(const std::function<bool()>& done) { return engine::testing::StepUntil(h_, done); }

    // Declared ahead of audio_, because members are initialised in declaration order and audio_
    // refers into this engine.
    engine::testing::HeadlessEngine h_;
    engine::AudioSystem& audio_;
    engine::FileService files_;
};

TEST_F(NativeAudioPoolTest, LoadPlayPauseResumeStop) {
    ASSERT_TRUE(audio_.ready());
    NativeAudioPool pool(files_, audio_);
    EXPECT_EQ(pool.Load(h_.folder() / "missing.wav"), -1);
    EXPECT_EQ(pool.Load(h_.folder() / "broken.wav"), -1);
    const int file = pool.Load(h_.folder() / "long.wav");
    ASSERT_GT(file, 0);
    EXPECT_EQ(pool.Play(file + 100, 1, -1, 1, 0, 1), -1);
    // At rate 1.5 the two seconds last about 1.33 s, long enough for the checks below to find the
    // stream still running.
    const int stream = pool.Play(file, 0.5f, 0.8f, 1, 0, 1.5f);
    ASSERT_GT(stream, 0);
    EXPECT_TRUE(pool.IsPlaying(stream));
    EXPECT_EQ(pool.rate(stream), 1.5f);
    pool.Pause(stream);
    EXPECT_FALSE(pool.IsPlaying(stream));
    pool.Resume(stream);
    EXPECT_TRUE(pool.IsPlaying(stream));
    pool.Stop(stream);
    EXPECT_FALSE(pool.IsPlaying(stream));
    EXPECT_EQ(pool.activeStreams(), 0);
    pool.Unload(file);
    // An unloaded id is refused like one that was never given out.
    EXPECT_EQ(pool.Play(file, 1, -1, 1, 0, 1), -1);
}

TEST_F(NativeAudioPoolTest, AFullPoolGivesWayToAHigherPriorityOnly) {
    // Two streams are the limit here, so the third Play has to be refused or take a stream's
    // place.
    NativeAudioPool pool(files_, audio_, 2);
    const int file = pool.Load(h_.folder() / "long.wav");
    const int low = pool.Play(file, 1, -1, 1, 0, 1);
    const int high = pool.Play(file, 1, -1, 5, 0, 1);
    EXPECT_EQ(pool.Play(file, 1, -1, 1, 0, 1), -1) << "no stream below its priority";
    // Priority 3 is above low's 1 and below high's 5, so low is the one that goes. The equal
    // priority tried before was not enough.
    const int higher = pool.Play(file, 1, -1, 3, 0, 1);
    ASSERT_GT(higher, 0);
    EXPECT_FALSE(pool.IsPlaying(low));
    EXPECT_TRUE(pool.IsPlaying(high));
    EXPECT_TRUE(pool.IsPlaying(higher));
    EXPECT_EQ(pool.activeStreams(), 2);
}

TEST_F(NativeAudioPoolTest, LoopCountsReplayThenTheStreamEnds) {
    NativeAudioPool pool(files_, audio_);
    const int file = pool.Load(h_.folder() / "short.wav");
    const int once = pool.Play(file, 1, -1, 1, 0, 1);
    // The fifth argument counts replays, not plays: 2 gives three plays, about 0.15 s, against
    // 0.05 s for 0, while -1 goes on without end.
    const int thrice = pool.Play(file, 1, -1, 1, 2, 1);
    const int forever = pool.Play(file, 1, -1, 1, -1, 1);
    ASSERT_TRUE(RunUntil([&] { return !pool.IsPlaying(once); }));
    EXPECT_TRUE(pool.IsPlaying(thrice));
    ASSERT_TRUE(RunUntil([&] { return !pool.IsPlaying(thrice); }));
    EXPECT_TRUE(pool.IsPlaying(forever));
    EXPECT_EQ(pool.activeStreams(), 1);
}

}  // namespace

TEST_F(NativeAudioPoolTest, SideVolumesAndRateReachTheStreamsSource) {
    ASSERT_TRUE(audio_.ready());
    NativeAudioPool pool(files_, audio_);
    const int file = pool.Load(h_.folder() / "long.wav");
    // The source takes one volume and a pan: the volume is the louder side, and the pan grows as
    // the other side falls behind. For 0.2 and 0.8 that is 0.8 and 1 - 0.2 / 0.8 = 0.75, negative
    // when the left is louder. Two silent sides expect a centred 0, where the quotient would be 0
    // / 0.
    struct Case {
        float left, right, rate;
        float volume, pan;
    };
    const Case cases[] = {
        {1.0f, -1.0f, 1.0f, 1.0f, 0.0f},  // right as left: centred
        {0.2f, 0.8f, 2.0f, 0.8f, 0.75f},  // the left side plays at 0.2 of full
        {0.6f, 0.3f, 0.5f, 0.6f, -0.5f},
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " / " << c.right);
        const int stream = pool.Play(file, c.left, c.right, 1, 0, c.rate);
        ASSERT_GT(stream, 0);
        // The lookup names no stream, so it finds the right source only while no other exists;
        // hence the stop and the step that end each case.
        const auto* source = engine::Object::FindObjectOfType<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_FLOAT_EQ(source->volume(), c.volume);
        EXPECT_FLOAT_EQ(source->panStereo(), c.pan);
        EXPECT_FLOAT_EQ(source->pitch(), c.rate);
        pool.Stop(stream);
        h_.Step();  // the stopped stream's object goes at the end of the frame
    }
}

}  // namespace platform
