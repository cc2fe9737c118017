/*
 * Loads sounds into SDL_mixer chunks and makes resampled copies of them for other playback rates.
 * LoadResource finds and reads a file, and FromBytes decodes it into a clip that owns its chunk.
 * The mixer plays a chunk at one fixed rate, so ChunkAt changes speed, and pitch with it, by
 * building a shorter or longer copy. Copies are cached in the clip by rate and freed with it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Debug.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

AudioClip::AudioClip(Mix_Chunk* chunk, float length, int channels)
    : chunk_(chunk), length_(length), channels_(std::max(1, channels)) {}

AudioClip::~AudioClip() {
    resampled_.clear();
    Mix_FreeChunk(chunk_);  // halts the channels playing it
}

// The returned chunk belongs to the clip and must not outlive it. Whenever no copy can be made,
// the original is returned and the sound plays at normal speed.
Mix_Chunk& AudioClip::ChunkAt(float rate) const {
    // Rates are rounded to thousandths so that nearly equal ones share a copy: 1.5 gives key 1500,
    // and 1.0004 gives 1000, the original. Zero and negative rates also get the original.
    const int key = static_cast<int>(std::lround(rate * 1000.0f));
    if (key == 1000 || key <= 0) return *chunk_;
    if (const auto found = resampled_.find(key); found != resampled_.end()) return *found->second.chunk;
    // The mixer holds chunks in its own format: 16-bit frames of its channels.
    const int channels = channels_;
    const auto* in = reinterpret_cast<const std::int16_t*>(chunk_->abuf);
    const std::size_t inFrames = chunk_->alen / (channels * sizeof(std::int16_t));
    // Source frames to advance per output frame. At rate 1.5, 3000 frames become 2000; at 0.5 they
    // become 6000.
    const double step = key / 1000.0;
    const auto outFrames = static_cast<std::size_t>(double(inFrames) / step);
    // This also catches an empty chunk, for which inFrames - 1 below would wrap around.
    if (outFrames == 0) return *chunk_;  // too short to play faster
    Resampled copy;
    copy.samples.resize(outFrames * channels * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(copy.samples.data());
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        // Linear interpolation between two neighbouring frames: at step 1.5, output frame 1 reads
        // position 1.5, halfway between frames 1 and 2. Both indices are clamped because at slow
        // rates the last outputs lie past the final frame's start, where that frame is repeated.
        const auto first = std::min(static_cast<std::size_t>(at), inFrames - 1);
        const std::size_t next = std::min(first + 1, inFrames - 1);
        const double t = at - double(first);
        for (int c = 0; c < channels; ++c) {
            const double a = in[first * channels + c];
            const double b = in[next * channels + c];
            out[i * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // The mixer uses these samples in place without copying them, so the buffer must live as long
    // as the chunk; Resampled keeps the two together.
    copy.chunk.reset(Mix_QuickLoad_RAW(copy.samples.data(), static_cast<Uint32>(copy.samples.size())));
    if (copy.chunk == nullptr) return *chunk_;
    // A quick-loaded chunk starts at full volume, so the original's is carried over.
    copy.chunk->volume = chunk_->volume;
    return *resampled_.emplace(key, std::move(copy)).first->second.chunk;
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(const AudioSystem& audio, std::span<const std::uint8_t> bytes,
                                                std::string_view name) {
    if (!audio.ready()) return nullptr;
    // The bytes are read in place and needed only during this call, since the chunk holds its own
    // decoded samples. The final 1 makes the mixer close the stream, also on failure.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        Debug::LogError("Sound \"" + std::string(name) + "\" could not be decoded: " + Mix_GetError());
        return nullptr;
    }
    // The length comes from the decoded size, which is already in the output format, so the
    // channel count is the output's and not the file's.
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(chunk, audio.SecondsOf(chunk->alen), audio.outputChannels()));
    clip->SetName(std::string(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadResource(ResourceStore& store, std::string_view path) {
    static constexpr std::array<std::string_view, 2> kExtensions{".wav", ".ogg"};
    const auto file = store.FindFile(path, kExtensions);
    const std::optional<std::string> content = file ? ResourceStore::ReadFile(*file) : std::nullopt;
    // A file that is not found and one that cannot be read are both reported as missing; one that
    // fails to decode is logged by FromBytes. The caller gets null in each case.
    if (!content) {
        store.engine().audio().ReportMissing(path);
        return nullptr;
    }
    return FromBytes(store.engine().audio(), {reinterpret_cast<const std::uint8_t*>(content->data()), content->size()},
                     path);
}

}  // namespace engine
