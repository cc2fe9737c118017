/*
 * Builds one source per configured row, native if the row has a native path, and reaches it by
 * sound id. Play, stop and pause requests go straight to the source, while their callbacks wait in
 * a list per id that a coroutine started by PlaySound runs once the sound has ended. A fade
 * occupies a slot with a tween: Update moves the volume, and the tween's end sets the final volume
 * and applies the end state. Step sounds are requested anew for each frame and settled in
 * LateUpdate.
 */
#include "game/frame/sound/SoundController.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "game/frame/sound/AmbitAudioSource.h"
#include "game/frame/sound/AndroidNativeAudioSource.h"
#include "game/frame/sound/AudioListener.h"
#include "platform/audio/NativeAudioPool.h"

namespace DravEngine::Sound {

namespace {

bool IsBlank(const std::string& text) {
    // An empty text counts as blank too, since all_of is true for an empty range. The unsigned
    // char matters because isspace is undefined for negative values, which a plain char can hold.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

SoundController::SoundController() = default;
SoundController::~SoundController() = default;

// Must come before Awake, as Create takes the files, the audio system and the resource root from
// this engine.
void SoundController::BindServices(engine::Engine& engine) { _engine = &engine; }

// ---- creation and destruction -----------------------------------------------------

void SoundController::Awake() {
    try {
        Create();
    } catch (...) {
        // A manager that failed holds nothing: every call reports its id as missing.
        Release();
        throw;
    }
    // Set only once Create has succeeded, so Update and OnDestroy do nothing for a manager that
    // failed.
    _isCreated = true;
}

// The rows come first because the step sounds, main themes and pause exceptions are then looked up
// by id. An id in those lists therefore needs a row in soundsData.
void SoundController::Create() {
    _fadingData.assign(tweeners.size(), FadingData{});
    // Native sources keep a reference to the pool, so it is made before them, and Release resets
    // it only after they are disposed of and destroyed.
    _pool = std::make_unique<platform::NativeAudioPool>(_engine->files(), _engine->audio(), kNativeStreams);
    for (const Sounds& row : soundsData) {
        const engine::AudioSource& engineSource = *row.sound;
        std::unique_ptr<IAudioSource> source;
        if (IsBlank(row.androidNativeAudioPath)) {
            source = std::make_unique<AmbitAudioSource>(row.sound);
        } else {
            const std::filesystem::path path(row.androidNativeAudioPath);
            // A relative path is taken from the resource root, an absolute one as it is.
            source = std::make_unique<AndroidNativeAudioSource>(
                *_pool, engineSource, path.is_absolute() ? path : _engine->resources().root() / path,
                row.androidNativeAudioVolume);
        }
        // The plain pointer stays valid while the vector grows, since only the owning pointers
        // move and not the sources.
        IAudioSource* added = source.get();
        _sources.push_back(std::move(source));
        _soundsDictionary.Add(row.soundID, added);
        // The engine source's own volume becomes the maximum for this id, also for a native sound.
        // Later volumes are factors of it.
        _soundsMaxVolume.Add(row.soundID, engineSource.volume());
        _soundsStopCallbacks.Add(row.soundID, StopCallbacks{});
        if (std::find(stepOnlySoundIDs.begin(), stepOnlySoundIDs.end(), row.soundID) != stepOnlySoundIDs.end()) {
            _soundsPlayStepState.Add(row.soundID, false);
        }
    }
    for (const SoundIDs id : stepOnlySoundIDs) _stepSounds.push_back({id, _soundsDictionary.At(id)});
    for (std::size_t i = 0; i < tweeners.size(); ++i) {
        _fadingData[i].tweener = tweeners[i];
        // The tween carries its slot index, which OnTweenOver uses to find the slot again.
        tweeners[i]->BindID(static_cast<int>(i));
        tweeners[i]->OnOver.Add(this, &SoundController::OnTweenOver);
    }
    for (const SoundIDs id : mainThemeIDs) {
        IAudioSource& theme = *_soundsDictionary.At(id);
        // Main themes stand apart from the listener, so PauseAllSounds and ChangeSoundVolume do
        // not reach them. ChangeMusicVolume sets their volume directly.
        theme.SetIgnoreListenerPause(true);
        theme.SetIgnoreListenerVolume(true);
    }
    for (const SoundIDs id : soundPauseExceptionIDs) _soundsDictionary.At(id)->SetIgnoreListenerPause(true);
}

void SoundController::OnDestroy() {
    if (!_isCreated) return;
    _isCreated = false;
    // Done while the sources still exist, since Release destroys them. The waiting callbacks are
    // dropped and not called.
    StopAllSounds(false);
    Release();
}

void SoundController::Release() {
    // The handlers go before the slots are cleared, so a tween that outlives this object does not
    // call into it. The null test covers a Create that failed before the slots got their tweens.
    for (FadingData& slot : _fadingData) {
        if (Tweeners::ComplexTween* tween = slot.tweener.get())
            tween->OnOver.Remove(this, &SoundController::OnTweenOver);
    }
    for (const auto& source : _sources) source->Dispose();
    _sources.clear();
    _soundsDictionary.Clear();
    _soundsMaxVolume.Clear();
    _soundsStopCallbacks.Clear();
    _soundsPlayStepState.Clear();
    _stepSounds.clear();
    _fadingData.clear();
    _pool.reset();
}

// ---- playing, stopping, pausing ----------------------------------------------------

IAudioSource& SoundController::SourceOf(SoundIDs id) const {
    IAudioSource* const* source = _soundsDictionary.Find(id);
    if (source == nullptr) throw base::InvalidOperationException(base::Format("Sound with id {0} is missing", id));
    return **source;
}

void SoundController::PlaySound(SoundIDs id, Action onSoundStopCallback) {
    SourceOf(id).Play();
    // Without a callback the list and its generation stay as they are, so an end check already
    // waiting keeps its callbacks and runs them when this new playback is over.
    if (!onSoundStopCallback) return;
    StopCallbacks& callbacks = _soundsStopCallbacks.At(id);
    callbacks.actions.clear();
    // Tells an end check that is in the middle of its callbacks that the list is no longer its
    // own.
    ++callbacks.generation;
    callbacks.actions.push_back(std::move(onSoundStopCallback));
    StartCoroutine(CheckSoundEnd(id));
}

void SoundController::StopSound(SoundIDs id, Action onSoundStopCallback) {
    IAudioSource& source = SourceOf(id);
    // Only queued here: the call itself comes from the end check that a PlaySound with a callback
    // started.
    if (onSoundStopCallback) _soundsStopCallbacks.At(id).actions.push_back(std::move(onSoundStopCallback));
    source.Stop();
}

void SoundController::PauseSound(SoundIDs id, Action onSoundStopCallback) {
    IAudioSource& source = SourceOf(id);
    // A native source reports time 0, so for it a pause already lets the end check finish. An
    // engine source paused part way through its clip keeps the check waiting.
    if (source.isPlaying()) source.Pause();
    if (onSoundStopCallback) _soundsStopCallbacks.At(id).actions.push_back(std::move(onSoundStopCallback));
}

void SoundController::StopAllSounds(bool invokeCallbacks) {
    if (!invokeCallbacks) {
        for (auto& [id, callbacks] : _soundsStopCallbacks) callbacks.actions.clear();
    }
    for (const Sounds& row : soundsData) StopSound(row.soundID);
}

engine::Routine SoundController::CheckSoundEnd(SoundIDs id) {
    const IAudioSource& source = *_soundsDictionary.At(id);
    // Paused in the middle of its clip counts as not ended; the time is
    // read first, so a source that cannot tell its clip length is never asked.
    while (source.isPlaying() || (source.time() > 0.0f && source.time() < source.clipLength())) co_yield nullptr;
    StopCallbacks& callbacks = _soundsStopCallbacks.At(id);
    const std::uint32_t generation = callbacks.generation;
    // The size is read again on each round, so a callback that another one adds through StopSound
    // or PauseSound runs as well.
    for (std::size_t i = 0; i < callbacks.actions.size(); ++i) {
        const Action action = callbacks.actions[i];  // the call may change the list
        action();
        // A PlaySound from the callback took the list over, with an end check of its own.
        if (callbacks.generation != generation) co_return;
    }
    // If several checks wait on one sound, the first to finish runs the list and empties it, and
    // the later ones find nothing to call.
    callbacks.actions.clear();
}

void SoundController::PlaySoundStep(SoundIDs id, bool replay) {
    // Only the ids in stepOnlySoundIDs have an entry here, so other sounds are refused even if
    // they exist.
    bool* requested = _soundsPlayStepState.Find(id);
    if (requested == nullptr) {
        throw base::InvalidOperationException(base::Format("Sound with id {0} is missing for stepping", id));
    }
    *requested = true;
    if (replay) SourceOf(id).Play();
}

// A request lasts for one call. A sound requested before the first and second calls but not the
// third starts at the first, plays on through the second and is stopped at the third.
void SoundController::LateUpdate() {
    for (const StepSound& step : _stepSounds) {
        bool& requested = _soundsPlayStepState.At(step.id);
        const bool playing = step.source->isPlaying();
        if (requested && !playing) {
            step.source->Play();
        } else if (!requested && playing) {
            step.source->Stop();
        }
        requested = false;
    }
}

// ---- states, volumes, fades ---------------------------------------------------------

void SoundController::ChangeSoundState(const SoundEventArgs& soundState) {
    // Called only for its exception: an unknown id is reported before any volume or state changes.
    SourceOf(soundState.id);
    // The volume is set before the state, because a fade takes its starting volume from the
    // source.
    if (soundState.changeCurrentVolume) SetVolume(soundState.id, soundState.newVolume);
    SetSoundState(soundState.id, soundState.newState, soundState.fadingTime, soundState.fadingVolumeTo,
                  soundState.stateAfterFading, soundState.onSoundStopCallback);
}

void SoundController::SetSoundState(SoundIDs id, SoundState soundState, float fadingTime, float volumeTo,
                                    SoundState endState, Action onSoundStopCallback) {
    switch (soundState) {
        case SoundState::stop: StopSound(id, std::move(onSoundStopCallback)); break;
        case SoundState::pause: PauseSound(id, std::move(onSoundStopCallback)); break;
        case SoundState::play: PlaySound(id, std::move(onSoundStopCallback)); break;
        case SoundState::fading: {
            IAudioSource& source = *_soundsDictionary.At(id);
            StartFade(id, source, _soundsMaxVolume.At(id) * volumeTo, endState, std::move(onSoundStopCallback),
                      fadingTime);
            // Started after the fade has read the volume. This also happens when no fade slot was
            // free, and the sound then plays at the volume it had.
            if (!source.isPlaying()) source.Play();
            break;
        }
        case SoundState::current: break;
    }
}

void SoundController::SetVolume(SoundIDs id, float volume) {
    // With a maximum of 0.8, a volume of 0.5 sets the source to 0.4.
    _soundsDictionary.At(id)->SetVolume(_soundsMaxVolume.At(id) * volume);
}

void SoundController::ChangeSoundVolume(float volume) { AudioListener::SetVolume(volume); }

void SoundController::ChangeMusicVolume(float volume) {
    for (const SoundIDs id : mainThemeIDs) {
        IAudioSource& theme = *_soundsDictionary.At(id);
        const float target = _soundsMaxVolume.At(id) * volume;
        // A running fade would overwrite a volume set directly at the next Update, so its target
        // is changed instead.
        if (FadingData* fade = RunningFadeOf(theme)) {
            fade->volumeTo = target;
        } else {
            theme.SetVolume(target);
        }
    }
}

void SoundController::PauseAllSounds(bool isPause) { AudioListener::SetPause(isPause); }

SoundController::FadingData* SoundController::RunningFadeOf(const IAudioSource& source) {
    for (FadingData& slot : _fadingData) {
        // A finished slot still points to its last sound, so the pointer alone does not show that
        // a fade is running.
        if (slot.sound == &source && !slot.tweener->IsOver()) return &slot;
    }
    return nullptr;
}

void SoundController::StartFade(SoundIDs id, IAudioSource& source, float volumeTo, SoundState endState, Action callback,
                                float time) {
    // The slot already fading this sound, so that two fades never drive one
    // sound; else the first slot that is free.
    FadingData* slot = RunningFadeOf(source);
    if (slot == nullptr) {
        const auto free = std::find_if(_fadingData.begin(), _fadingData.end(),
                                       [](const FadingData& f) { return f.tweener->IsOver(); });
        // With all slots busy the fade is dropped: the volume and end state are left alone and the
        // callback is not kept.
        if (free == _fadingData.end()) return;
        slot = &*free;
    }
    slot->endState = endState;
    slot->id = id;
    // Starting from the present volume lets a fade that replaces a running one continue without a
    // jump.
    slot->volumeFrom = source.volume();
    slot->volumeTo = volumeTo;
    slot->onSoundStopCallback = std::move(callback);
    slot->sound = &source;
    slot->tweener->SetTime(time);
    // Comes last, because Update and OnTweenOver read the slot's fields once the tween runs.
    slot->tweener->Play();
}

void SoundController::Update() {
    if (!_isCreated) return;
    for (FadingData& slot : _fadingData) {
        // Tested before the sound is touched, since a slot that was never used has none.
        if (slot.tweener->IsOver()) continue;
        // From 0.2 to 0.8 with the tween at 0.5, the volume is 0.2 + 0.5 * 0.6 = 0.5.
        slot.sound->SetVolume(slot.volumeFrom + slot.tweener->GetNormalT() * (slot.volumeTo - slot.volumeFrom));
    }
    for (const auto& source : _sources) source->Update();
}

void SoundController::OnTweenOver(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _fadingData.size()) return;
    const FadingData& fade = _fadingData[static_cast<std::size_t>(slot)];
    if (fade.sound == nullptr) return;
    // The last Update may have stopped short of the target, so the exact volume is set before the
    // end state is applied.
    fade.sound->SetVolume(fade.volumeTo);
    switch (fade.endState) {
        case SoundState::stop: StopSound(fade.id, fade.onSoundStopCallback); break;
        case SoundState::pause: PauseSound(fade.id, fade.onSoundStopCallback); break;
        case SoundState::play: PlaySound(fade.id, fade.onSoundStopCallback); break;
        case SoundState::fading:
        // With these end states the sound is left as it is and the fade's callback is not called.
        case SoundState::current: break;
    }
}

}  // namespace DravEngine::Sound
