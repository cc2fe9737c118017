/*
 * Answers overlap, point, circle-cast and ray questions about the 2D world. The public queries
 * that take numbers check them first and return 0 on a refused one; then pending transforms are
 * synced, since candidates are found through Box2D's tree. Candidates are narrowed by Passes and
 * an exact geometric test, and reduced to one entry per collider. Solid outlines have only edges
 * in Box2D, so most paths also ask the world for outlines that enclose the point of interest. The
 * two Write overloads sort the results and cut them to the caller's buffer.
 */
#include "engine/physics2d/WorldQueries2D.h"

#include "base/NumberChars.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Box2DLinks.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

// Every fixture whose box meets `box`, each once.
std::vector<b2Fixture*> FixturesIn(const b2World& world, const b2AABB& box) {
    // Box2D calls back once per tree proxy, and a chain has one for each edge, so the same fixture
    // can arrive many times. Sorting by address puts the repeats side by side for unique to
    // remove; that order means nothing to callers, and results are sorted again in Write.
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            found.push_back(fixture);
            // Returning true keeps the query going; false would end it at the first fixture.
            return true;
        }
    } query;
    world.QueryAABB(&query, box);
    std::sort(query.found.begin(), query.found.end());
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    // The vector is a member of a local object, so it would be copied without the explicit move.
    return std::move(query.found);
}

// Only child 0 of the query shape is tested, which is enough for the single-child circles and
// boxes passed in. The fixture may be a chain, so each of its children is tried until one
// overlaps.
bool OverlapsFixture(const b2Shape& shape, const b2Transform& xf, const b2Fixture& fixture) {
    const b2Shape* other = fixture.GetShape();
    for (int32 child = 0; child < other->GetChildCount(); ++child) {
        if (b2TestOverlap(&shape, 0, other, child, xf, fixture.GetBody()->GetTransform())) return true;
    }
    return false;
}

b2AABB BoxOf(const b2Shape& shape, const b2Transform& xf) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    return box;
}

std::string Text(float value) {
    char text[32];
    // The string is built from the range up to the returned end, so the buffer needs no
    // terminator.
    return std::string(text, base::ToChars(text, text + sizeof text, value).ptr);
}

// The numbers of one query, checked before any of them reaches Box2D: the
// first refused one is logged, naming the query.
class QueryNumbers {
public:
    explicit QueryNumbers(const char* query) : query_(query) {}

    // Finite and within the world's reach.
    QueryNumbers& Place(const char* what, Vector2 value) {
        return Check(InReach(value.x) && InReach(value.y), what, "(" + Text(value.x) + ", " + Text(value.y) + ")",
                     "must be finite and within " + Text(WorldQueries2D::kMaxCoordinate));
    }
    QueryNumbers& Extent(const char* what, float value) {
        return Check(InReach(value), what, Text(value),
                     "must be finite and within " + Text(WorldQueries2D::kMaxCoordinate));
    }
    QueryNumbers& Finite(const char* what, Vector2 value) {
        return Check(std::isfinite(value.x) && std::isfinite(value.y), what,
                     "(" + Text(value.x) + ", " + Text(value.y) + ")", "must be finite");
    }
    QueryNumbers& Finite(const char* what, float value) {
        return Check(std::isfinite(value), what, Text(value), "must be finite");
    }
    // A number or positive infinity (the whole reach).
    QueryNumbers& Distance(float value) {
        // NaN is refused because clamping it later would give no usable length. Negative finite
        // values are accepted here and become 0 in CastLength.
        return Check(!std::isnan(value) && value != -std::numeric_limits<float>::infinity(), "distance", Text(value),
                     "must be a number or infinity");
    }

    bool ok() const { return ok_; }

private:
    static bool InReach(float value) {
        return std::isfinite(value) && std::abs(value) <= WorldQueries2D::kMaxCoordinate;
    }

    QueryNumbers& Check(bool holds, const char* what, const std::string& value, const std::string& rule) {
        // Once one check has failed, later ones in the chain neither log nor restore ok_, so a
        // query logs at most one refusal.
        if (ok_ && !holds) {
            ok_ = false;
            Debug::LogError(std::string("Physics2D.") + query_ + ": the " + what + " " + value + " " + rule +
                            "; the query finds nothing.");
        }
        return *this;
    }

    const char* query_;
    bool ok_ = true;
};

// The cast's length: a negative one is 0, a longer or infinite one the longest.
float CastLength(float distance) { return std::clamp(distance, 0.0f, WorldQueries2D::kMaxCastDistance); }

}  // namespace

// The common filter for all queries: the collider must be active, its layer's bit must be set in
// the mask, and a trigger must be wanted. With mask 5 (binary 101), layer 2 gives 5 >> 2 = 1 and
// passes, while layer 1 gives 2, whose lowest bit is 0. A filter without its own trigger choice
// falls back to the world's setting.
bool WorldQueries2D::Passes(const Collider2D& collider, const QueryFilter2D& filter) const {
    if (!collider.isActiveAndEnabled()) return false;
    if ((filter.layerMask >> collider.gameObject().layer() & 1) == 0) return false;
    return !collider.isTrigger() || filter.hitTriggers.value_or(world_.queriesHitTriggers());
}

// Expects synced transforms. Colliders touched by the shape are gathered first, then outlines
// around it. The result is unsorted, so callers pass it through Write.
std::vector<Collider2D*> WorldQueries2D::Overlapping(const b2Shape& shape, const b2Transform& xf, Vector2 centre,
                                                     const QueryFilter2D& filter, const Collider2D* except) {
    std::vector<Collider2D*> found;
    for (const b2Fixture* fixture : FixturesIn(world_.box2d(), BoxOf(shape, xf))) {
        Collider2D* collider = ColliderOf(fixture);
        // A collider can own several fixtures; one already found is skipped before the costlier
        // tests.
        if (collider == except || std::find(found.begin(), found.end(), collider) != found.end()) continue;
        if (except != nullptr && except->body_ == collider->body_) continue;
        if (!Passes(*collider, filter)) continue;
        if (OverlapsFixture(shape, xf, *fixture)) found.push_back(collider);
    }
    // A shape lying wholly inside an outline touches none of its edges, so the fixture pass misses
    // it. An outline not found above is not crossed by the shape, which is then entirely inside or
    // entirely outside, and testing the centre alone settles which.
    for (Collider2D* collider : world_.OutlinesIn(BoxOf(shape, xf))) {
        if (collider == except || std::find(found.begin(), found.end(), collider) != found.end()) continue;
        if (Passes(*collider, filter) && collider->OutlineEncloses(centre)) found.push_back(collider);
    }
    return found;
}

// Sorting comes before the cut, so a short buffer receives the colliders with the lowest
// sequence_. Five found with room for three writes three and returns 3, not 5; an empty buffer
// gives 0.
int WorldQueries2D::Write(std::vector<Collider2D*> found, std::span<Ref<Collider2D>> results) const {
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->sequence_ < b->sequence_; });
    const std::size_t count = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = Ref<Collider2D>(found[i]);
    return static_cast<int>(count);
}

int WorldQueries2D::OverlapCircle(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                                  const QueryFilter2D& filter) {
    if (!QueryNumbers("OverlapCircle").Place("point", point).Extent("radius", radius).ok()) return 0;
    world_.SyncTransforms();
    b2CircleShape shape;
    // A negative radius passes the reach check and is treated as 0, which makes the query a
    // point-sized circle.
    shape.m_radius = std::max(radius, 0.0f);
    b2Transform xf(ToB2(point), b2Rot(0.0f));
    return Write(Overlapping(shape, xf, point, filter, nullptr), results);
}

int WorldQueries2D::OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                               const QueryFilter2D& filter) {
    // Place is used for the size because it bounds both components; it does not demand that they
    // be positive.
    if (!QueryNumbers("OverlapBox").Place("point", point).Place("size", size).Finite("angle", angle).ok()) return 0;
    world_.SyncTransforms();
    b2PolygonShape shape;
    // SetAsBox takes half extents. Each is held to at least Box2D's slop so the polygon never
    // collapses: a size of (2, 0) gives halves of 1 and the slop, and a negative side also becomes
    // the slop.
    shape.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
    b2Transform xf(ToB2(point), b2Rot(angle * Mathf::Deg2Rad));
    return Write(Overlapping(shape, xf, point, filter, nullptr), results);
}

// Shared by OverlapPoint and Raycast, which sync transforms before calling it. The zero-sized box
// only finds candidates, as tree boxes are larger than the shapes in them; the collider's own
// OverlapPoint makes the final decision. The order is arbitrary, so callers sort later.
std::vector<Collider2D*> WorldQueries2D::Containing(Vector2 point, const QueryFilter2D& filter) {
    b2AABB box;
    box.lowerBound = box.upperBound = ToB2(point);
    std::vector<Collider2D*> candidates = world_.OutlinesIn(box);
    for (const b2Fixture* fixture : FixturesIn(world_.box2d(), box)) candidates.push_back(ColliderOf(fixture));
    std::vector<Collider2D*> found;
    for (Collider2D* collider : candidates) {
        if (std::find(found.begin(), found.end(), collider) != found.end() || !Passes(*collider, filter)) continue;
        if (collider->OverlapPoint(point)) found.push_back(collider);
    }
    return found;
}

int WorldQueries2D::OverlapPoint(Vector2 point, std::span<Ref<Collider2D>> results, const QueryFilter2D& filter) {
    if (!QueryNumbers("OverlapPoint").Place("point", point).ok()) return 0;
    world_.SyncTransforms();
    return Write(Containing(point, filter), results);
}

// Works from the fixtures the collider already has in the world, so there are no numbers to check,
// and one without fixtures finds nothing. The filter applies to the others only, not to the
// collider being asked about.
int WorldQueries2D::OverlapCollider(const Collider2D& collider, const QueryFilter2D& filter,
                                    std::span<Ref<Collider2D>> results) {
    world_.SyncTransforms();
    std::vector<Collider2D*> found;
    for (const b2Fixture* fixture : collider.fixtures_) {
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            // Taking the box of each child, rather than of the whole shape, keeps the candidate
            // list short for long chains.
            shape->ComputeAABB(&box, xf, child);
            for (const b2Fixture* other : FixturesIn(world_.box2d(), box)) {
                Collider2D* them = ColliderOf(other);
                // Colliders sharing a body are skipped, since parts of one body often overlap by
                // design.
                if (them == &collider || them->body_ == collider.body_ || !Passes(*them, filter)) continue;
                if (std::find(found.begin(), found.end(), them) != found.end()) continue;
                for (int32 j = 0; j < other->GetShape()->GetChildCount(); ++j) {
                    if (b2TestOverlap(shape, child, other->GetShape(), j, xf, other->GetBody()->GetTransform())) {
                        found.push_back(them);
                        // One touching child is enough. This leaves only the innermost loop; the
                        // search in found stops later fixtures or children from adding the same
                        // collider again.
                        break;
                    }
                }
            }
        }
    }
    return Write(std::move(found), results);
}

// Ties are common, because everything overlapped at the start has distance 0; sequence_ then
// decides, keeping the order repeatable. The comparison reads through the collider reference, so
// each hit must carry a live collider.
int WorldQueries2D::Write(std::vector<RaycastHit2D> hits, std::span<RaycastHit2D> results) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider.get()->sequence_ < b.collider.get()->sequence_;
    });
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

// Sweeps a circle along the direction and keeps the nearest hit per collider. Each candidate child
// is either already overlapped, giving a hit at the start, or swept against with b2ShapeCast.
// Outlines that surround the origin are added last.
int WorldQueries2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                               std::span<RaycastHit2D> results, const QueryFilter2D& filter) {
    if (!QueryNumbers("CircleCast")
             .Place("origin", origin)
             .Extent("radius", radius)
             .Finite("direction", direction)
             .Distance(distance)
             .ok()) {
        return 0;
    }
    world_.SyncTransforms();
    const Vector2 dir = direction.normalized();
    const float length = CastLength(distance);
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    const b2Transform start(ToB2(origin), b2Rot(0.0f));
    const b2Transform end(ToB2(origin + dir * length), b2Rot(0.0f));
    b2AABB box = BoxOf(circle, start);
    // The box around both end circles covers the whole straight sweep. Radius 1 from (0,0) along
    // (1,0) for 10 gives (-1,-1) to (11,1).
    box.Combine(BoxOf(circle, end));

    std::map<Collider2D*, RaycastHit2D> nearest;
    for (const b2Fixture* fixture : FixturesIn(world_.box2d(), box)) {
        Collider2D* collider = ColliderOf(fixture);
        if (!Passes(*collider, filter)) continue;
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2DistanceProxy proxyA;
            proxyA.Set(shape, child);
            RaycastHit2D hit;
            hit.collider = Ref<Collider2D>(collider);
            // Start overlap is settled before any sweep, so the hit keeps its initial distance and
            // fraction. An outline around the origin counts too, even when its edges are out of
            // the circle's reach.
            if (b2TestOverlap(&circle, 0, shape, child, start, xf) || collider->OutlineEncloses(origin)) {
                // Overlapping at the start: the collider's point closest to the centre.
                b2DistanceProxy centre;
                // The proxy borrows the address of start.p, which must outlive the b2Distance
                // call. That point is already in world space, hence the identity transform for the
                // second shape below.
                centre.m_vertices = &start.p;
                centre.m_count = 1;
                centre.m_radius = 0.0f;
                b2DistanceInput input{proxyA, centre, xf, b2Transform(b2Vec2_zero, b2Rot(0.0f)), true};
                b2SimplexCache cache;
                // b2Distance reads the cache as a warm start, so an uninitialised count would feed
                // it garbage.
                cache.count = 0;
                b2DistanceOutput out;
                b2Distance(&out, &cache, &input);
                hit.point = FromB2(out.pointA);
                hit.normal = -dir;
                hit.centroid = origin;
            } else {
                b2DistanceProxy proxyB;
                proxyB.Set(&circle, 0);
                b2ShapeCastInput input;
                input.proxyA = proxyA;
                input.proxyB = proxyB;
                input.transformA = xf;
                input.transformB = start;
                input.translationB = ToB2(dir * length);
                b2ShapeCastOutput out;
                // No contact, or contact beyond the end of the sweep, skips this child only; other
                // children of the fixture may still be hit.
                if (!b2ShapeCast(&out, &input) || out.lambda > 1.0f) continue;
                hit.fraction = out.lambda;
                // Lambda is the share of the sweep travelled: 0.25 of a length of 10 gives
                // distance 2.5, and the centroid is the circle's centre at that moment.
                hit.distance = out.lambda * length;
                hit.point = FromB2(out.point);
                hit.normal = FromB2(out.normal);
                hit.centroid = origin + dir * hit.distance;
            }
            auto [it, added] = nearest.try_emplace(collider, hit);
            // Several children or fixtures of one collider may be hit. If 4 is stored and 2.5
            // arrives, 2.5 replaces it; an equal distance keeps the earlier hit.
            if (!added && hit.distance < it->second.distance) it->second = hit;
        }
    }
    for (Collider2D* collider : world_.OutlinesIn(box)) {
        // Catches outlines whose edges were not hit because the sweep stays inside them. Those
        // already in the map are skipped, as the overlap branch above has dealt with them when
        // they enclose the origin.
        if (nearest.contains(collider) || !Passes(*collider, filter) || !collider->OutlineEncloses(origin)) continue;
        RaycastHit2D hit;
        hit.collider = Ref<Collider2D>(collider);
        hit.point = hit.centroid = origin;
        hit.normal = -dir;
        nearest.emplace(collider, hit);
    }
    std::vector<RaycastHit2D> hits;
    for (auto& [collider, hit] : nearest) hits.push_back(hit);
    return Write(std::move(hits), results);
}

// Combines two sources: colliders containing the origin, entered at distance 0, and Box2D's ray
// cast for the rest. Both feed one map, so each collider yields a single hit.
int WorldQueries2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                            const QueryFilter2D& filter) {
    if (!QueryNumbers("Raycast").Place("origin", origin).Finite("direction", direction).Distance(distance).ok()) {
        return 0;
    }
    world_.SyncTransforms();
    const Vector2 dir = direction.normalized();
    const float length = CastLength(distance);
    std::map<Collider2D*, RaycastHit2D> nearest;

    // Box2D's ray cast does not report a solid shape that the ray starts inside, so these are
    // collected separately. No later hit has a distance below 0, so these entries are never
    // replaced.
    for (Collider2D* collider : Containing(origin, filter)) {
        RaycastHit2D hit;
        hit.collider = Ref<Collider2D>(collider);
        hit.point = hit.centroid = origin;
        hit.normal = -dir;
        nearest.emplace(collider, hit);
    }
    // Box2D's tree asserts on a ray whose ends are the same float: one too short to move at its origin.
    const b2Vec2 from = ToB2(origin);
    const b2Vec2 to = ToB2(origin + dir * length);
    // Besides a length of 0, rounding can make the ends equal: at x = 10,000,000 floats are 1
    // apart, so a step of 0.25 is lost. The hits at the origin still stand.
    if ((to - from).LengthSquared() > 0.0f) {
        struct Cast final : b2RayCastCallback {
            WorldQueries2D* self;
            const QueryFilter2D* filter;
            std::map<Collider2D*, RaycastHit2D>* nearest;
            Vector2 origin;
            float length;
            float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* collider = ColliderOf(fixture);
                // A result of -1 tells Box2D to ignore this fixture and carry on with the ray
                // unchanged.
                if (!self->Passes(*collider, *filter)) return -1.0f;
                RaycastHit2D hit;
                hit.collider = Ref<Collider2D>(collider);
                hit.point = hit.centroid = FromB2(point);
                hit.normal = FromB2(normal);
                hit.fraction = fraction;
                hit.distance = fraction * length;
                auto [it, added] = nearest->try_emplace(collider, hit);
                if (!added && hit.distance < it->second.distance) it->second = hit;
                // Returning 1 leaves the ray at full length. Returning the fraction would clip it
                // there and lose colliders farther away, which the caller also wants.
                return 1.0f;
            }
        } cast;
        cast.self = this;
        cast.filter = &filter;
        cast.nearest = &nearest;
        cast.origin = origin;
        cast.length = length;
        world_.box2d().RayCast(&cast, from, to);
    }
    std::vector<RaycastHit2D> hits;
    // The map is ordered by collider address, so the hits still need the sort by distance in
    // Write.
    for (auto& [collider, hit] : nearest) hits.push_back(hit);
    return Write(std::move(hits), results);
}

}  // namespace engine
