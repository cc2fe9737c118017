/*
 * Runs a clip's life through a few flags that Update moves on. Prepare only sets preparing_; the
 * next Update makes it prepared_ and carries out a Play that was waiting. From then on time_ grows
 * until length_, and Stop resets the playback but keeps the preparation.
 */
#include "engine/render/VideoPlayer.h"

#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

void VideoPlayer::SetUrl(std::string url) {
    Stop();
    url_ = std::move(url);
    prepared_ = false;
    preparing_ = false;
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    if (url_.empty()) {
        const std::string message = "VideoPlayer has no URL to prepare";
        Debug::LogError(message, this);
        errorReceived_(*this, message);
        return;
    }
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    // announced_ survives Pause, so resuming raises no second started event; after Stop, Play
    // raises it again.
    if (!playing_ && !announced_) {
        announced_ = true;
        started_(*this);
    }
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    announced_ = false;
    time_ = 0.0;
}

void VideoPlayer::Update() {
    if (preparing_) {
        preparing_ = false;
        prepared_ = true;
        prepareCompleted_(*this);
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            Play();
        }
        return;
    }
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ < length_) return;
    if (looping_) {
        time_ = 0.0;
        loopPointReached_(*this);
    } else {
        // Stopped before the event, so that a handler calling Play starts the clip anew.
        Stop();
        loopPointReached_(*this);
    }
}

}  // namespace engine
