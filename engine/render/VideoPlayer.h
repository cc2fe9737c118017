#pragma once
// A stand-in for the engine's video player: no video is decoded. It goes
// through a player's life as the game sees it: Prepare (ready at the next
// frame, or an error for no address), Play (started), and the end of the
// clip after its length (`length`, set by the caller since nothing reads
// the clip), looping or not. Its picture is the clip's first frame, a
// texture the caller gives (the poster image that comes with the clip).

#include "base/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {

class VideoPlayer : public Component {
public:
    const std::string& url() const { return url_; }
    // Unprepares it.
    void SetUrl(std::string url);
    bool isLooping() const { return looping_; }
    void SetIsLooping(bool looping) { looping_ = looping; }
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds < 0.0f ? 0.0f : seconds; }
    void SetFirstFrame(Texture2D* frame) { firstFrame_ = frame; }
    // The picture once prepared; none before.
    Texture2D* texture() const { return prepared_ ? firstFrame_.get() : nullptr; }

    void Prepare();
    // Prepares first when needed; starts once prepared.
    void Play();
    void Pause() { playing_ = false; }
    void Stop();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }

    base::Event<VideoPlayer&>& prepareCompleted() { return prepareCompleted_; }
    base::Event<VideoPlayer&>& started() { return started_; }
    base::Event<VideoPlayer&>& loopPointReached() { return loopPointReached_; }
    base::Event<VideoPlayer&, const std::string&>& errorReceived() { return errorReceived_; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    std::string url_;
    bool looping_ = false;
    float length_ = 0.0f;
    Ref<Texture2D> firstFrame_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool announced_ = false;
    double time_ = 0.0;
    base::Event<VideoPlayer&> prepareCompleted_;
    base::Event<VideoPlayer&> started_;
    base::Event<VideoPlayer&> loopPointReached_;
    base::Event<VideoPlayer&, const std::string&> errorReceived_;
};

}  // namespace engine
