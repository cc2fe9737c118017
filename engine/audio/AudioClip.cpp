#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Debug.h"
#include "engine/resources/ResourceStore.h"

#include <array>

namespace engine {

AudioClip::AudioClip(Mix_Chunk* chunk, float length) : chunk_(chunk), length_(length) {}

AudioClip::~AudioClip() { Mix_FreeChunk(chunk_); }  // halts the channels playing it

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    AudioSystem* audio = AudioSystem::TryCurrent();
    if (audio == nullptr || !audio->ready()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        Debug::LogError("Sound \"" + std::string(name) + "\" could not be decoded: " + Mix_GetError());
        return nullptr;
    }
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(chunk, audio->SecondsOf(chunk->alen)));
    clip->SetName(std::string(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadResource(ResourceStore& store, std::string_view path) {
    static constexpr std::array<std::string_view, 2> kExtensions{".wav", ".ogg"};
    const auto file = store.FindFile(path, kExtensions);
    const std::optional<std::string> content = file ? ResourceStore::ReadFile(*file) : std::nullopt;
    if (!content) {
        if (AudioSystem* audio = AudioSystem::TryCurrent()) audio->ReportMissing(path);
        return nullptr;
    }
    return FromBytes({reinterpret_cast<const std::uint8_t*>(content->data()), content->size()}, path);
}

}  // namespace engine
