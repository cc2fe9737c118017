#pragma once
// The Android native audio pool: files loaded to handles, up to 16 streams
// playing at once on the engine's mixer. Play takes a file handle, left and
// right volume (right -1: as left), a priority (higher wins: with every
// stream busy, a play stops the stream of the lowest priority below its own,
// else it is refused), a loop count (-1 forever, 0 once, n: n more times)
// and a rate; it gives a stream handle, or -1. Handles start at 1.
//
// A stream plays at the louder of its two volumes, panned so that the
// quieter side plays at its own volume, and at the rate asked for (the
// engine's pitch: 0.1 to 3). Each stream is an audio source on an object
// of its own, kept across scene loads; the clips are decoded for the audio
// system the pool was made with. Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"

#include <filesystem>
#include <map>
#include <memory>

namespace engine {
class AudioSystem;
class FileService;
}  // namespace engine

namespace platform {

class NativeAudioPool {
public:
    static constexpr int kStreams = 16;

    NativeAudioPool(engine::FileService& files, engine::AudioSystem& audio, int streams = kStreams);
    ~NativeAudioPool();
    NativeAudioPool(const NativeAudioPool&) = delete;
    NativeAudioPool& operator=(const NativeAudioPool&) = delete;

    // A WAV or OGG file; -1 when it is missing or not a sound.
    int Load(const std::filesystem::path& path);
    void Unload(int file);

    int Play(int file, float leftVolume, float rightVolume, int priority, int loop, float rate);
    void SetVolume(int stream, float leftVolume, float rightVolume = -1);
    void Pause(int stream);
    void Resume(int stream);
    void Stop(int stream);

    bool IsPlaying(int stream) const;
    float rate(int stream) const;
    int activeStreams() const;

private:
    struct Stream {
        int file = 0;
        int priority = 0;
        int loopsLeft = 0;
        float rate = 1;
        bool paused = false;
        engine::Ref<engine::AudioSource> source;
    };

    void Ended(int stream);
    void Forget(int stream);

    engine::FileService& files_;
    engine::AudioSystem& audio_;
    const int streamLimit_;
    std::map<int, std::unique_ptr<engine::AudioClip>> clips_;
    std::map<int, Stream> streams_;
    int nextFile_ = 1;
    int nextStream_ = 1;
};

}  // namespace platform
