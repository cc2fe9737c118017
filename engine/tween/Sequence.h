#pragma once
// Tweens one after another, or together: `Append` places a tween at the
// sequence's end, `Join` beside the one appended last (same start),
// `Insert` at a given time; intervals and callbacks take their places in
// the order too. The sequence runs its children on its own clock (linear;
// each child keeps its own ease) and completes when the last one has.
// A child begins (reads its start value) only when its turn comes.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    Sequence& Append(std::shared_ptr<Tween> tween);
    Sequence& Join(std::shared_ptr<Tween> tween);
    Sequence& Insert(float at, std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    struct Child {
        float at;
        std::shared_ptr<Tween> tween;
    };

    void Apply(float eased) override;
    void Place(float at, std::shared_ptr<Tween> tween);

    std::vector<Child> children_;
    float lastStart_ = 0.0f;
};

}  // namespace engine
