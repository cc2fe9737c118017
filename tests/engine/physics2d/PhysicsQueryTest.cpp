// The world's queries on one small fixture: which colliders each finds, in
// what order, with layer masks and triggers, and what the casts report.

#include "engine/physics2d/PolygonCollider2D.h"
#include "tests/engine/physics2d/PhysicsScene.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::PhysicsScene;

// circle r=1 at the origin; box 2×2 at (5,0) turned 45°; a solid concave
// "L" at (10,0); a trigger circle r=1 at (0,5); a circle r=1 at (-5,0) on layer 8.
class PhysicsQueryTest : public PhysicsScene {
protected:
    // The base SetUp runs first because it launches the engine that the objects below are placed
    // in. Overlap queries report in enable order, so the order of these calls fixes the expected
    // lists: circle, box, L, trigger, layered. Moving a line here changes the expected strings in
    // the tests.
    void SetUp() override {
        PhysicsScene::SetUp();
        Circle(Place("circle", {0.0f, 0.0f}), 1.0f);
        Box(Place("box", {5.0f, 0.0f}, 45.0f), {2.0f, 2.0f});
        auto& l = Place("L", {10.0f, 0.0f}).AddComponent<PolygonCollider2D>();
        // Six corners around the local origin. In world space the foot covers x 9 to 11 with y -1
        // to 0, and the arm covers x 9 to 10 with y 0 to 1. The square x 10 to 11, y 0 to 1 is the
        // empty notch.
        const std::vector<Vector2> outline = {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
        l.SetPath(0, outline);
        Circle(Place("trigger", {0.0f, 5.0f}), 1.0f, true);
        layered = &Place("layered", {-5.0f, 0.0f});
        // Layer 8 is selected by mask bit 1 << 8. The pointer is kept so that a test can move this
        // one object to another layer and back.
        layered->SetLayer(8);
        Circle(*layered, 1.0f);
    }

    GameObject* layered = nullptr;

    // Joins the names of the first `count` hits with single spaces; a count of 0 gives an empty
    // string. Entries past `count` are not read, because a buffer reused between queries may still
    // hold hits of an earlier one. `count` must not exceed the buffer's size.
    static std::string Names(std::span<const Ref<Collider2D>> hits, int count) {
        std::string names;
        for (int i = 0; i < count; ++i)
            names += (names.empty() ? "" : " ") + hits[static_cast<std::size_t>(i)]->gameObject().name();
        return names;
    }
};

// Each case holds its query as a lambda that runs only in the loop below. All lambdas capture the
// same `hits` by reference, so a case's names must be read before the next query runs.
TEST_F(PhysicsQueryTest, OverlapsFindWhatTheyTouchInEnableOrder) {
    std::array<Ref<Collider2D>, 8> hits;
    struct Case {
        const char* what;
        std::function<int()> query;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"circle touching two",
         [&] {
             // The query spans y 0.5 to 4.5 on the y axis: the circle's top is at 1 and the
             // trigger's bottom at 4, so both are touched.
             return Physics2D::OverlapCircleNonAlloc({0.0f, 2.5f}, 2.0f, hits);
         },
         "circle trigger"},
        {"circle without triggers",
         [&] {
             // Same circle as the case before, with the filter's second value false: the trigger
             // drops out although it still overlaps.
             return Physics2D::OverlapCircleNonAlloc({0.0f, 2.5f}, 2.0f, hits, {QueryFilter2D::kAllLayers, false});
         },
         "circle"},
        {"circle masked to layer 8",
         [&] {
             // Without the mask this circle would also touch the one at the origin and the
             // trigger: its centre is 3 and about 5.83 away from theirs, against reaches of 7. The
             // mask alone reduces the result to one name.
             return Physics2D::OverlapCircleNonAlloc({-3.0f, 0.0f}, 6.0f, hits, 1 << 8);
         },
         "layered"},
        {"circle in the gap",
         [&] {
             // The query spans x 2 to 3. The circle ends at 1 and the turned box starts at 5 - √2,
             // about 3.59.
             return Physics2D::OverlapCircleNonAlloc({2.5f, 0.0f}, 0.5f, hits);
         },
         ""},
        // The turned box reaches √2 from its centre along x; unturned it would reach 1.
        {"box corner",
         [&] {
             return Physics2D::OverlapCircleNonAlloc({6.3f, 0.0f}, 0.05f, hits);
         },
         "box"},
        {"turned query box",
         [&] {
             // Unturned, the query box spans x 0.5 to 4.5, which passes the circle's edge at 1 and
             // the box's corner at about 3.59.
             return Physics2D::OverlapBoxNonAlloc({2.5f, 0.0f}, {4.0f, 0.2f}, 0.0f, hits);
         },
         "circle box"},
        {"query box turned away",
         [&] {
             // A quarter turn swaps the extents: x 2.4 to 2.6 and y -2 to 2, which stands in the
             // gap between circle and box.
             return Physics2D::OverlapBoxNonAlloc({2.5f, 0.0f}, {4.0f, 0.2f}, 90.0f, hits);
         },
         ""},
        {"point in the L's arm",
         [&] {
             // Relative to the L's centre this is (-0.5, 0.5), inside the arm.
             return Physics2D::OverlapPointNonAlloc({9.5f, 0.5f}, hits);
         },
         "L"},
        {"point in the L's notch",
         [&] {
             // Relative to the centre this is (0.5, 0.5): within the L's bounding square but
             // outside its outline, so a test against bounds alone would wrongly report it.
             return Physics2D::OverlapPointNonAlloc({10.5f, 0.5f}, hits);
         },
         ""},
        {"small circle deep inside the L",
         [&] {
             // The nearest edges are 0.5 away and the radius is 0.1, so the query touches no edge.
             // It finds the L only because the polygon counts as a filled area.
             return Physics2D::OverlapCircleNonAlloc({9.5f, -0.5f}, 0.1f, hits);
         },
         "L"},
        {"everything",
         [&] {
             // Mask -1 has every bit set. The L, 10 away, comes before the trigger, 5 away, which
             // shows that overlaps are not sorted by distance.
             return Physics2D::OverlapCircleNonAlloc({0.0f, 0.0f}, 20.0f, hits, -1);
         },
         "circle box L trigger layered"},
        {"default mask skips Ignore Raycast",
         [&] {
             // The layer changes inside the lambda because the cases run only after the whole
             // table is built. It is put back before returning, so whatever runs next sees the
             // usual fixture.
             layered->SetLayer(2);
             const int n = Physics2D::OverlapCircleNonAlloc({0.0f, 0.0f}, 20.0f, hits);
             layered->SetLayer(8);
             return n;
         },
         "circle box L trigger"},
    };
    for (const Case& c : cases) {
        const int n = c.query();
        EXPECT_EQ(Names(hits, n), c.expected) << c.what;
    }
    // A buffer shorter than the hits gets the first ones.
    std::array<Ref<Collider2D>, 2> two;
    // Both arguments refer to the same array, so Names sees the filled buffer whichever argument
    // is evaluated first. The returned count has to be the number written, 2, and not the 5
    // colliders in range, or Names would read past the end.
    EXPECT_EQ(Names(two, Physics2D::OverlapCircleNonAlloc({0.0f, 0.0f}, 20.0f, two, -1)), "circle box");
}

TEST_F(PhysicsQueryTest, OverlapColliderSkipsItselfAndItsBody) {
    // At y 1.5 the probe's centre is 1.5 from the circle and 3.5 from the trigger. Two radii of 1
    // touch below 2, so only the circle is in reach.
    GameObject& probe = Place("probe", {0.0f, 1.5f});
    Body(probe, RigidbodyType2D::Kinematic);
    auto& own = Circle(probe, 1.0f);
    Circle(probe, 0.2f);  // same body: never reported
    std::array<Ref<Collider2D>, 8> hits;
    EXPECT_EQ(Names(hits, Physics2D::OverlapCollider(own, -1, hits)), "circle");
    // At y 4 the distances become 4 to the circle and 1 to the trigger, so the answer switches.
    probe.transform().SetPosition({0.0f, 4.0f, 0.0f});  // taken in before the query
    EXPECT_EQ(Names(hits, Physics2D::OverlapCollider(own, -1, hits)), "trigger");
    // The trigger is the sole overlap here, so filtering triggers out leaves nothing.
    EXPECT_EQ(Physics2D::OverlapCollider(own, {-1, false}, hits), 0);
}

TEST_F(PhysicsQueryTest, CastsReportTheNearestHitOfEachCollider) {
    std::array<RaycastHit2D, 8> hits;
    // Along +x from (-2.5, 0): the circle at distance 1.5, then the box's corner at 5-√2-(-2.5).
    const int n = Physics2D::RaycastNonAlloc({-2.5f, 0.0f}, {1.0f, 0.0f}, hits, 20.0f);
    // The layered circle lies behind the start and the trigger above the ray, which leaves three.
    // The check is an ASSERT because the lines below read hits[0] to hits[2].
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "circle");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    // The normal points out of the surface, against the ray's +x direction.
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "box");
    EXPECT_NEAR(hits[1].point.x, 5.0f - 1.41421f, 0.02f);
    EXPECT_EQ(hits[2].collider->gameObject().name(), "L");
    // The L's left side is at 10 - 1 = 9.
    EXPECT_NEAR(hits[2].point.x, 9.0f, 1e-3f);

    // Circle cast of radius 0.5: meets the circle when centres are 1.5 apart.
    const RaycastHit2D cast = Physics2D::CircleCast({-4.0f, 0.0f}, 0.5f, {1.0f, 0.0f}, 10.0f, ~(1 << 8));
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast.collider->gameObject().name(), "circle");
    // The moving centre goes from -4 to -1.5, hence distance 2.5. The centroid is where that
    // centre stops, and the point is where the surfaces meet, one radius of 0.5 further on at -1.
    EXPECT_NEAR(cast.distance, 2.5f, 0.02f);
    EXPECT_NEAR(cast.centroid.x, -1.5f, 0.02f);
    EXPECT_NEAR(cast.point.x, -1.0f, 0.02f);
    EXPECT_NEAR(cast.normal.x, -1.0f, 1e-3f);

    // Distance 0 and a start overlapping: hit at 0, the collider's closest point to the centre.
    const RaycastHit2D start = Physics2D::CircleCast({1.5f, 0.0f}, 0.6f, {1.0f, 0.0f}, 0.0f);
    ASSERT_TRUE(start);
    EXPECT_EQ(start.collider->gameObject().name(), "circle");
    EXPECT_EQ(start.distance, 0.0f);
    EXPECT_NEAR(start.point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(start.point.y, 0.0f, 1e-3f);
    // Around (2.5, 0) a radius of 0.5 touches nothing, and with distance 0 the direction cannot
    // bring it to anything.
    EXPECT_FALSE(Physics2D::CircleCast({2.5f, 0.0f}, 0.5f, {0.0f, 1.0f}, 0.0f)) << "nothing at the start";

    // A ray starting inside the solid L hits it at once.
    const RaycastHit2D inside = Physics2D::Raycast({9.5f, -0.5f}, {0.0f, -1.0f}, 5.0f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->gameObject().name(), "L");
    EXPECT_EQ(inside.distance, 0.0f);
}

// Numbers Box2D's tree cannot take (its assertions end the process) are
// refused by every query with an error line and no hit.
TEST_F(PhysicsQueryTest, QueriesRefuseNumbersOutOfTheWorldWithAnErrorAndNoHit) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::array<Ref<Collider2D>, 8> found;
    std::array<RaycastHit2D, 8> hits;
    const Vector2 right{1.0f, 0.0f};
    struct Case {
        const char* what;
        std::function<int()> query;
    };
    // One case per kind of argument: origin, direction, length, radius, size and angle. The value
    // 1e30 is finite, so a check for NaN and infinity alone would let it through.
    const std::vector<Case> cases = {
        {"ray from NaN",
         [&] {
             return Physics2D::RaycastNonAlloc({nan, 0.0f}, right, hits);
         }},
        {"ray from infinity",
         [&] {
             return Physics2D::RaycastNonAlloc({0.0f, inf}, right, hits);
         }},
        {"ray from 1e30",
         [&] {
             return Physics2D::RaycastNonAlloc({1e30f, 0.0f}, right, hits);
         }},
        {"ray towards NaN",
         [&] {
             return Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, {nan, 0.0f}, hits);
         }},
        {"ray towards infinity",
         [&] {
             return Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, {inf, 1.0f}, hits);
         }},
        {"ray of NaN length",
         [&] {
             return Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, right, hits, nan);
         }},
        {"ray of minus infinity",
         [&] {
             return Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, right, hits, -inf);
         }},
        {"circle cast from NaN",
         [&] {
             return Physics2D::CircleCastNonAlloc({nan, 0.0f}, 1.0f, right, hits);
         }},
        {"circle cast of NaN radius",
         [&] {
             return Physics2D::CircleCastNonAlloc({-3.0f, 0.0f}, nan, right, hits);
         }},
        {"circle cast of 1e30 radius",
         [&] {
             return Physics2D::CircleCastNonAlloc({-3.0f, 0.0f}, 1e30f, right, hits);
         }},
        {"circle cast towards infinity",
         [&] {
             return Physics2D::CircleCastNonAlloc({-3.0f, 0.0f}, 1.0f, {0.0f, -inf}, hits);
         }},
        {"circle overlap at NaN",
         [&] {
             return Physics2D::OverlapCircleNonAlloc({nan, nan}, 1.0f, found);
         }},
        {"circle overlap of infinite radius",
         [&] {
             return Physics2D::OverlapCircleNonAlloc({0.0f, 0.0f}, inf, found);
         }},
        {"box overlap at 1e30",
         [&] {
             return Physics2D::OverlapBoxNonAlloc({0.0f, -1e30f}, {1, 1}, 0.0f, found);
         }},
        {"box overlap of NaN size",
         [&] {
             return Physics2D::OverlapBoxNonAlloc({0.0f, 0.0f}, {nan, 1.0f}, 0.0f, found);
         }},
        {"box overlap turned by NaN",
         [&] {
             return Physics2D::OverlapBoxNonAlloc({0.0f, 0.0f}, {1, 1}, nan, found);
         }},
        {"point overlap at infinity",
         [&] {
             return Physics2D::OverlapPointNonAlloc({inf, -inf}, found);
         }},
    };
    for (const Case& c : cases) {
        // The log is emptied before each query, so the count of exactly one error belongs to that
        // query and not to an earlier case.
        h.ClearLog();
        EXPECT_EQ(c.query(), 0) << c.what;
        const std::vector<std::string> errors = h.LoggedMessages(LogType::Error);
        // A fatal check, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("Physics2D."), std::string::npos) << errors[0];
    }
    EXPECT_FALSE(Physics2D::Raycast({nan, 0.0f}, right));

    // The ordinary forms still work: an infinite distance is the default, a
    // far but finite one is cut to the longest cast, and a ray too short to
    // move at its origin's precision only sees what contains its origin.
    h.ClearLog();
    EXPECT_EQ(Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, right, hits), 3);
    EXPECT_EQ(Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, right, hits, 1e30f), 3);
    // Near 90000 neighbouring floats are about 0.008 apart, so adding 1e-6 leaves the end equal to
    // the origin. No collider contains that point, hence 0.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({90000.0f, 0.0f}, right, hits, 1e-6f), 0);
    // This ray starts at the circle's centre, so the circle is found however short the ray is.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0.0f, 0.0f}, right, hits, 1e-9f), 1);
    // A zero direction gives no hit here and, as the last check shows, no error either.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({-3.0f, 0.0f}, {0.0f, 0.0f}, hits), 0);
    EXPECT_TRUE(h.LoggedMessages(LogType::Error).empty());
}

}  // namespace
}  // namespace engine
