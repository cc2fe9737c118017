/*
 * Turns the table's plain data into live scene objects. Build works under an inactive root: each
 * row becomes a child with a configured audio source, each fade slot a tween on the root, and the
 * manager receives both along with the id lists before the root is switched on.
 */
#include "game/frame/sound/SoundTable.h"

#include "base/Format.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/sound/SoundController.h"
#include "game/frame/tweeners/ComplexTween.h"

namespace DravEngine::Sound {

namespace {

// Without keys the share equals the progress, so a fade a quarter through has covered a quarter of
// the way.
engine::AnimationCurve FadeCurve(const std::vector<SoundTableCurveKey>& keys) {
    if (keys.empty()) return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve curve;
    for (const SoundTableCurveKey& key : keys) curve.AddKey(key.time, key.value);
    return curve;
}

}  // namespace

SoundController& SoundTable::Build(engine::Transform* parent) const {
    engine::GameObject& root = engine::GameObject::Create("SoundController", parent);
    // Everything is in place before the manager wakes.
    root.SetActive(false);
    std::vector<SoundController::Sounds> rows;
    rows.reserve(soundsData.size());
    for (const SoundTableRow& row : soundsData) {
        engine::GameObject& holder =
            engine::GameObject::Create(base::Format("Sound {0}", row.soundID), &root.transform());
        engine::AudioSource& source = holder.AddComponent<engine::AudioSource>();
        source.SetClip(engine::Resources::Load<engine::AudioClip>(row.clip).get());
        // The manager takes this volume as the row's maximum at its creation, so it has to be set
        // before the root is activated.
        source.SetVolume(row.volume);
        source.SetPriority(row.priority);
        source.SetLoop(row.loop);
        rows.push_back({row.soundID, source, row.androidNativeAudioPath, row.androidNativeAudioVolume});
    }
    std::vector<engine::Ref<Tweeners::ComplexTween>> fades;
    const engine::AnimationCurve curve = FadeCurve(fadeCurve);
    // A count of 0 or less adds no tween; the manager then has no fade slots and drops every fade.
    for (std::int32_t i = 0; i < fadeSlots; ++i) {
        Tweeners::ComplexTween& tween = root.AddComponent<Tweeners::ComplexTween>();
        tween.curve = curve;
        fades.emplace_back(tween);
    }
    SoundController& controller = root.AddComponent<SoundController>();
    controller.soundsData = std::move(rows);
    controller.mainThemeIDs = mainThemeIDs;
    controller.soundPauseExceptionIDs = soundPauseExceptionIDs;
    controller.stepOnlySoundIDs = stepOnlySoundIDs;
    controller.tweeners = std::move(fades);
    root.SetActive(true);
    return controller;
}

}  // namespace DravEngine::Sound
