#pragma once
// The sound manager of a scene: a table of sounds keyed by SoundIDs, each
// played by an engine audio source of the scene or, when its row names a
// native file, by a stream of the native audio pool (made with the manager,
// 16 streams). Main thread only.
//
// Stop callbacks: every sound keeps a list. PlaySound with a callback makes
// it the list's only entry and starts an end check, a routine on the
// manager (first step at once) that waits while the sound plays or stands
// paused in the middle of its clip, then calls the list in order (entries
// added meanwhile too) and empties it. StopSound and PauseSound only add to
// the list; StopAllSounds(false) empties every list first. A native sound
// reports no end (see AndroidNativeAudioSource): its callbacks run once it
// is stopped or paused, or at once when the pool refused its stream.
//
// Once a frame: the fades set their sources' volumes, then every source
// takes its own step. Late in the frame the step sounds: a step-only sound
// requested in this frame (PlaySoundStep) plays, restarting when it ended;
// one not requested stops.
//
// Fades run on the fade slots' tweens; a fade of a sound already fading
// takes over that fade's slot, starting from the current volume, else the
// first slot whose tween is over; with no such slot the fade is dropped.
//
// Volumes: every volume given is a factor of the row's maximum, the volume
// its engine audio source had at creation. ChangeSoundVolume sets the
// listener's volume, which the main themes ignore; ChangeMusicVolume sets
// the themes' own.
//
// Errors: an id without a row raises base::InvalidOperationException
// "Sound with id <name> is missing" from the play, stop, pause and state
// change operations, "... is missing for stepping" from PlaySoundStep for
// an id that is not step-only; SetVolume, SetSoundState (fading) and
// ChangeMusicVolume raise the table's missing-key error. Creation fails
// (logged by the engine, the manager then holds no sounds) on an id twice
// in the table, on a theme, pause exception or step sound without a row,
// and with "Unable to load sound file. Path: <path>" on a native file that
// does not load.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/frame/sound/IAudioSource.h"
#include "game/frame/sound/SoundEventArgs.h"
#include "game/frame/sound/SoundIDs.h"
#include "game/frame/tweeners/ComplexTween.h"

namespace platform {
class NativeAudioPool;
}

namespace DravEngine::Sound {

class SoundController : public engine::Component {
public:
    using Action = std::function<void()>;
    static constexpr int kNativeStreams = 16;

    // One row of the table.
    struct Sounds {
        SoundIDs soundID = SoundIDs::none;
        // Gives the clip, the maximum volume, the priority and the loop flag.
        engine::Ref<engine::AudioSource> sound;
        // Empty (or white space): the engine source plays it. Relative paths
        // are below the resource folder.
        std::string androidNativeAudioPath;
        // The native stream's start volume.
        float androidNativeAudioVolume = 1.0f;
    };

    // One fade slot.
    struct FadingData {
        engine::Ref<Tweeners::ComplexTween> tweener;
        IAudioSource* sound = nullptr;
        SoundState endState = SoundState::current;
        SoundIDs id = SoundIDs::none;
        float volumeFrom = 0.0f;
        float volumeTo = 0.0f;
        Action onSoundStopCallback;
    };

    // Settings, read at creation.
    std::vector<Sounds> soundsData;
    // The music.
    std::vector<SoundIDs> mainThemeIDs;
    // Sounds that go on through the listener's pause.
    std::vector<SoundIDs> soundPauseExceptionIDs;
    // Sounds played by stepping only.
    std::vector<SoundIDs> stepOnlySoundIDs;
    // One per fade slot: the number of fades at once.
    std::vector<engine::Ref<Tweeners::ComplexTween>> tweeners;

    SoundController();
    ~SoundController() override;

    void PlaySound(SoundIDs id, Action onSoundStopCallback = {});
    void StopSound(SoundIDs id, Action onSoundStopCallback = {});
    // Pauses only a playing sound.
    void PauseSound(SoundIDs id, Action onSoundStopCallback = {});
    // Stops every row in table order; without invokeCallbacks every stop
    // callback list is emptied first.
    void StopAllSounds(bool invokeCallbacks);
    // Requests a step-only sound for this frame; replay also restarts it now.
    void PlaySoundStep(SoundIDs id, bool replay = false);
    void ChangeSoundState(const SoundEventArgs& soundState);
    // stop, pause and play as StopSound, PauseSound and PlaySound with the
    // callback; fading: a fade to `volumeTo` over `fadingTime` seconds (1
    // when 0 or less) that ends in `endState` with the callback, the sound
    // started (without callback) when it is not playing; current: nothing.
    void SetSoundState(SoundIDs id, SoundState soundState, float fadingTime, float volumeTo, SoundState endState,
                       Action onSoundStopCallback);
    virtual void SetVolume(SoundIDs id, float volume);
    // The listener's volume, 0..1.
    void ChangeSoundVolume(float volume);
    // Every main theme's volume, or a running fade's target.
    void ChangeMusicVolume(float volume);
    // The listener's pause, on or off: the themes and the pause exceptions
    // play through it, native streams pause and play on with it.
    void PauseAllSounds(bool isPause);

protected:
    void BindServices(engine::Engine& engine) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct StopCallbacks {
        std::vector<Action> actions;
        // Counts the times PlaySound took the list over.
        std::uint32_t generation = 0;
    };
    struct StepSound {
        SoundIDs id;
        IAudioSource* source;
    };

    void Create();
    void Release();
    IAudioSource& SourceOf(SoundIDs id) const;
    engine::Routine CheckSoundEnd(SoundIDs id);
    void StartFade(SoundIDs id, IAudioSource& source, float volumeTo, SoundState endState, Action callback, float time);
    FadingData* RunningFadeOf(const IAudioSource& source);
    void OnTweenOver(int slot);

    engine::Engine* _engine = nullptr;
    bool _isCreated = false;
    std::unique_ptr<platform::NativeAudioPool> _pool;
    // The sources, in table order.
    std::vector<std::unique_ptr<IAudioSource>> _sources;
    base::Dictionary<SoundIDs, IAudioSource*> _soundsDictionary;
    base::Dictionary<SoundIDs, float> _soundsMaxVolume;
    base::Dictionary<SoundIDs, StopCallbacks> _soundsStopCallbacks;
    base::Dictionary<SoundIDs, bool> _soundsPlayStepState;
    std::vector<StepSound> _stepSounds;
    std::vector<FadingData> _fadingData;
};

}  // namespace DravEngine::Sound
