#pragma once
// The touching pairs of colliders from one step to the next, and the
// callbacks they give. After each Box2D step the world marks every touching
// pair (Mark); Collect compares them with the last step's and Deliver calls
//
//   enter  for a pair that began touching in this step,
//   stay   for a pair that touched before and still does (every step),
//   exit   for a pair that stopped touching,
//
// in the order the pairs first touched; for each pair, first the side of
// the collider enabled first, then the other. Each side goes to the
// components of the collider's own object and, when its body sits on another
// object, to that object's as well. Triggers get OnTrigger*, other pairs
// OnCollision* with the contact points of the step.
//
// Handlers may change or destroy anything: before each call the two
// colliders are checked again. A collider that leaves while touching
// (disabled, deactivated, destroyed) delivers its exits at once (Leave) and
// its queued calls of this step are dropped, but queued exits, which are
// delivered with it.

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/Collision2D.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class b2Contact;

namespace engine {

class Collider2D;

class ContactTracker2D {
public:
    enum class Phase : std::uint8_t { Enter, Stay, Exit };

    // `a` and `b` touch in this step, at `pointsForA` (normals from b to a;
    // none for triggers).
    void Mark(Collider2D& a, Collider2D& b, std::span<const ContactPoint2D> pointsForA);
    // Ends the step: turns the marks into the queued calls.
    void Collect();
    // Delivers the queued calls.
    void Deliver();
    // `collider` leaves: exits for its pairs now.
    void Leave(Collider2D& collider);
    // `collider` is gone without hooks: its pairs are dropped.
    void Forget(const Collider2D& collider);

    std::size_t pairCount() const { return index_.size(); }
    // No pair touches, none is new, no call waits: a step would do nothing.
    bool idle() const { return head_ < 0 && fresh_.empty() && calls_.empty(); }

private:
    // Pairs live in stable slots, linked in the order they first touched.
    struct Pair {
        Ref<Collider2D> a, b;
        const Collider2D* rawA = nullptr;
        const Collider2D* rawB = nullptr;
        std::uint64_t key = 0;
        std::uint64_t markedStep = 0;
        bool fresh = true;
        int prev = -1, next = -1;
        std::vector<ContactPoint2D> points;  // for a
    };
    struct Call {
        Phase phase;
        Ref<Collider2D> a, b;
        std::vector<ContactPoint2D> points;
        bool done = false;
    };

    static std::uint64_t Key(const Collider2D& a, const Collider2D& b);
    void Link(int slot);
    void DropFresh(const Collider2D& collider);
    void Unlink(int slot);
    // Queues a call when any object that would get it listens.
    void Queue(Phase phase, Pair& pair, bool movePoints);
    void Run(Call& call);

    std::vector<Pair> slots_;
    std::vector<int> free_;
    std::vector<int> fresh_;
    int head_ = -1, tail_ = -1;
    std::unordered_map<std::uint64_t, int> index_;
    std::vector<Call> calls_;
    std::size_t nextCall_ = 0;
    std::uint64_t step_ = 0;
};

// Delivers one side of a contact call (the world's dispatch to components).
void DeliverContact(ContactTracker2D::Phase phase, Collider2D& own, Collider2D& other,
                    const std::vector<ContactPoint2D>& points);

}  // namespace engine
