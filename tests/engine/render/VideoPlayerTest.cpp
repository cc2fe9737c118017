// The video player stand-in's life: prepared, started, finished, looping, and its first frame.

#include "engine/object/GameObject.h"
#include "engine/render/VideoPlayer.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The tests step a headless engine frame by frame and watch VideoPlayer through its events and its
// texture. Play only asks for playback; preparing, starting and ending show up as the engine
// steps, with the length taken from SetLength.
TEST(VideoPlayerTest, PreparesPlaysAndFinishesAfterItsLength) {
    testing::HeadlessEngine h(0.1f);
    h.Launch();
    VideoPlayer& video = GameObject::Create("promo").AddComponent<VideoPlayer>();
    Texture2D poster(4, 4);
    std::vector<std::string> seen;
    video.prepareCompleted().Add([&seen](VideoPlayer&) { seen.push_back("prepared"); });
    video.started().Add([&seen](VideoPlayer&) { seen.push_back("started"); });
    video.loopPointReached().Add([&seen](VideoPlayer&) { seen.push_back("end"); });
    video.SetUrl("file:///cache/promo.mp4");
    video.SetLength(0.25f);
    video.SetFirstFrame(&poster);
    video.Play();
    EXPECT_EQ(video.texture(), nullptr);  // not prepared yet
    h.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"prepared", "started"}));
    EXPECT_EQ(video.texture(), &poster);
    // Playback began in the step before, so these two frames bring it to 0.2 s, short of 0.25 s.
    // The next one passes the end.
    h.Step(2);
    EXPECT_TRUE(video.isPlaying());
    h.Step();
    EXPECT_EQ(seen.back(), "end");
    EXPECT_FALSE(video.isPlaying());

    seen.clear();
    // The player is still prepared from the first run, so no second "prepared" is expected.
    video.SetIsLooping(true);
    video.Play();
    h.Step(6);  // 0.6 s of a 0.25 s clip: two loop points, one start
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "end", "end"}));
    EXPECT_TRUE(video.isPlaying());
}

TEST(VideoPlayerTest, NoAddressIsAnError) {
    testing::HeadlessEngine h;
    h.Launch();
    VideoPlayer& video = GameObject::Create("promo").AddComponent<VideoPlayer>();
    std::string error;
    video.errorReceived().Add([&error](VideoPlayer&, const std::string& e) { error = e; });
    // No URL was set, so the failure must arrive through errorReceived and leave the player
    // unprepared.
    video.Play();
    h.Step(2);
    EXPECT_EQ(error, "VideoPlayer has no URL to prepare");
    EXPECT_FALSE(video.isPrepared());
}

}  // namespace
}  // namespace engine
