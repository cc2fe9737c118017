#pragma once
// A sound played through the native audio pool: one file loaded at
// construction, one stream at a time.
//
// The pool reports no end of playback, so isPlaying stays true until Stop
// or Pause, also after a clip that does not loop has finished; time is
// always 0 and the clip length is not known. Give native files only to
// short effects that nobody waits on, steps or fades: a volume set reaches
// the stream only at the next Play or the next change of the listener's
// volume.
//
// The listener: unless ignored, its volume follows into the stream once a
// frame (Update), and its pause pauses a playing stream, which plays on
// when the pause is lifted.

#include <filesystem>
#include <optional>

#include "game/frame/sound/IAudioSource.h"

namespace engine {
class AudioSource;
}
namespace platform {
class NativeAudioPool;
}

namespace DravEngine::Sound {

class AndroidNativeAudioSource final : public IAudioSource {
public:
    // Takes the priority (at least 0) and the loop flag of `source` and loads
    // `path` into the pool; a file that does not load throws
    // base::InvalidOperationException "Unable to load sound file. Path: <path>".
    AndroidNativeAudioSource(platform::NativeAudioPool& pool, const engine::AudioSource& source,
                             const std::filesystem::path& path, float volume);

    float volume() const override { return _volume; }
    // Clamped to 0..1; heard from the next Play or listener volume change.
    void SetVolume(float volume) override;
    bool isPlaying() const override { return _isPlaying; }
    void SetIsPlaying(bool playing) { _isPlaying = playing; }
    float time() const override { return 0.0f; }
    // Not known: throws base::NotSupportedException.
    float clipLength() const override;
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool ignoreListenerPause() const { return _ignoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) override { _ignoreListenerPause = ignore; }
    bool ignoreListenerVolume() const { return _ignoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore) override { _ignoreListenerVolume = ignore; }
    bool isPaused() const { return _isPaused; }
    // The current stream of the pool, -1 when none.
    int streamID() const { return _streamID; }

    // Resumes a paused stream; otherwise starts a new one (stopping the one
    // playing) at the volume times the listener's volume. With no file
    // loaded: base::InvalidOperationException "Cannot play file that has
    // not been loaded". A stream the pool refuses leaves it not playing.
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume();
    void Update() override;
    void Dispose() override;

private:
    platform::NativeAudioPool& _pool;
    int _fileID = -1;
    int _streamID = -1;
    float _volume = 1.0f;
    int _priority = 0;
    bool _isPaused = false;
    bool _isPlaying = false;
    bool _loop = false;
    bool _ignoreListenerPause = false;
    bool _ignoreListenerVolume = false;
    // Paused by the listener's pause (not by Pause): plays on when it is lifted.
    bool _isPausedByListener = false;
    std::optional<float> _prevGlobalVolume;
};

}  // namespace DravEngine::Sound
