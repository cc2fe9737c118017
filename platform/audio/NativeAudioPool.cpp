/*
 * Turns sound files into clips and plays each as a numbered stream with its own game object and
 * audio source. Load fills the clip map, Play adds an entry to the stream map, and the source's
 * clipEnded event leads to Ended, which either replays the clip or lets the stream go. Stop and
 * Ended both finish in Forget, which destroys the object and erases the entry. Calls on a stream
 * number no longer in the map do nothing or return a neutral value.
 */
#include "platform/audio/NativeAudioPool.h"

#include "engine/audio/AudioSystem.h"
#include "engine/files/FileService.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <span>

namespace platform {

namespace {

// Two side volumes as a volume (the louder side) and a stereo position
// that turns the quieter side down to its own volume.
void SetSides(engine::AudioSource& source, float left, float right) {
    // This comes before the clamping, which would turn a right side of -1 into silence instead of
    // a copy of the left.
    if (right < 0) right = left;
    left = std::max(left, 0.0f);
    right = std::max(right, 0.0f);
    const float louder = std::max(left, right);
    source.SetVolume(louder);
    // Left 0.5 and right 0.25 give volume 0.5 and pan 0.25 / 0.5 - 1 = -0.5; swapped, the pan is
    // 0.5. Two silent sides are centred, which avoids dividing by zero.
    source.SetPanStereo(louder <= 0.0f ? 0.0f : left >= right ? right / louder - 1.0f : 1.0f - left / louder);
}

}  // namespace

NativeAudioPool::NativeAudioPool(engine::FileService& files, engine::AudioSystem& audio, int streams)
    : files_(files), audio_(audio), streamLimit_(streams) {}

// Stop erases the entry it is given, so taking the first one each time empties the map without
// holding an iterator across the erase.
NativeAudioPool::~NativeAudioPool() {
    while (!streams_.empty()) Stop(streams_.begin()->first);
}

int NativeAudioPool::Load(const std::filesystem::path& path) {
    if (!files_.Exists(path)) return -1;
    const std::string bytes = files_.ReadAllBytes(path);
    auto clip = engine::AudioClip::FromBytes(
        audio_, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        path.filename().string());
    if (!clip) return -1;
    // A number is used up only once the clip has decoded, and is not handed out again after
    // Unload.
    const int file = nextFile_++;
    clips_[file] = std::move(clip);
    return file;
}

void NativeAudioPool::Unload(int file) {
    // The ids are gathered first because Stop erases from the map being walked. The clip goes
    // last, as the sources hold a plain pointer to it.
    std::vector<int> playing;
    for (const auto& [id, stream] : streams_) {
        if (stream.file == file) playing.push_back(id);
    }
    for (const int id : playing) Stop(id);
    clips_.erase(file);
}

int NativeAudioPool::Play(int file, float leftVolume, float rightVolume, int priority, int loop, float rate) {
    const auto clip = clips_.find(file);
    if (clip == clips_.end()) return -1;
    if (activeStreams() >= streamLimit_) {
        const auto lowest = std::min_element(streams_.begin(), streams_.end(), [](const auto& a, const auto& b) {
            return a.second.priority < b.second.priority;
        });
        // Equal priority does not displace: with all streams at 5, a play at 5 is refused and one
        // at 6 stops the lowest-numbered stream. The end check covers a limit of zero.
        if (lowest == streams_.end() || lowest->second.priority >= priority) return -1;
        Stop(lowest->first);
    }
    const int id = nextStream_++;
    engine::GameObject& object = engine::GameObject::Create("NativeAudioStream " + std::to_string(id));
    engine::Object::DontDestroyOnLoad(&object);
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(clip->second.get());
    SetSides(source, leftVolume, rightVolume);
    source.SetPitch(rate);
    // Only endless looping is left to the source; finite repeats are counted in loopsLeft and
    // replayed by Ended, so a loop of 2 is heard three times.
    source.SetLoop(loop < 0);
    source.clipEnded().Add([this, id](engine::AudioSource&) { Ended(id); });
    // Stored before Play, so that Ended can find the stream whenever the event arrives.
    streams_[id] = Stream{file, priority, std::max(loop, 0), rate, false, source};
    source.Play();
    return id;
}

void NativeAudioPool::Ended(int stream) {
    const auto found = streams_.find(stream);
    if (found == streams_.end()) return;
    if (found->second.loopsLeft > 0 && found->second.source) {
        --found->second.loopsLeft;
        found->second.source->Play();
        return;
    }
    Forget(stream);
}

void NativeAudioPool::SetVolume(int stream, float leftVolume, float rightVolume) {
    const auto found = streams_.find(stream);
    if (found != streams_.end() && found->second.source) SetSides(*found->second.source, leftVolume, rightVolume);
}

void NativeAudioPool::Pause(int stream) {
    const auto found = streams_.find(stream);
    if (found == streams_.end() || !found->second.source) return;
    found->second.paused = true;
    found->second.source->Pause();
}

void NativeAudioPool::Resume(int stream) {
    const auto found = streams_.find(stream);
    // A stream that Pause did not mark is left alone.
    if (found == streams_.end() || !found->second.source || !found->second.paused) return;
    found->second.paused = false;
    found->second.source->UnPause();
}

void NativeAudioPool::Stop(int stream) {
    const auto found = streams_.find(stream);
    if (found == streams_.end()) return;
    if (found->second.source) found->second.source->Stop();
    Forget(stream);
}

void NativeAudioPool::Forget(int stream) {
    const auto found = streams_.find(stream);
    if (found == streams_.end()) return;
    // The source may already be gone with its object; the entry is erased either way.
    if (engine::AudioSource* source = found->second.source.get()) engine::Object::Destroy(&source->gameObject());
    streams_.erase(found);
}

bool NativeAudioPool::IsPlaying(int stream) const {
    const auto found = streams_.find(stream);
    return found != streams_.end() && found->second.source && found->second.source->isPlaying();
}

// Gives the rate as passed to Play, not the pitch read back from the source; 0 for an unknown
// stream.
float NativeAudioPool::rate(int stream) const {
    const auto found = streams_.find(stream);
    return found != streams_.end() ? found->second.rate : 0.0f;
}

// Paused streams count too, and so take up room against the limit.
int NativeAudioPool::activeStreams() const { return static_cast<int>(streams_.size()); }

}  // namespace platform
