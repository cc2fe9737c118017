#pragma once
// A sound player on a scene object. Play starts the clip from its
// beginning, or resumes it when paused; PlayOneShot mixes a clip in on its
// own channel (paused, un-paused and turned down with the source, not
// stopped by Stop). Disabling the source stops it.
//
// Priority 0 (most important) to 256: when every channel is busy a sound
// takes the channel of a less important one, else it is not played.

#include "base/Event.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    // Stops what the source plays.
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    int priority() const { return priority_; }
    void SetPriority(int priority);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Stereo position: -1 all left, 0 both sides at full volume, 1 all right
    // (the far side turns down linearly). Clamped; heard at once.
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float pan);
    // Playback rate (and pitch): 2 plays twice as fast and an octave up.
    // Clamped to 0.1..3; taken by the next Play or PlayOneShot.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore);
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

    // Playing and not paused.
    bool isPlaying() const { return channel_ >= 0 && !paused_; }
    // Seconds into the clip (of the clip's own time, whatever the rate).
    float time() const;

    // The clip played to its end (not for Stop, nor for one-shots).
    base::Event<AudioSource&>& clipEnded() { return clipEnded_; }

protected:
    void BindServices(Engine& engine) override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    // The engine's audio system while its mixer is open; none otherwise.
    AudioSystem* System() const;
    void ApplyVolumes() const;
    void ApplyPause() const;
    void ApplyPan() const;
    void Forget();

    AudioSystem* system_ = nullptr;
    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    float panStereo_ = 0.0f;
    float pitch_ = 1.0f;
    // The rate the playing clip was started at.
    float playRate_ = 1.0f;
    int priority_ = 128;
    bool loop_ = false;
    bool ignoreListenerPause_ = false;
    bool ignoreListenerVolume_ = false;
    bool paused_ = false;
    int channel_ = -1;
    struct OneShot {
        int channel;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    base::Event<AudioSource&> clipEnded_;
};

}  // namespace engine
