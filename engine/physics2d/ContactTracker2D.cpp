#include "engine/physics2d/ContactTracker2D.h"

#include "engine/object/GameObject.h"
#include "engine/object/ObjectHooks.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace engine {
namespace {

std::vector<ContactPoint2D> Flipped(std::vector<ContactPoint2D> points) {
    for (ContactPoint2D& p : points) p.normal = -p.normal;
    return points;
}

bool Present(const Ref<Collider2D>& collider) { return collider && collider->isActiveAndEnabled(); }

// One side of a call to one object's listening components.
void DeliverTo(GameObject& object, ContactTracker2D::Phase phase, Collider2D& other, const Collision2D* collision) {
    using Phase = ContactTracker2D::Phase;
    if (collision == nullptr) {
        if (phase == Phase::Enter) SendTriggerEnter2D(object, other);
        if (phase == Phase::Stay) SendTriggerStay2D(object, other);
        if (phase == Phase::Exit) SendTriggerExit2D(object, other);
    } else {
        if (phase == Phase::Enter) SendCollisionEnter2D(object, *collision);
        if (phase == Phase::Stay) SendCollisionStay2D(object, *collision);
        if (phase == Phase::Exit) SendCollisionExit2D(object, *collision);
    }
}

ObjectHook HookOf(ContactTracker2D::Phase phase, bool trigger) {
    const int offset = static_cast<int>(phase);
    return static_cast<ObjectHook>(static_cast<int>(trigger ? ObjectHook::TriggerEnter2D : ObjectHook::CollisionEnter2D) +
                                   offset);
}

Vector2 VelocityOf(const Collider2D& collider) {
    const Rigidbody2D* body = collider.attachedRigidbody();
    return body != nullptr ? body->velocity() : Vector2();
}

}  // namespace

void DeliverContact(ContactTracker2D::Phase phase, Collider2D& own, Collider2D& other,
                    const std::vector<ContactPoint2D>& points) {
    const bool trigger = own.isTrigger() || other.isTrigger();
    const Ref<Collider2D> ownRef(own);
    const Ref<GameObject> ownObject(&own.gameObject());
    const Rigidbody2D* body = own.attachedRigidbody();
    const Ref<GameObject> bodyObject(body != nullptr && &body->gameObject() != &own.gameObject() ? &body->gameObject()
                                                                                              : nullptr);
    const ObjectHook hook = HookOf(phase, trigger);
    const bool ownListens = ListensTo(*ownObject, hook);
    const bool bodyListens = bodyObject && ListensTo(*bodyObject, hook);
    if (!ownListens && !bodyListens) return;
    std::optional<Collision2D> collision;
    if (!trigger) collision.emplace(Ref<Collider2D>(other), ownRef, points, VelocityOf(other) - VelocityOf(own));
    const Collision2D* sent = collision ? &*collision : nullptr;
    if (ownListens && ownObject && Object::IsAlive(&other)) DeliverTo(*ownObject, phase, other, sent);
    if (bodyListens && bodyObject && ownRef && Object::IsAlive(&other)) DeliverTo(*bodyObject, phase, other, sent);
}

std::uint64_t ContactTracker2D::Key(const Collider2D& a, const Collider2D& b) {
    return a.sequence_ << 32 | b.sequence_;
}

void ContactTracker2D::Mark(Collider2D& a, Collider2D& b, const std::vector<ContactPoint2D>& pointsForA) {
    if (b.sequence_ < a.sequence_) return Mark(b, a, Flipped(pointsForA));
    const std::uint64_t key = Key(a, b);
    auto [it, added] = index_.try_emplace(key, pairs_.size());
    if (added) pairs_.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), &a, &b, 0, true, {}});
    Pair& pair = pairs_[it->second];
    if (pair.markedStep != step_ + 1) {
        pair.markedStep = step_ + 1;
        pair.points.clear();
    }
    pair.points.insert(pair.points.end(), pointsForA.begin(), pointsForA.end());
}

void ContactTracker2D::Collect() {
    ++step_;
    // Pairs new in this step come in the order of their colliders, not Box2D's.
    const auto firstNew = std::find_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.fresh; });
    if (std::distance(firstNew, pairs_.end()) > 1) {
        std::sort(firstNew, pairs_.end(), [](const Pair& x, const Pair& y) { return Key(*x.rawA, *x.rawB) < Key(*y.rawA, *y.rawB); });
        Reindex();
    }
    calls_.clear();
    nextCall_ = 0;
    bool removed = false;
    for (Pair& pair : pairs_) {
        if (pair.markedStep == step_) {
            calls_.push_back({pair.fresh ? Phase::Enter : Phase::Stay, pair.a, pair.b, pair.points});
            pair.fresh = false;
        } else {
            calls_.push_back({Phase::Exit, pair.a, pair.b, {}});
            pair.rawA = nullptr;
            removed = true;
        }
    }
    if (removed) {
        std::erase_if(pairs_, [](const Pair& pair) { return pair.rawA == nullptr; });
        Reindex();
    }
}

void ContactTracker2D::Deliver() {
    // Handlers may step nothing here, but may Leave (which runs queued exits).
    while (nextCall_ < calls_.size()) {
        const std::size_t i = nextCall_++;
        Run(calls_[i]);
    }
    calls_.clear();
    nextCall_ = 0;
}

void ContactTracker2D::Run(Call& call) {
    if (call.done) return;
    call.done = true;
    if (call.phase != Phase::Exit && (!Present(call.a) || !Present(call.b))) return;
    if (!call.a || !call.b) return;
    // Copies: a handler may reach this tracker again and move the calls.
    const Phase phase = call.phase;
    const Ref<Collider2D> a = call.a;
    const Ref<Collider2D> b = call.b;
    const std::vector<ContactPoint2D> points = call.points;
    DeliverContact(phase, *a, *b, points);
    if (a && b) DeliverContact(phase, *b, *a, Flipped(points));
}

void ContactTracker2D::Leave(Collider2D& collider) {
    std::vector<Call> exits;
    // A pair whose enter has not been delivered yet leaves without a word.
    std::vector<const void*> unannounced;
    for (std::size_t i = nextCall_; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        if (call.done || (call.a.get() != &collider && call.b.get() != &collider)) continue;
        call.done = true;
        if (call.phase == Phase::Exit) exits.push_back(call);
        if (call.phase == Phase::Enter) unannounced.push_back(call.a.get() == &collider ? call.b.identity() : call.a.identity());
    }
    for (Pair& pair : pairs_) {
        if (pair.rawA != &collider && pair.rawB != &collider) continue;
        const void* other = pair.rawA == &collider ? pair.b.identity() : pair.a.identity();
        const bool announced = std::find(unannounced.begin(), unannounced.end(), other) == unannounced.end();
        if (pair.markedStep == step_ && announced) exits.push_back({Phase::Exit, pair.a, pair.b, {}});
        pair.rawA = nullptr;
    }
    std::erase_if(pairs_, [](const Pair& pair) { return pair.rawA == nullptr; });
    Reindex();
    for (Call& call : exits) {
        call.done = false;
        Run(call);
    }
}

void ContactTracker2D::Forget(const Collider2D& collider) {
    const auto before = pairs_.size();
    std::erase_if(pairs_, [&](const Pair& pair) { return pair.rawA == &collider || pair.rawB == &collider; });
    if (pairs_.size() != before) Reindex();
    for (std::size_t i = nextCall_; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        if (call.a.identity() == &collider || call.b.identity() == &collider) call.done = true;
    }
}

void ContactTracker2D::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < pairs_.size(); ++i) index_.emplace(Key(*pairs_[i].rawA, *pairs_[i].rawB), i);
}

}  // namespace engine
