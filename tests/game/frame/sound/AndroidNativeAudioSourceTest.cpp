// A native sound over the native audio pool on the real mixer: one stream
// at a time, pause and resume, the listener's volume and pause followed
// once a frame.

#include <gtest/gtest.h>

#include <string>

#include "base/Exceptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/files/FileService.h"
#include "engine/object/GameObject.h"
#include "game/frame/sound/AndroidNativeAudioSource.h"
#include "platform/audio/NativeAudioPool.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/ToneWav.h"

namespace {

using DravEngine::Sound::AndroidNativeAudioSource;

class AndroidNativeAudioSourceTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so the pool already exists when this body
    // opens the device. The two-second tone is written before any test builds a sound, because a
    // sound loads its file on construction.
    AndroidNativeAudioSourceTest() : audio_(h_.engine().audio()) {
        audio_.Open({"dummy", 44100, 8});
        h_.Launch();
        file_ = h_.folder() / "tone.wav";
        h_.engine().files().WriteAllBytes(file_, engine::testing::WavText(2.0f));
        engine::GameObject& row = engine::GameObject::Create("row");
        settings_ = &row.AddComponent<engine::AudioSource>();
        settings_->SetPriority(-5);
    }
    // The skip and the assertion leave the function early, which a constructor does not allow for;
    // failing here also keeps the test body from running.
    void SetUp() override {
        VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
        ASSERT_TRUE(audio_.ready());
    }

    // The engine source that plays a stream of the pool.
    static engine::AudioSource* StreamSource(int stream) {
        // Streams are found by the name of their scene object. The visit goes on while nothing is
        // found, and the result is null when no object carries that number, which the tests use to
        // see that a stream is gone.
        const std::string name = "NativeAudioStream " + std::to_string(stream);
        engine::AudioSource* found = nullptr;
        engine::Object::VisitSceneObjects(false, [&](engine::GameObject& object) {
            if (object.name() == name) found = object.GetComponent<engine::AudioSource>();
            return found == nullptr;
        });
        return found;
    }

    engine::testing::HeadlessEngine h_;
    engine::AudioSystem& audio_;
    // Uses the engine's file service and audio_, so it must stay declared after both; it is then
    // also destroyed before the engine.
    platform::NativeAudioPool pool_{h_.engine().files(), audio_};
    std::filesystem::path file_;
    engine::AudioSource* settings_ = nullptr;
};

TEST_F(AndroidNativeAudioSourceTest, PlayResumesAPausedStreamAndAfterAStopStartsFromTheBeginning) {
    AndroidNativeAudioSource sound(pool_, *settings_, file_, 0.5f);
    EXPECT_EQ(sound.streamID(), -1);
    sound.Play();
    const int first = sound.streamID();
    ASSERT_GE(first, 0);
    EXPECT_TRUE(sound.isPlaying());
    // The stream has to move past 0.1 s first, or the later position check could not tell a resume
    // from a fresh start.
    ASSERT_TRUE(engine::testing::StepUntil(h_, [&] { return StreamSource(first)->time() > 0.1f; }));

    sound.Pause();
    EXPECT_TRUE(sound.isPaused());
    EXPECT_FALSE(sound.isPlaying());
    sound.Play();  // resumes the same stream
    EXPECT_EQ(sound.streamID(), first);
    EXPECT_TRUE(sound.isPlaying() && !sound.isPaused());
    EXPECT_GT(StreamSource(first)->time(), 0.1f);

    sound.Pause();
    // Stopping a paused sound gives up its stream at once: the ID is back to -1 before any frame
    // runs, and the next Play cannot resume.
    sound.Stop();
    EXPECT_EQ(sound.streamID(), -1);
    EXPECT_FALSE(sound.isPlaying() || sound.isPaused());
    sound.Play();
    EXPECT_NE(sound.streamID(), first);
    // The old stream's object is looked up only after a frame has passed. The new stream is then
    // still below 0.05 s, while the stopped one had passed 0.1 s.
    h_.Step();
    EXPECT_EQ(StreamSource(first), nullptr);
    EXPECT_LT(StreamSource(sound.streamID())->time(), 0.05f);
    // A native sound reports position 0 even while its stream advances, so positions are read from
    // the stream's engine source instead.
    EXPECT_EQ(sound.time(), 0.0f);
    EXPECT_THROW(static_cast<void>(sound.clipLength()), base::NotSupportedException);
}

TEST_F(AndroidNativeAudioSourceTest, TheListenersVolumeAndPauseFollowOnceAFrame) {
    AndroidNativeAudioSource sound(pool_, *settings_, file_, 1.5f);  // clamped to 1
    sound.Play();
    // The reference stays usable for the whole test because the sound is only paused and resumed
    // on this stream, never stopped.
    engine::AudioSource& stream = *StreamSource(sound.streamID());
    sound.Update();
    EXPECT_FLOAT_EQ(stream.volume(), 1.0f);
    sound.SetVolume(0.5f);  // waits for the next play or listener change
    sound.Update();
    EXPECT_FLOAT_EQ(stream.volume(), 1.0f);
    audio_.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(stream.volume(), 1.0f);
    sound.Update();
    // The source's 0.5 times the listener's 0.5. The listener's change reaches the stream in
    // Update, which also brings in the volume that was set earlier and held back.
    EXPECT_FLOAT_EQ(stream.volume(), 0.25f);

    audio_.SetPaused(true);
    sound.Update();
    EXPECT_TRUE(sound.isPaused());
    audio_.SetPaused(false);
    sound.Update();
    EXPECT_TRUE(sound.isPlaying() && !sound.isPaused());

    // A source that ignores the listener keeps its own volume and plays through the pause.
    sound.SetIgnoreListenerVolume(true);
    sound.SetIgnoreListenerPause(true);
    audio_.SetVolume(0.2f);
    audio_.SetPaused(true);
    sound.Update();
    EXPECT_FLOAT_EQ(stream.volume(), 0.25f);
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(AndroidNativeAudioSourceTest, FilesThatAreNotThereOrGoneRaiseTheirErrors) {
    const std::filesystem::path missing = h_.folder() / "missing.wav";
    try {
        // Loading happens in the constructor, so a missing file fails here and not at the first
        // Play. The message carries the full path.
        AndroidNativeAudioSource sound(pool_, *settings_, missing, 1.0f);
        ADD_FAILURE() << "loaded";
    } catch (const base::InvalidOperationException& e) {
        EXPECT_EQ(e.what(), "Unable to load sound file. Path: " + missing.string());
    }
    AndroidNativeAudioSource sound(pool_, *settings_, file_, 1.0f);
    // After Dispose the object still exists but has no loaded file; Play raises an error instead
    // of loading it again.
    sound.Dispose();
    try {
        sound.Play();
        ADD_FAILURE() << "played";
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot play file that has not been loaded");
    }
}

}  // namespace
