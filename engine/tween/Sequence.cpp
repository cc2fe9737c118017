/*
 * Plays child tweens at set start times along one timeline. Adding a child or an interval
 * lengthens the duration where needed, and the current duration is where Append puts the next
 * child. Apply turns progress back into seconds and moves each child whose start has been reached
 * to its own local position through Goto.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "base/Exceptions.h"

namespace engine {
namespace {

// A point in the sequence that runs a callback when reached.
class CallbackTween final : public Tween {
public:
    // With no length, it completes at the first Goto, even at position 0, and that runs the
    // callback.
    explicit CallbackTween(std::function<void()> callback) : Tween(0.0f) { OnComplete(std::move(callback)); }

private:
    void Apply(float) override {}
};

}  // namespace

// Apply multiplies the eased progress by the duration to get seconds, so any other ease would bend
// the children's clock.
Sequence::Sequence() : Tween(0.0f) { SetEase(Ease::Linear); }

void Sequence::Place(float at, std::shared_ptr<Tween> tween) {
    if (tween == nullptr) throw base::ArgumentNullException("tween");
    if (tween->nested()) throw base::InvalidOperationException("The tween already belongs to a sequence.");
    tween->SetNested();
    // The child's length is read now; a delay or duration changed later does not lengthen the
    // sequence.
    SetDuration(std::max(Duration(), at + tween->TotalDuration()));
    children_.push_back({at, std::move(tween)});
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    // Kept for Join: after appending 1 s and then 2 s, a joined tween of 3 s starts at 1 and the
    // duration becomes 4.
    lastStart_ = Duration();
    Place(lastStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
    Place(lastStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float at, std::shared_ptr<Tween> tween) {
    Place(std::max(at, 0.0f), std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SetDuration(Duration() + std::max(seconds, 0.0f));
    return *this;
}

// lastStart_ stays as it is, so a Join after the callback still starts beside the last appended
// tween.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Place(Duration(), std::make_shared<CallbackTween>(std::move(callback)));
    return *this;
}

void Sequence::Apply(float eased) {
    // At the end every child ends too, whatever rounding the sums of times left.
    const bool end = eased >= 1.0f;
    const float now = eased * Duration();
    for (const Child& child : children_) {
        if (end) {
            child.tween->Goto(child.tween->TotalDuration());
        } else if (now >= child.at) {
            child.tween->Goto(now - child.at);
        }
    }
}

}  // namespace engine
