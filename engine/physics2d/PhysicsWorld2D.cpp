/*
 * Joins the engine's objects to a Box2D world: colliders become fixtures, on the body of a
 * rigidbody above them or on a static body of their own. Changes to transforms are only noted when
 * they happen, in lists that SyncTransforms works off. Simulate then runs in a fixed order:
 * transforms into Box2D, requested moves turned into velocities, the step, velocities put back,
 * poses out to the transforms, and last the touching pairs to the contact tracker. Handlers run at
 * the end, when no Box2D list is being walked any more.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/log/Debug.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectChanges.h"
#include "engine/physics2d/Box2DLinks.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/ShapeChecks2D.h"
#include "engine/time/ClockService.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

// Signs are dropped, so a mirrored object still gives a positive factor: scale (-3, 2) gives 3.
float MaxScale(Vector3 scale) { return std::max(std::abs(scale.x), std::abs(scale.y)); }

}  // namespace

// Box2D asks this filter when it is about to make a contact and again for contacts flagged by
// Refilter. It holds no rules itself, so Box2D's contacts and the ones found in
// AddKinematicContacts obey the same ShouldCollide.
class PhysicsWorld2D::Filter final : public b2ContactFilter {
public:
    explicit Filter(const PhysicsWorld2D& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return world_.ShouldCollide(*ColliderOf(a), *ColliderOf(b));
    }

private:
    const PhysicsWorld2D& world_;
};

// Turns the collider's local shapes into fixtures on its body.
class PhysicsWorld2D::ShapeBuilder final : public ShapeSink2D {
public:
    ShapeBuilder(Collider2D& collider, b2Body& body) : collider_(collider), body_(body) {
        const Transform& t = collider.transform();
        scale_ = t.lossyScale();
        origin_ = &t;
    }

    void AddCircle(Vector2 centre, float radius) override {
        // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2,
        // 3) gives 1.5.
        const float scaled = radius * MaxScale(scale_);
        if (!CheckRadius(scaled, collider_)) return;
        b2CircleShape shape;
        shape.m_p = ToBody(centre);
        shape.m_radius = scaled;
        Add(shape);
    }

    void AddConvex(std::span<const Vector2> points) override {
        std::vector<b2Vec2> local;
        for (const Vector2 p : WeldPoints(points)) local.push_back(ToBody(p));
        std::vector<Vector2> check(local.size());
        std::transform(local.begin(), local.end(), check.begin(), FromB2);
        // Tested on the scaled points, so an object flattened to zero on one axis adds no fixture
        // here. b2PolygonShape::Set asserts on too few or too many points and on a shape without
        // area.
        if (local.size() < 3 || local.size() > b2_maxPolygonVertices ||
            std::abs(TwiceSignedArea(check)) <= b2_linearSlop * b2_linearSlop) {
            return;
        }
        b2PolygonShape shape;
        shape.Set(local.data(), static_cast<int32>(local.size()));
        Add(shape);
    }

    void AddLoop(std::span<const Vector2> points) override {
        std::vector<b2Vec2> local;
        for (const Vector2 p : WeldPoints(points)) local.push_back(ToBody(p));
        // CreateLoop needs at least three vertices. The chain it makes is a line without an
        // inside, which is why such colliders also get an outline proxy.
        if (local.size() < 3) return;
        b2ChainShape shape;
        shape.CreateLoop(local.data(), static_cast<int32>(local.size()));
        Add(shape);
    }

private:
    b2Vec2 ToBody(Vector2 local) const {
        // Goes from the collider's space to the world and back into the body's space. With the
        // collider at x = 5 and the body at x = 3, both unturned and unscaled, the point x = 1
        // becomes 6 in the world and 3 on the body. Scale and offset are thereby baked into the
        // fixture, so a change of either needs a rebuild.
        const Vector3 world = origin_->TransformPoint({local.x, local.y, 0.0f});
        return b2MulT(body_.GetTransform(), b2Vec2(world.x, world.y));
    }

    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = PhysicsWorld2D::kShapeDensity;
        def.friction = PhysicsWorld2D::kShapeFriction;
        def.restitution = PhysicsWorld2D::kShapeRestitution;
        def.isSensor = collider_.isTrigger();
        // The raw address leads from a fixture back to its collider, so the fixtures must be
        // destroyed before the collider goes; Forget sees to that through Detach.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
        collider_.fixtures_.push_back(body_.CreateFixture(&def));
    }

    Collider2D& collider_;
    b2Body& body_;
    Vector3 scale_;
    const Transform* origin_ = nullptr;
};

PhysicsWorld2D::PhysicsWorld2D(ClockService& clock, FrameLoop& loop, const LayerNames& layers, ObjectChanges& changes)
    : clock_(clock),
      loop_(loop),
      changes_(changes),
      layers_(layers),
      world_(b2Vec2(0.0f, 0.0f)),
      filter_(std::make_unique<Filter>(*this)) {
    // Box2D keeps just the pointer; filter_ owns the object and has to stay alive as long as the
    // world steps.
    world_.SetContactFilter(filter_.get());
    slotToken_ = loop_.slot(FrameSlot::Physics).Add([this] { Simulate(clock_.deltaTime()); });
    movedToken_ = changes_.on(ObjectChange::Moved).Add([this](GameObject& o) { OnMoved(o, false); });
    reparentedToken_ = changes_.on(ObjectChange::Reparented).Add([this](GameObject& o) { OnMoved(o, true); });
    layerToken_ = changes_.on(ObjectChange::Layer).Add([this](GameObject& o) { OnLayer(o); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The handlers hold a raw `this`, so all four must be gone before the world is.
    loop_.slot(FrameSlot::Physics).Remove(slotToken_);
    changes_.on(ObjectChange::Moved).Remove(movedToken_);
    changes_.on(ObjectChange::Reparented).Remove(reparentedToken_);
    changes_.on(ObjectChange::Layer).Remove(layerToken_);
}

void PhysicsWorld2D::OnMoved(GameObject& object, bool reparented) {
    // Poses written by WritePoses come from Box2D and must not be taken for moves from outside.
    // The lookup in physicalObjects_ spares objects without bodies or attached colliders the walk
    // over their components.
    if (writingPoses_ || !physicalObjects_.contains(&object)) return;
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (auto* body = dynamic_cast<Rigidbody2D*>(&component)) {
            // The flag keeps a body from entering the list twice, however often it moves before
            // the next sync.
            if (body->body_ != nullptr && !std::exchange(body->moved_, true)) movedBodies_.push_back(body);
        } else if (auto* collider = dynamic_cast<Collider2D*>(&component)) {
            if (collider->body_ == nullptr) continue;
            // Once set, the mark stays until the sync: a plain move after a change of parent must
            // not hide that the body above may be another one.
            collider->reparented_ = collider->reparented_ || reparented;
            if (!std::exchange(collider->moved_, true)) movedColliders_.push_back(collider);
        }
    }
}

void PhysicsWorld2D::CountPhysical(const GameObject& object, int change) {
    // Counts the bodies and attached colliders on an object: one body and two colliders make 3.
    // The entry goes at zero, so being in the map means that OnMoved has something to look at.
    // Each +1 needs its -1, or the address outlives the object.
    const auto it = physicalObjects_.try_emplace(&object, 0).first;
    it->second += change;
    if (it->second <= 0) physicalObjects_.erase(it);
}

void PhysicsWorld2D::OnLayer(GameObject& object) {
    for (Collider2D* collider : object.GetComponents<Collider2D>()) {
        // A collider without a body is skipped, as Attach reads the layer afresh.
        if (collider->body_ == nullptr || collider->filteredLayer_ == object.layer()) continue;
        collider->filteredLayer_ = object.layer();
        for (b2Fixture* f : collider->fixtures_) f->Refilter();
    }
}

void PhysicsWorld2D::LoadCollisionMatrix(std::string_view json) {
    matrix_.Load(json, layers_);
    // Box2D does not ask the filter again for contacts that exist unless they are flagged, so each
    // fixture is refiltered for the new matrix to take hold. If Load throws, this is not reached.
    for (b2Body* body = world_.GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) f->Refilter();
    }
}

std::uint64_t PhysicsWorld2D::PairKey(const Collider2D& a, const Collider2D& b) {
    // The smaller number goes into the upper half, so the order of the two does not matter: 7 and
    // 3, like 3 and 7, give 3 << 32 | 7. Each number must fit in 32 bits.
    const auto lo = std::min(a.sequence_, b.sequence_);
    const auto hi = std::max(a.sequence_, b.sequence_);
    return lo << 32 | hi;
}

void PhysicsWorld2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    // The key is made of sequence numbers, which Register hands out. Registering here lets a pair
    // be ignored before either collider has been attached.
    Register(a);
    Register(b);
    if (ignore) {
        ignoredPairs_.insert(PairKey(a, b));
    } else {
        ignoredPairs_.erase(PairKey(a, b));
    }
    for (b2Fixture* f : a.fixtures_) f->Refilter();
    for (b2Fixture* f : b.fixtures_) f->Refilter();
}

bool PhysicsWorld2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    // Without registration a collider has no number of its own yet, so its key would mean nothing.
    return a.registered_ && b.registered_ && ignoredPairs_.contains(PairKey(a, b));
}

bool PhysicsWorld2D::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    // Colliders on one body do not collide with each other, whatever the matrix says.
    if (&a == &b || (a.body_ != nullptr && a.body_ == b.body_)) return false;
    if (!matrix_.Collides(a.gameObject().layer(), b.gameObject().layer())) return false;
    return ignoredPairs_.empty() || !ignoredPairs_.contains(PairKey(a, b));
}

// ---- colliders -------------------------------------------------------------

void PhysicsWorld2D::Register(Collider2D& collider) {
    // A collider is numbered once and keeps its number through Detach and Attach, so ignored pairs
    // outlast disabling and rebuilding.
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.sequence_ = nextSequence_++;
    colliders_.push_back(&collider);
}

void PhysicsWorld2D::Attach(Collider2D& collider) {
    // Attach also serves as the rebuild. The old fixtures go without exits, so a pair that still
    // touches after the next step carries on instead of ending and beginning anew.
    Detach(collider, false);
    Register(collider);
    Rigidbody2D* rigidbody = collider.GetComponentInParent<Rigidbody2D>();
    // Passes over rigidbodies that have no Box2D body at the moment. The search goes on from the
    // parent, since starting at the same object would find the same rigidbody again.
    while (rigidbody != nullptr && rigidbody->body_ == nullptr) {
        Transform* up = rigidbody->transform().parent();
        rigidbody = up != nullptr ? up->gameObject().GetComponentInParent<Rigidbody2D>() : nullptr;
    }
    Transform& t = collider.transform();
    if (rigidbody != nullptr) {
        collider.body_ = rigidbody->body_;
        collider.rigidbody_ = rigidbody;
        CountPhysical(collider.gameObject(), 1);
        const Transform& bt = rigidbody->transform();
        // The pose relative to the body for which the fixtures are built; SyncCollider compares
        // with it to see whether they still fit.
        collider.builtRelativePosition_ = bt.InverseTransformPoint(t.position());
        collider.builtRelativeRotation_ = t.rotationZ() - bt.rotationZ();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vector3 p = t.position();
        def.position = b2Vec2(p.x, p.y);
        def.angle = t.rotationZ() * Mathf::Deg2Rad;
        collider.body_ = world_.CreateBody(&def);
        collider.ownsBody_ = true;
        CountPhysical(collider.gameObject(), 1);
        // For a static body of its own the same fields hold the world pose, and SyncCollider reads
        // them that way when ownsBody_ is set.
        collider.builtRelativePosition_ = p;
        collider.builtRelativeRotation_ = t.rotationZ();
    }
    collider.builtScale_ = t.lossyScale();
    collider.filteredLayer_ = collider.gameObject().layer();
    ShapeBuilder builder(collider, *collider.body_);
    collider.BuildShapes(builder);
    // Has to follow BuildShapes, because it looks at the fixtures to find chains and bounds.
    PlaceOutline(collider);
    if (rigidbody != nullptr) ApplyMass(*rigidbody);
}

void PhysicsWorld2D::PlaceOutline(Collider2D& collider) {
    // The old proxy goes first in any case. Detach relies on this: it calls here with the fixture
    // list already empty, so the proxy is removed and none is made.
    if (collider.outlineProxy_ >= 0) {
        outlines_.DestroyProxy(collider.outlineProxy_);
        collider.outlineProxy_ = -1;
        --outlineCount_;
    }
    const bool outlined = std::any_of(collider.fixtures_.begin(), collider.fixtures_.end(),
                                      [](const b2Fixture* f) { return f->GetType() == b2Shape::e_chain; });
    if (!outlined) return;
    const Bounds bounds = BoundsOf(collider);
    b2AABB box;
    box.lowerBound = ToB2(bounds.min());
    box.upperBound = ToB2(bounds.max());
    collider.outlineProxy_ = outlines_.CreateProxy(box, &collider);
    ++outlineCount_;
}

std::vector<Collider2D*> PhysicsWorld2D::OutlinesIn(const b2AABB& box) const {
    struct Query {
        const b2DynamicTree& tree;
        std::vector<Collider2D*> found;
        bool QueryCallback(int32 proxy) {
            found.push_back(static_cast<Collider2D*>(tree.GetUserData(proxy)));
            return true;
        }
    } query{outlines_, {}};
    // Compares boxes only, and the tree keeps its boxes slightly enlarged, so callers get
    // candidates and must test the real outline themselves.
    outlines_.Query(&query, box);
    return std::move(query.found);
}

void PhysicsWorld2D::Detach(Collider2D& collider, bool reportExits) {
    // Comes before all else because exit handlers run in here and may themselves detach this
    // collider; body_ is read only afterwards.
    if (reportExits) contacts_.Leave(collider);
    if (collider.body_ == nullptr) return;
    for (b2Fixture* fixture : collider.fixtures_) collider.body_->DestroyFixture(fixture);
    collider.fixtures_.clear();
    PlaceOutline(collider);
    // A body shared with a rigidbody belongs to that rigidbody and stays.
    if (collider.ownsBody_) world_.DestroyBody(collider.body_);
    collider.body_ = nullptr;
    collider.ownsBody_ = false;
    CountPhysical(collider.gameObject(), -1);
    // The rigidbody may be gone or have released its body by now. If it is still there, its centre
    // of mass and inertia change with the lost shapes.
    if (Rigidbody2D* rigidbody = collider.rigidbody_.get(); rigidbody != nullptr && rigidbody->body_ != nullptr) {
        ApplyMass(*rigidbody);
    }
    collider.rigidbody_.Reset();
}

void PhysicsWorld2D::Forget(Collider2D& collider) {
    // The lists hold raw pointers, so the collider has to leave them before it dies.
    if (collider.moved_) std::erase(movedColliders_, &collider);
    Detach(collider, false);
    contacts_.Forget(collider);
    if (!collider.registered_) return;
    std::erase(colliders_, &collider);
    if (!ignoredPairs_.empty()) {
        std::erase_if(ignoredPairs_, [&](std::uint64_t key) {
            // The collider's number may stand in either half of the key, depending on which of the
            // two was registered first.
            return (key >> 32) == collider.sequence_ || (key & 0xFFFFFFFFu) == collider.sequence_;
        });
    }
}

Bounds PhysicsWorld2D::BoundsOf(const Collider2D& collider) const {
    if (collider.fixtures_.empty()) return Bounds();
    // Starts from a real box, since an empty one at the origin would stretch the result to there.
    // A chain has one child for each edge, so all children are joined. Depth is flat, at the
    // transform's z.
    b2AABB box = collider.fixtures_.front()->GetAABB(0);
    for (const b2Fixture* f : collider.fixtures_) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) box.Combine(f->GetAABB(i));
    }
    const float z = collider.transform().position().z;
    Bounds bounds;
    bounds.SetMinMax({box.lowerBound.x, box.lowerBound.y, z}, {box.upperBound.x, box.upperBound.y, z});
    return bounds;
}

bool PhysicsWorld2D::ColliderContains(const Collider2D& collider, Vector2 point) const {
    const b2Vec2 p = ToB2(point);
    for (const b2Fixture* f : collider.fixtures_) {
        // Box2D answers false for chains, as they have no inside; OutlineEncloses covers those.
        if (f->TestPoint(p)) return true;
    }
    return collider.OutlineEncloses(point);
}

// ---- bodies ----------------------------------------------------------------

void PhysicsWorld2D::CreateBody(Rigidbody2D& body) {
    if (body.body_ != nullptr) return;
    const Transform& t = body.transform();
    b2BodyDef def;
    def.type = body.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : body.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
    const Vector3 p = t.position();
    def.position = b2Vec2(p.x, p.y);
    def.angle = t.rotationZ() * Mathf::Deg2Rad;
    // The stored velocities are those ReleaseBody saved, so a body that is released and created
    // again goes on as before. Angles are degrees outside and radians in Box2D.
    def.linearVelocity = ToB2(body.velocity_);
    def.angularVelocity = body.angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = body.drag_;
    def.angularDamping = body.angularDrag_;
    def.fixedRotation = body.freezeRotation_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.body_ = world_.CreateBody(&def);
    CountPhysical(body.gameObject(), 1);
    // Notes the starting pose as known, so that SyncBody sees no move until the transform really
    // differs.
    body.writtenPosition_ = p;
    body.writtenRotation_ = t.rotationZ();
    bodies_.push_back(&body);
    // Colliders below may so far hang on a higher body or on static ones of their own. body_ must
    // be set by now, as Attach passes over rigidbodies without one.
    ReattachUnder(body);
    ApplyMass(body);
}

void PhysicsWorld2D::ReleaseBody(Rigidbody2D& body) {
    if (body.body_ == nullptr) return;
    // Saved while the Box2D body still exists, for the next CreateBody.
    body.velocity_ = body.velocity();
    body.angularVelocity_ = body.angularVelocity();
    // Collected first, because Detach clears body_, by which they are found, and the list is
    // needed again at the end. They must be detached before DestroyBody, which would free their
    // fixtures and leave fixtures_ dangling.
    std::vector<Collider2D*> attached;
    for (Collider2D* c : colliders_) {
        if (c->body_ == body.body_) attached.push_back(c);
    }
    for (Collider2D* c : attached) Detach(*c, false);
    world_.DestroyBody(body.body_);
    body.body_ = nullptr;
    CountPhysical(body.gameObject(), -1);
    std::erase(bodies_, &body);
    if (std::exchange(body.moved_, false)) std::erase(movedBodies_, &body);
    // Colliders that stay move to the next body up, or become static.
    for (Collider2D* c : attached) {
        if (c->isActiveAndEnabled()) Attach(*c);
    }
}

void PhysicsWorld2D::ReattachUnder(Rigidbody2D& body) {
    // Also reaches colliders under a deeper rigidbody; Attach finds that nearer one first, so they
    // come back to it.
    for (Collider2D* c : body.GetComponentsInChildren<Collider2D>()) {
        if (c->isActiveAndEnabled()) Attach(*c);
    }
}

void PhysicsWorld2D::ApplyBodyType(Rigidbody2D& body) {
    const b2BodyType type = body.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : body.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                       : b2_staticBody;
    body.body_->SetType(type);
    // SetType makes Box2D work out the mass from the shapes again, so the set mass has to be put
    // back.
    ApplyMass(body);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D& body) {
    b2Body& b = *body.body_;
    if (b.GetType() != b2_dynamicBody) return;
    // Starts from the shapes' own values. Without this, a second call would scale inertia and
    // centre left from earlier shapes.
    b.ResetMassData();
    b2MassData data;
    b.GetMassData(&data);
    // The mass is the body's, however large its shapes: scale the area's inertia with it.
    if (data.mass > 0.0f) {
        // Shapes of mass 4 and inertia 2 on a body of mass 10 give a factor of 2.5 and an inertia
        // of 5.
        data.I *= body.mass_ / data.mass;
    } else {
        data.I = 0.0f;
    }
    data.mass = body.mass_;
    b.SetMassData(&data);
}

// ---- the step --------------------------------------------------------------

void PhysicsWorld2D::SyncBody(Rigidbody2D& body) {
    const Transform& t = body.transform();
    const Vector3 p = t.position();
    const float rotation = t.rotationZ();
    // Exact comparison works because WritePoses stores what the transform reads back. An unchanged
    // pose is not set again, so Box2D's own finer state is kept.
    if (p.x == body.writtenPosition_.x && p.y == body.writtenPosition_.y && rotation == body.writtenRotation_) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(rotation)) {
        Debug::LogError("Rigidbody2D transform is not finite; the body keeps its place.", &body);
    } else {
        body.body_->SetTransform(b2Vec2(p.x, p.y), rotation * Mathf::Deg2Rad);
    }
    body.writtenPosition_ = p;
    body.writtenRotation_ = rotation;
}

void PhysicsWorld2D::SyncCollider(Collider2D& collider) {
    if (collider.body_ == nullptr) return;
    const Transform& t = collider.transform();
    // Scale is baked into the vertices, so a new scale needs new fixtures.
    if (!(t.lossyScale() == collider.builtScale_)) return Attach(collider);
    if (collider.ownsBody_) {
        const Vector3 p = t.position();
        const float rotation = t.rotationZ();
        if (p.x == collider.builtRelativePosition_.x && p.y == collider.builtRelativePosition_.y &&
            rotation == collider.builtRelativeRotation_) {
            return;
        }
        collider.builtRelativePosition_ = p;
        collider.builtRelativeRotation_ = rotation;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(rotation)) {
            // The shapes are relative to this body, so moving it is enough and no rebuild is
            // needed. The outline proxy holds a world box and has to be placed again.
            collider.body_->SetTransform(b2Vec2(p.x, p.y), rotation * Mathf::Deg2Rad);
            if (collider.outlineProxy_ >= 0) PlaceOutline(collider);
        }
        return;
    }
    const Rigidbody2D* rigidbody = collider.rigidbody_.get();
    // On the rigidbody's own object the two share one transform, so their relative pose cannot
    // change.
    if (rigidbody == nullptr || &rigidbody->gameObject() == &collider.gameObject()) return;
    const Transform& bt = rigidbody->transform();
    const Vector3 relative = bt.InverseTransformPoint(t.position());
    const float turn = t.rotationZ() - bt.rotationZ();
    // Rebuilds only if the collider moved against its body. With both unturned and unscaled, a
    // body going from 10 to 12 and its child from 11 to 13 keep the offset 1, and nothing is done.
    if (!relative.Equals(collider.builtRelativePosition_) || turn != collider.builtRelativeRotation_) Attach(collider);
}

void PhysicsWorld2D::SyncTransforms() {
    // Bodies go before colliders: Attach converts points through the Box2D body's pose, and an old
    // pose there would put the shapes in the wrong place.
    for (Rigidbody2D* body : movedBodies_) {
        body->moved_ = false;
        if (body->body_ != nullptr) SyncBody(*body);
    }
    movedBodies_.clear();
    // Attach (a rebuild) reports nothing, so the list stays as it is.
    for (Collider2D* collider : movedColliders_) {
        collider->moved_ = false;
        // After a change of parent another rigidbody may be the nearest, which only the search in
        // Attach finds out.
        if (std::exchange(collider->reparented_, false) && collider->isActiveAndEnabled()) {
            Attach(*collider);
        } else {
            SyncCollider(*collider);
        }
    }
    movedColliders_.clear();
}

void PhysicsWorld2D::BeginMoves(float dt) {
    // Guards the divisions below. The requests stay and are carried out by the next step that has
    // a length.
    if (dt <= 0.0f) return;
    for (Rigidbody2D* body : bodies_) {
        if (!body->movePosition_ && !body->moveRotation_) continue;
        b2Body& b = *body->body_;
        body->velocityBeforeMove_ = FromB2(b.GetLinearVelocity());
        body->angularVelocityBeforeMove_ = b.GetAngularVelocity() * Mathf::Rad2Deg;
        body->moving_ = true;
        // Picks the velocity that covers the way in one step: from x = 1 to x = 2 in 0.02 s is 50
        // units a second. The body so sweeps along and meets others on its way instead of jumping.
        if (body->movePosition_) b.SetLinearVelocity(ToB2((*body->movePosition_ - FromB2(b.GetPosition())) / dt));
        if (body->moveRotation_) b.SetAngularVelocity((*body->moveRotation_ * Mathf::Deg2Rad - b.GetAngle()) / dt);
        // A sleeping body would not be moved by the step.
        b.SetAwake(true);
    }
}

void PhysicsWorld2D::EndMoves() {
    for (Rigidbody2D* body : bodies_) {
        if (!body->moving_) continue;
        body->moving_ = false;
        // A request lasts for one step. The velocity from before the move comes back, so the speed
        // needed for the move does not carry on after it.
        body->movePosition_.reset();
        body->moveRotation_.reset();
        body->body_->SetLinearVelocity(ToB2(body->velocityBeforeMove_));
        body->body_->SetAngularVelocity(body->angularVelocityBeforeMove_ * Mathf::Deg2Rad);
    }
}

void PhysicsWorld2D::WritePoses() {
    writingPoses_ = true;
    for (Rigidbody2D* body : bodies_) {
        const b2Body& b = *body->body_;
        // Static bodies are not moved by the step, and sleeping ones rest where they are.
        if (b.GetType() == b2_staticBody || !b.IsAwake()) continue;
        Transform& t = body->transform();
        const b2Vec2 p = b.GetPosition();
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotationZ(b.GetAngle() * Mathf::Rad2Deg);
        // Read back from the transform, not taken from Box2D: conversion through parents may
        // round, and SyncBody compares exactly.
        body->writtenPosition_ = t.position();
        body->writtenRotation_ = t.rotationZ();
    }
    writingPoses_ = false;
    if (outlineCount_ == 0) return;
    for (Collider2D* collider : colliders_) {
        // Outlines on rigidbodies travel with them; those on static bodies of their own are placed
        // again in SyncCollider.
        if (collider->outlineProxy_ >= 0 && !collider->ownsBody_) PlaceOutline(*collider);
    }
}

void PhysicsWorld2D::Simulate(float dt) {
    if (!std::isfinite(dt)) {
        // Box2D would turn every body's pose to NaN for good.
        Debug::LogError("Physics2D.Simulate: the step " + std::to_string(dt) +
                        " must be finite; the world does not move.");
        return;
    }
    // A world that holds nothing has nothing to move, step, write or report.
    if (bodies_.empty() && movedBodies_.empty() && movedColliders_.empty() && world_.GetBodyCount() == 0 &&
        contacts_.idle()) {
        return;
    }
    SyncTransforms();
    BeginMoves(dt);
    // An empty world has nothing to step (the contacts below still deliver exits).
    if (world_.GetBodyCount() > 0) world_.Step(dt, kVelocityIterations, kPositionIterations);
    EndMoves();
    WritePoses();
    std::vector<ContactPoint2D> points;
    for (b2Contact* c = world_.GetContactList(); c != nullptr; c = c->GetNext()) {
        // Box2D lists a contact as soon as two boxes overlap, so pairs that are near but do not
        // touch are passed over.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2D& a = *ColliderOf(c->GetFixtureA());
        Collider2D& b = *ColliderOf(c->GetFixtureB());
        points.clear();
        if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) {
            b2WorldManifold manifold;
            c->GetWorldManifold(&manifold);
            for (int32 i = 0; i < c->GetManifold()->pointCount; ++i) {
                // Box2D's normal runs from A to B; A is pushed the other way.
                points.push_back({FromB2(manifold.points[i]), -FromB2(manifold.normal), manifold.separations[i]});
            }
        }
        contacts_.Mark(a, b, points);
    }
    // Must come before Collect, or pairs found there would miss this step and count as parted.
    AddKinematicContacts();
    contacts_.Collect();
    contacts_.Deliver();
}

void PhysicsWorld2D::AddKinematicContacts() {
    for (Rigidbody2D* body : bodies_) {
        const b2Body& b = *body->body_;
        // Box2D makes contacts only where at least one body is dynamic, so kinematic bodies that
        // ask for it have their pairs with static and kinematic ones found here by hand.
        if (b.GetType() != b2_kinematicBody || !body->fullKinematicContacts_ || !b.IsEnabled()) continue;
        for (const b2Fixture* f = b.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            Collider2D& own = *ColliderOf(f);
            struct Query final : b2QueryCallback {
                const b2Fixture* self;
                std::vector<const b2Fixture*> found;
                bool ReportFixture(b2Fixture* other) override {
                    // Dynamic bodies are left out, since Box2D's own contact list already covers
                    // them.
                    if (other->GetBody() != self->GetBody() && other->GetBody()->GetType() != b2_dynamicBody) {
                        found.push_back(other);
                    }
                    return true;
                }
            } query;
            query.self = f;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                world_.QueryAABB(&query, f->GetAABB(child));
            }
            // One fixture may be reported several times, once for each child whose box it meets;
            // sorting brings the repeats together so that unique can drop them.
            std::sort(query.found.begin(), query.found.end());
            query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
            for (const b2Fixture* other : query.found) {
                Collider2D& them = *ColliderOf(other);
                // An AABB query does not ask the contact filter, so layers and ignored pairs are
                // checked here.
                if (!ShouldCollide(own, them)) continue;
                bool touching = false;
                for (int32 i = 0; i < f->GetShape()->GetChildCount() && !touching; ++i) {
                    for (int32 j = 0; j < other->GetShape()->GetChildCount() && !touching; ++j) {
                        // The query compared boxes; this tests the real shapes, child against
                        // child, and both loops end at the first hit.
                        touching = b2TestOverlap(f->GetShape(), i, other->GetShape(), j, b.GetTransform(),
                                                 other->GetBody()->GetTransform());
                    }
                }
                if (!touching) continue;
                std::vector<ContactPoint2D> points;
                if (!f->IsSensor() && !other->IsSensor()) {
                    b2DistanceProxy pa, pb;
                    pa.Set(f->GetShape(), 0);
                    pb.Set(other->GetShape(), 0);
                    b2DistanceInput input;
                    input.proxyA = pa;
                    input.proxyB = pb;
                    input.transformA = b.GetTransform();
                    input.transformB = other->GetBody()->GetTransform();
                    input.useRadii = false;
                    b2SimplexCache cache;
                    // An empty cache makes b2Distance start afresh; it reads the count, so it must
                    // be set.
                    cache.count = 0;
                    b2DistanceOutput out;
                    b2Distance(&out, &cache, &input);
                    // Runs from the other body's centre to this one's, in keeping with Mark, which
                    // wants normals from b to a.
                    b2Vec2 normal = b.GetWorldCenter() - other->GetBody()->GetWorldCenter();
                    normal.Normalize();
                    points.push_back({FromB2(0.5f * (out.pointA + out.pointB)), FromB2(normal), -out.distance});
                }
                contacts_.Mark(own, them, points);
            }
        }
    }
}

}  // namespace engine
