/*
 * Turns the touching pairs of each physics step into enter, stay and exit calls. Mark records the
 * pairs, Collect then compares them with the previous step and queues calls, and Deliver runs the
 * queue; Leave and Forget take a collider out at other times, even from inside a handler. Each
 * pair is held once, in a reusable slot found through index_, and waits in fresh_ until Collect
 * links it into the ordered list.
 */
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

// Works on its own copy, so the caller's points keep the normals of the first side.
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
    // Adds the phase to the enter hook, so the hooks of each kind must follow one another in the
    // order of Phase.
    return static_cast<ObjectHook>(
        static_cast<int>(trigger ? ObjectHook::TriggerEnter2D : ObjectHook::CollisionEnter2D) + offset);
}

Vector2 VelocityOf(const Collider2D& collider) {
    const Rigidbody2D* body = collider.attachedRigidbody();
    // A static collider counts as still: a body moving at (3, 0) against one is told a relative
    // velocity of (-3, 0), and the static side (3, 0).
    return body != nullptr ? body->velocity() : Vector2();
}

}  // namespace

// Tells one side: the own collider's object, then its body's object if that is a different one.
// The caller runs it again with the sides swapped for the other.
void DeliverContact(ContactTracker2D::Phase phase, Collider2D& own, Collider2D& other,
                    const std::vector<ContactPoint2D>& points) {
    const bool trigger = own.isTrigger() || other.isTrigger();
    const Ref<Collider2D> ownRef(own);
    const Ref<GameObject> ownObject(&own.gameObject());
    const Rigidbody2D* body = own.attachedRigidbody();
    // Left empty when body and collider share an object, which would otherwise hear the same
    // contact twice.
    const Ref<GameObject> bodyObject(body != nullptr && &body->gameObject() != &own.gameObject() ? &body->gameObject()
                                                                                                 : nullptr);
    const ObjectHook hook = HookOf(phase, trigger);
    const bool ownListens = ListensTo(*ownObject, hook);
    const bool bodyListens = bodyObject && ListensTo(*bodyObject, hook);
    // Leaves before a Collision2D is built and the points are copied for nobody.
    if (!ownListens && !bodyListens) return;
    std::optional<Collision2D> collision;
    if (!trigger) collision.emplace(Ref<Collider2D>(other), ownRef, points, VelocityOf(other) - VelocityOf(own));
    const Collision2D* sent = collision ? &*collision : nullptr;
    if (ownListens && ownObject && Object::IsAlive(&other)) DeliverTo(*ownObject, phase, other, sent);
    // Everything is tested again because the first handler may have destroyed either collider or
    // the body's object.
    if (bodyListens && bodyObject && ownRef && Object::IsAlive(&other)) DeliverTo(*bodyObject, phase, other, sent);
}

std::uint64_t ContactTracker2D::Key(const Collider2D& a, const Collider2D& b) {
    // The first sequence fills the high 32 bits, so keys sort by a and then by b. The second must
    // fit in 32 bits for keys to stay distinct.
    return a.sequence_ << 32 | b.sequence_;
}

// Appends at the tail, so the list keeps pairs in the order they began.
void ContactTracker2D::Link(int slot) {
    Pair& pair = slots_[static_cast<std::size_t>(slot)];
    pair.prev = tail_;
    pair.next = -1;
    if (tail_ >= 0) {
        slots_[static_cast<std::size_t>(tail_)].next = slot;
    } else {
        head_ = slot;
    }
    tail_ = slot;
}

// For linked slots only; the neighbours, or head_ and tail_ at the ends, close over the gap before
// the slot is freed for reuse.
void ContactTracker2D::Unlink(int slot) {
    Pair& pair = slots_[static_cast<std::size_t>(slot)];
    (pair.prev >= 0 ? slots_[static_cast<std::size_t>(pair.prev)].next : head_) = pair.next;
    (pair.next >= 0 ? slots_[static_cast<std::size_t>(pair.next)].prev : tail_) = pair.prev;
    index_.erase(pair.key);
    pair.a.Reset();
    pair.b.Reset();
    pair.rawA = pair.rawB = nullptr;
    free_.push_back(slot);
}

void ContactTracker2D::Mark(Collider2D& first, Collider2D& second, std::span<const ContactPoint2D> points) {
    // The lower sequence is always a, so a pair reported as (7, 3) or (3, 7) finds the same entry.
    const bool swapped = second.sequence_ < first.sequence_;
    Collider2D& a = swapped ? second : first;
    Collider2D& b = swapped ? first : second;
    const std::uint64_t key = Key(a, b);
    auto [it, added] = index_.try_emplace(key, 0);
    if (added) {
        int slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<int>(slots_.size());
            slots_.emplace_back();
        }
        it->second = slot;
        Pair& pair = slots_[static_cast<std::size_t>(slot)];
        pair.a = Ref<Collider2D>(a);
        pair.b = Ref<Collider2D>(b);
        pair.rawA = &a;
        pair.rawB = &b;
        pair.key = key;
        pair.fresh = true;
        // Step marks start at 1, so 0 makes the test below clear any points left from the slot's
        // last use.
        pair.markedStep = 0;
        fresh_.push_back(slot);
    }
    Pair& pair = slots_[static_cast<std::size_t>(it->second)];
    // Collect raises step_ later, so marks are made one ahead: with step_ at 4 they say 5. The
    // first mark of a step clears the old points; further marks of the pair add to them.
    if (pair.markedStep != step_ + 1) {
        pair.markedStep = step_ + 1;
        pair.points.clear();
    }
    for (ContactPoint2D p : points) {
        // Stored normals are those for a as the own side, so they turn when the arguments were
        // swapped.
        if (swapped) p.normal = -p.normal;
        pair.points.push_back(p);
    }
}

void ContactTracker2D::Queue(Phase phase, Pair& pair, bool movePoints) {
    const bool trigger = pair.rawA->isTrigger() || pair.rawB->isTrigger();
    const ObjectHook hook = HookOf(phase, trigger);
    auto listens = [hook](const Collider2D& c) {
        if (ListensTo(c.gameObject(), hook)) return true;
        const Rigidbody2D* body = c.attachedRigidbody();
        return body != nullptr && &body->gameObject() != &c.gameObject() && ListensTo(body->gameObject(), hook);
    };
    // Calls that neither side listens to are not queued, but the pair stays tracked, so a listener
    // added later still gets its stay or exit.
    if (!pair.a || !pair.b || (!listens(*pair.rawA) && !listens(*pair.rawB))) return;
    calls_.push_back({phase, pair.a, pair.b, movePoints ? std::move(pair.points) : std::vector<ContactPoint2D>{}});
}

void ContactTracker2D::Collect() {
    ++step_;
    calls_.clear();
    nextCall_ = 0;
    // Pairs new in this step come in the order of their colliders, not Box2D's.
    std::sort(fresh_.begin(), fresh_.end(), [this](int x, int y) {
        return slots_[static_cast<std::size_t>(x)].key < slots_[static_cast<std::size_t>(y)].key;
    });
    // Linked after sorting, so new pairs follow the older ones.
    for (const int slot : fresh_) Link(slot);
    fresh_.clear();
    for (int slot = head_; slot >= 0;) {
        Pair& pair = slots_[static_cast<std::size_t>(slot)];
        const int next = pair.next;
        // With step_ now 5, a pair marked 5 still touches and a pair marked 4 has parted.
        if (pair.markedStep == step_) {
            Queue(pair.fresh ? Phase::Enter : Phase::Stay, pair, true);
            pair.fresh = false;
        } else {
            Queue(Phase::Exit, pair, false);
            Unlink(slot);
        }
        slot = next;
    }
}

void ContactTracker2D::Deliver() {
    // Handlers may Leave, which runs queued exits early.
    while (nextCall_ < calls_.size()) {
        // Advanced before the call runs, so a Leave from its handler looks just at the calls still
        // waiting. The index is used because handlers may change calls_.
        const std::size_t i = nextCall_++;
        Run(calls_[i]);
    }
    calls_.clear();
    nextCall_ = 0;
}

void ContactTracker2D::Run(Call& call) {
    if (call.done) return;
    // Set before any handler runs, so re-entry cannot run the call twice.
    call.done = true;
    // Enter and stay need both colliders active and enabled by now; an exit needs them merely
    // alive, since it may come from disabling one.
    if (call.phase != Phase::Exit && (!Present(call.a) || !Present(call.b))) return;
    if (!call.a || !call.b) return;
    // Copies: a handler may reach this tracker again and move the calls.
    const Phase phase = call.phase;
    const Ref<Collider2D> a = call.a;
    const Ref<Collider2D> b = call.b;
    const std::vector<ContactPoint2D> points = std::move(call.points);
    DeliverContact(phase, *a, *b, points);
    // The first side's handlers may have destroyed either collider, which ends the call there.
    if (a && b) DeliverContact(phase, *b, *a, Flipped(points));
}

// Takes the collider out of queue, list and fresh pairs first, and sends its exits last, so a
// handler that re-enters finds none of them to send again.
void ContactTracker2D::Leave(Collider2D& collider) {
    std::vector<Call> exits;
    // A pair whose enter has not been delivered yet leaves without a word.
    std::vector<const void*> unannounced;
    for (std::size_t i = nextCall_; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        if (call.done || (call.a.get() != &collider && call.b.get() != &collider)) continue;
        call.done = true;
        if (call.phase == Phase::Exit) exits.push_back(std::move(call));
        if (call.phase == Phase::Enter) {
            // Keeps the other side's identity; the list walk below uses it to drop the exit of a
            // pair whose enter was never heard.
            unannounced.push_back(call.a.get() == &collider ? call.b.identity() : call.a.identity());
        }
    }
    for (int slot = head_; slot >= 0;) {
        Pair& pair = slots_[static_cast<std::size_t>(slot)];
        const int next = pair.next;
        if (pair.rawA == &collider || pair.rawB == &collider) {
            const void* other = pair.rawA == &collider ? pair.b.identity() : pair.a.identity();
            const bool announced = std::find(unannounced.begin(), unannounced.end(), other) == unannounced.end();
            if (pair.markedStep == step_ && announced) exits.push_back({Phase::Exit, pair.a, pair.b, {}});
            Unlink(slot);
        }
        slot = next;
    }
    DropFresh(collider);
    for (Call& call : exits) {
        // Queued exits were marked done when taken over, and Run would skip them.
        call.done = false;
        Run(call);
    }
}

// Removes the collider without calling any handler.
void ContactTracker2D::Forget(const Collider2D& collider) {
    for (int slot = head_; slot >= 0;) {
        Pair& pair = slots_[static_cast<std::size_t>(slot)];
        const int next = pair.next;
        if (pair.rawA == &collider || pair.rawB == &collider) Unlink(slot);
        slot = next;
    }
    DropFresh(collider);
    for (std::size_t i = nextCall_; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        // Compares identities because get() gives nothing for a destroyed collider; the waiting
        // calls are marked done, not erased, so the indexes of a running Deliver stay valid.
        if (call.a.identity() == &collider || call.b.identity() == &collider) call.done = true;
    }
}

// Frees pairs not yet linked. Unlink would not do here: their prev and next are not set for the
// list and would damage head_ and tail_.
void ContactTracker2D::DropFresh(const Collider2D& collider) {
    std::erase_if(fresh_, [&](int slot) {
        Pair& pair = slots_[static_cast<std::size_t>(slot)];
        if (pair.rawA != &collider && pair.rawB != &collider) return false;
        index_.erase(pair.key);
        pair.a.Reset();
        pair.b.Reset();
        pair.rawA = pair.rawB = nullptr;
        free_.push_back(slot);
        return true;
    });
}

}  // namespace engine
