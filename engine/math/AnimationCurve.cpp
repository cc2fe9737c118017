/*
 * Keeps a curve's keys and evaluates the curve between and outside them. The keys stay sorted with
 * no two at the same time, and AddKey is the one place that inserts, so SetKeys, MoveKey and the
 * factories depend on it for that order. Evaluate folds the time into the keys' span, finds the
 * two neighbours by binary search and blends them. The search and the division by the segment's
 * span both need the order and the distinct times.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

bool EarlierThan(const Keyframe& key, float time) { return key.time < time; }

float Hermite(const Keyframe& left, const Keyframe& right, float time) {
    const float span = right.time - left.time;
    // Tested before the blend, where an infinite slope times a weight of 0 would give NaN.
    if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
    const float t = (time - left.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Slopes are per unit of time while t runs from 0 to 1, so they are scaled by the span: a
    // slope of 2 over a span of 0.5 gives 1.
    const float m0 = left.outTangent * span;
    const float m1 = right.inTangent * span;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

bool Repeats(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

float WrapInto(WrapMode mode, float start, float length, float time) {
    // With keys from 1 to 3, time 3.5 lies 2.5 past the start: loop gives 1 + 0.5 = 1.5, ping-pong
    // gives 1 + 1.5 = 2.5.
    if (mode == WrapMode::Loop) return start + Mathf::Repeat(time - start, length);
    return start + Mathf::PingPong(time - start, length);
}

}  // namespace

AnimationCurve::AnimationCurve(std::span<const Keyframe> keys) { SetKeys(keys); }

void AnimationCurve::SetKeys(std::span<const Keyframe> keys) {
    keys_.clear();
    keys_.reserve(keys.size());
    for (const Keyframe& key : keys) AddKey(key);
}

// Needs at least one key. Evaluate calls it with two or more, so the length is above 0 when the
// time is folded.
float AnimationCurve::Wrap(float time) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float length = end - start;
    if (time < start && Repeats(preWrapMode_)) return WrapInto(preWrapMode_, start, length, time);
    if (time > end && Repeats(postWrapMode_)) return WrapInto(postWrapMode_, start, length, time);
    // Times within the span come through unchanged; the modes that do not repeat hold the end
    // key's time.
    return std::clamp(time, start, end);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A NaN time has no place in the order, so it takes the first key's value instead of reaching
    // the search.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float wrapped = Wrap(time);
    // The first key not earlier than the time; the one before it is then strictly earlier, and the
    // two enclose the time.
    auto right = std::lower_bound(keys_.begin(), keys_.end(), wrapped, EarlierThan);
    if (right == keys_.begin()) return right->value;
    if (right == keys_.end()) return keys_.back().value;
    if (right->time == wrapped) return right->value;
    return Hermite(*(right - 1), *right, wrapped);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index);
    // Copied before the erase, which would shift the keys under a reference into this curve.
    Keyframe moved = key;
    const auto clash =
        std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& other) { return other.time == key.time; });
    // The key's own entry is no clash, so changing only value or slopes works. With keys at 0, 1
    // and 2, moving key 0 to time 2 leaves it at 0 and answers 0.
    if (clash != keys_.end() && clash - keys_.begin() != index) moved.time = keys_[index].time;
    keys_.erase(keys_.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index);
    keys_.erase(keys_.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index);
    return keys_[static_cast<std::size_t>(index)];
}

void AnimationCurve::CheckIndex(int index) const {
    if (index < 0 || index >= length()) throw base::IndexOutOfRangeException();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // The outer slopes stay 0: with just these two keys no segment reads them.
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    // Equal values make the slope 0, and equal times collapse to one key as in Linear.
    return Linear(timeStart, value, timeEnd, value);
}

}  // namespace engine
