#pragma once
// One sound of the sound manager, played either by an engine audio source
// or by a stream of the native audio pool.

namespace DravEngine::Sound {

class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    virtual float volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual bool isPlaying() const = 0;
    // The play position in seconds.
    virtual float time() const = 0;
    // Seconds.
    virtual float clipLength() const = 0;
    virtual void SetIgnoreListenerPause(bool ignore) = 0;
    virtual void SetIgnoreListenerVolume(bool ignore) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Play() = 0;
    // Once a frame, from the manager's own step.
    virtual void Update() = 0;
    // Frees what the source holds outside the engine (a loaded native file).
    virtual void Dispose() = 0;

protected:
    IAudioSource() = default;
    IAudioSource(const IAudioSource&) = default;
    IAudioSource& operator=(const IAudioSource&) = default;
};

}  // namespace DravEngine::Sound
