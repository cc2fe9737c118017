#pragma once
// A decoded sound (WAV or OGG), ready for the mixer. Loaded from
// "<path>.wav" or "<path>.ogg" below the resource folder or from bytes;
// needs the engine's audio system to have its mixer open.

#include "engine/object/Object.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class AudioSystem;
class ResourceStore;

class AudioClip : public Object {
public:
    ~AudioClip() override;

    // None (logged) when the mixer is closed or the bytes are no sound.
    static std::unique_ptr<AudioClip> FromBytes(const AudioSystem& audio, std::span<const std::uint8_t> bytes,
                                                std::string_view name);
    static std::unique_ptr<AudioClip> LoadResource(ResourceStore& store, std::string_view path);

    // Seconds.
    float length() const { return length_; }
    Mix_Chunk& chunk() const { return *chunk_; }
    // The sound played `rate` times as fast (and as high): a copy resampled
    // once per rate (to the nearest thousandth) and kept with the clip.
    Mix_Chunk& ChunkAt(float rate) const;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct Resampled {
        std::vector<std::uint8_t> samples;
        // Freed first: freeing halts the channels that play it.
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };

    AudioClip(Mix_Chunk* chunk, float length, int channels);

    Mix_Chunk* chunk_;
    float length_;
    int channels_;  // of the chunk's 16-bit frames: the mixer's when it was loaded
    mutable std::map<int, Resampled> resampled_;
};

}  // namespace engine
