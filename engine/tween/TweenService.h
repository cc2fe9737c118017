#pragma once
// The engine's running tweens, stepped once a frame in the Animator slot,
// and the static facade over them (`Tweens`).

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class ClockService;
class Graphic;
class Object;
class SpriteRenderer;
class TextMesh;
class Transform;

class TweenService {
public:
    explicit TweenService(ClockService& clock) : clock_(clock) {}

    // Runs from the next step on.
    void Add(std::shared_ptr<Tween> tween);
    void Step();
    // Kills the tweens whose target is `target` (with `complete`, jumping
    // to their end first); answers how many.
    int KillTweensOf(const Object& target, bool complete = false);
    void KillAll();
    std::size_t Running() const { return running_.size(); }

private:
    ClockService& clock_;
    std::vector<std::shared_ptr<Tween>> running_;
};

class Tweens {
public:
    static std::shared_ptr<ValueTween<float>> To(std::function<float()> getter, std::function<void(float)> setter,
                                                 float endValue, float duration);
    static std::shared_ptr<Sequence> NewSequence();
    // Transform tweens carry the transform's object as their target.
    static std::shared_ptr<ValueTween<Vector3>> DOMove(Transform& transform, Vector3 endValue, float duration);
    static std::shared_ptr<ValueTween<Vector3>> DOLocalMove(Transform& transform, Vector3 endValue, float duration);
    static std::shared_ptr<ValueTween<Vector3>> DOScale(Transform& transform, Vector3 endValue, float duration);
    static std::shared_ptr<ValueTween<Vector3>> DOScale(Transform& transform, float endValue, float duration);
    // Colour and alpha tweens of renderers, world texts, UI graphics and
    // canvas groups; they too carry the component's object as their target.
    static std::shared_ptr<ValueTween<Color>> DOColor(SpriteRenderer& renderer, Color endValue, float duration);
    static std::shared_ptr<ValueTween<Color>> DOColor(TextMesh& text, Color endValue, float duration);
    static std::shared_ptr<ValueTween<Color>> DOColor(Graphic& graphic, Color endValue, float duration);
    static std::shared_ptr<ValueTween<float>> DOFade(SpriteRenderer& renderer, float endAlpha, float duration);
    static std::shared_ptr<ValueTween<float>> DOFade(Graphic& graphic, float endAlpha, float duration);
    static std::shared_ptr<ValueTween<float>> DOFade(CanvasGroup& group, float endAlpha, float duration);
    static int Kill(const Object& target, bool complete = false);
};

}  // namespace engine
