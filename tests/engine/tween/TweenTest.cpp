// Easing curves at a table of points, and tweens over frames: floats
// through a getter and setter, keyframe curves, transforms, sequences with
// joins and callbacks, delays, unscaled time, the frame phase, and tweens
// killed with their target.

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

TEST(EaseTest, CurvesAtATableOfPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Most points follow from the curve's formula, such as OutQuad at 0.5: 1 - 0.5 * 0.5 = 0.75.
    // The Back curves leave the range 0 to 1 on purpose, while the last two rows show that the
    // input is clamped: -1 reads as 0 and 2 as 1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},    {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InElastic, 0.5f, -0.015625f},   {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutQuad, -1.0f, 0.0f},
        {Ease::OutQuad, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f) << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Goes through the eases by number up to InOutBounce, so one declared behind it would not be
    // covered. Each has to start at 0 and end at 1, or a tween would jump at its ends.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << e;
    }
}

// Records what Update and LateUpdate see of a value.
class Watcher : public Component {
public:
    // Must be set before the first frame, as both hooks read through it without a check.
    const float* value = nullptr;
    std::vector<float> inUpdate, inLateUpdate;
    void Update() override { inUpdate.push_back(*value); }
    void LateUpdate() override { inLateUpdate.push_back(*value); }
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs during Launch and sets the pointer, so a test body finds the object
        // ready; it belongs to the scene and not to the fixture.
        h.AddScene("Start", [this](Scene) { object = &GameObject::Create("moved"); });
        h.Launch();
    }
    // With frames of 0.1 s, Step(5) stands for half a second in the tests below.
    HeadlessEngine h{0.1f};
    GameObject* object = nullptr;
};

TEST_F(TweenTest, AFloatRunsItsDurationAndCompletesOnce) {
    float value = 0.0f;
    int completions = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)->SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    // Half of the one-second duration, so a linear run from 0 to 10 stands at 5.
    h.Step(5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    h.Step(5);
    // Compared exactly: the last step has to land on the end value itself, without the rounding
    // left by ten added frame times.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // Frames past the end must neither repeat the callback nor keep the finished tween in the
    // running count.
    h.Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(h.engine().tweens().Running(), 0u);
}

TEST_F(TweenTest, StepsAfterUpdateAndBeforeLateUpdate) {
    float value = 0.0f;
    Watcher& watcher = object->AddComponent<Watcher>();
    watcher.value = &value;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
    h.Step(2);
    ASSERT_EQ(watcher.inUpdate.size(), 2u);
    // The first frame's Update still sees 0, then the tween steps to 0.1, which LateUpdate sees in
    // the same frame and Update not before the next one.
    EXPECT_NEAR(watcher.inUpdate[0], 0.0f, 1e-6f);
    EXPECT_NEAR(watcher.inLateUpdate[0], 0.1f, 1e-6f);
    EXPECT_NEAR(watcher.inUpdate[1], 0.1f, 1e-6f);
}

TEST_F(TweenTest, ADelayedTweenStartsFromTheValueAtItsStart) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f);
    h.Step(3);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // changed by someone else during the delay
    h.Step(7);     // 0.5 s into the tween
    // Ten frames make 1 s, of which 0.5 s was delay. From 4 the value is halfway to 10, 4 + 6 *
    // 0.5 = 7; a start value read at creation would have given 5.
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweenTest, AKeyframeCurveShapesTheProgress) {
    float value = 0.0f;
    // A curve over 0..2 is stretched over the tween's second.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 100.0f, 1.0f)
        ->SetEase(AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f));
    // Half of the tween falls on 1.0 in the curve's own time, the middle of its rise from 0 to 1,
    // so the value is 100 * 0.5.
    h.Step(5);
    EXPECT_NEAR(value, 50.0f, 1e-3f);
    h.Step(5);
    EXPECT_NEAR(value, 100.0f, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        ->SetEase(Ease::Linear)
        .SetUpdate(true);
    // Set after both tweens were made, so it has to act on tweens that are already running.
    // SetUpdate(true) is what exempts the second one.
    Time::SetTimeScale(0.0f);
    h.Step(5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, TransformsMoveAndScale) {
    Transform& transform = object->transform();
    transform.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    Tweens::DOMove(transform, Vector3(3.0f, 2.0f, 3.0f), 1.0f)->SetEase(Ease::InOutQuad);
    Tweens::DOScale(transform, 3.0f, 0.5f)->SetEase(Ease::Linear);
    h.Step(5);
    // InOutQuad passes through 0.5 at half time, so x is 1 + 2 * 0.5 = 2. The scale, with half the
    // duration, has already arrived in the same frame.
    EXPECT_NEAR(transform.position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(transform.localScale().y, 3.0f, 1e-4f);
    h.Step(5);
    EXPECT_EQ(transform.position(), Vector3(3.0f, 2.0f, 3.0f));
}

TEST_F(TweenTest, ColoursAndAlphasOfRenderersAndWidgets) {
    SpriteRenderer& sprite = object->AddComponent<SpriteRenderer>();
    Image& image = object->AddComponent<Image>();
    CanvasGroup& group = object->AddComponent<CanvasGroup>();
    sprite.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    image.SetColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    Tweens::DOColor(sprite, Color(0.0f, 1.0f, 0.0f, 1.0f), 1.0f)->SetEase(Ease::Linear);
    Tweens::DOFade(image, 0.0f, 1.0f)->SetEase(Ease::Linear);
    Tweens::DOFade(group, 0.5f, 1.0f)->SetEase(Ease::Linear);
    h.Step(5);
    EXPECT_NEAR(sprite.color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite.color().g, 1.0f, 1e-4f);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-4f);
    // From full alpha towards 0.5, half of the way is 0.75.
    EXPECT_NEAR(group.alpha(), 0.75f, 1e-4f);
    // A fade keeps the colour; the sprite's own colour tween is killed with its object's tweens.
    EXPECT_EQ(Tweens::Kill(*object), 3);
    // Starts from the half-mixed colour the killed tween left behind and changes alpha alone, so
    // red must still read 0.5 at the end. The image's alpha stays at 0.5 too, since a plain Kill
    // stops a tween where it is.
    Tweens::DOFade(sprite, 0.0f, 0.5f)->SetEase(Ease::Linear);
    h.Step(10);
    EXPECT_NEAR(sprite.color().r, 0.5f, 1e-4f);
    EXPECT_EQ(sprite.color().a, 0.0f);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, SequencesAppendJoinWaitAndCallBack) {
    Transform& transform = object->transform();
    std::vector<std::string> trace;
    float alpha = 0.0f;
    auto sequence = Tweens::NewSequence();
    auto right = Tweens::DOMove(transform, Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    right->SetEase(Ease::Linear).OnComplete([&] { trace.push_back("right"); });
    auto grow = Tweens::DOScale(transform, 2.0f, 0.5f);
    grow->SetEase(Ease::Linear);
    auto up = Tweens::DOMove(transform, Vector3(1.0f, 1.0f, 0.0f), 0.5f);
    up->SetEase(Ease::Linear).OnComplete([&] { trace.push_back("up"); });
    auto fade = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.2f);
    // Join starts a tween together with the one last appended, and the interval then pushes back
    // what follows. The callback takes no time itself and falls due at 0.5 + 0.3 = 0.8 s.
    sequence->Append(right).Join(grow).AppendInterval(0.3f).AppendCallback([&] { trace.push_back("halfway"); });
    sequence->Append(up).Join(fade);
    sequence->OnComplete([&] { trace.push_back("done"); });
    // Joined tweens add nothing unless they last longer than their partner: 0.5 for right and
    // grow, 0.3 of waiting, 0.5 for up with the shorter fade.
    EXPECT_NEAR(sequence->Duration(), 1.3f, 1e-6f);
    // A tween can belong to one sequence, and right is already part of the first, so a second
    // Append throws.
    EXPECT_THROW(Tweens::NewSequence()->Append(right), base::InvalidOperationException);

    h.Step(5);  // 0.5 s: the first pair is done
    EXPECT_NEAR(transform.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(transform.localScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(trace, std::vector<std::string>{"right"});
    h.Step(3);  // 0.8 s: the interval is over
    EXPECT_EQ(trace, (std::vector<std::string>{"right", "halfway"}));
    EXPECT_NEAR(transform.position().y, 0.0f, 1e-4f);
    h.Step(2);  // 1.0 s: the second move began from where the first ended
    // Up reads its start when its turn comes and finds x at 1. Had it read the start at creation,
    // x would run from 0 again and stand at 0.4 here.
    EXPECT_NEAR(transform.position().x, 1.0f, 1e-4f);
    // Up began at 0.8 s, so 0.2 of its 0.5 s have passed, which is 0.4 of the way; the fade of 0.2
    // s has just finished.
    EXPECT_NEAR(transform.position().y, 0.4f, 1e-3f);
    EXPECT_NEAR(alpha, 1.0f, 1e-4f);
    // Runs to 1.5 s, past the end at 1.3 s, where the last tween reports before the sequence that
    // holds it.
    h.Step(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"right", "halfway", "up", "done"}));
    EXPECT_EQ(transform.position(), Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
    int completions = 0;
    auto move = Tweens::DOMove(object->transform(), Vector3(5.0f, 0.0f, 0.0f), 1.0f);
    move->OnComplete([&] { ++completions; });
    float owned = 0.0f;
    auto value = Tweens::To([&] { return owned; }, [&](float v) { owned = v; }, 1.0f, 1.0f);
    // A tween over a getter and setter knows no object by itself; SetTarget ties it to one, so
    // that it is killed along with it.
    value->SetTarget(object).OnComplete([&] { ++completions; });
    h.Step(2);
    Object::Destroy(object);
    // Long enough for both tweens to have finished, 1.2 s against 1 s, so a survivor would show in
    // the completions and in the final value.
    h.Step(10);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(move->IsComplete());
    EXPECT_LT(owned, 1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(h.engine().tweens().Running(), 0u);
}

TEST_F(TweenTest, KillingByTargetCanCompleteFirst) {
    int completions = 0;
    auto move = Tweens::DOMove(object->transform(), Vector3(5.0f, 0.0f, 0.0f), 1.0f);
    move->OnComplete([&] { ++completions; });
    float other = 0.0f;
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    h.Step();
    // With true, the tween is taken to its end and its callback runs before it is removed. The
    // count is 1 because the other tween has no target and is left alone.
    EXPECT_EQ(Tweens::Kill(*object, true), 1);
    EXPECT_EQ(object->transform().position(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 1);
    // The killed tween no longer belongs to the object, so a second call finds nothing and can't
    // complete it again.
    EXPECT_EQ(Tweens::Kill(*object), 0);
    h.Step();
    EXPECT_EQ(h.engine().tweens().Running(), 1u);  // the untargeted one runs on
}

}  // namespace
}  // namespace engine
