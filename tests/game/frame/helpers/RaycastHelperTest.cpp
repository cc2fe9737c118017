// The overlap queries through the shared buffer, the hit filter, and the gap
// between creature bodies, on a small physics scene.

#include "game/frame/helpers/AIHelper.h"
#include "game/frame/helpers/RaycastHelper.h"

#include "engine/log/LogType.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using Vornak::Helpers::AIHelper;
using Vornak::Helpers::RaycastHelper;
using Vornak::Helpers::RaycastResult;

// Checks physics overlap queries, the filter that narrows their hits, and the distance between
// circular bodies. A test places circles, calls SyncTransforms so that the physics world sees them
// without a frame being stepped, and then queries. A query's result is a count and a view of a
// buffer that the next query overwrites, so hits have to be used or copied before another query.
// The filter copies the usable ones into a list that belongs to the caller.
constexpr int kAllButLayer8 = ~(1 << 8);

class RaycastHelperTest : public ::testing::Test {
protected:
    void SetUp() override { h.Launch(); }

    static engine::CircleCollider2D& Circle(const char* name, Vector2 at, float radius,
                                            engine::Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent);
        // Set after parenting and in world space, so a child's position isn't added to its
        // parent's: the mouth sits at (0.3, 0) whatever its parent's place.
        object.transform().SetPosition({at.x, at.y, 0.0f});
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(radius);
        return circle;
    }
    static std::vector<std::string> Names(const std::vector<Ref<Collider2D>>& colliders) {
        std::vector<std::string> names;
        for (const Ref<Collider2D>& c : colliders) names.push_back(c->gameObject().name());
        return names;
    }
    static std::vector<std::string> Names(const RaycastResult& hits) {
        // Takes just the first Count entries, since whatever the buffer holds beyond them isn't
        // part of this result.
        return Names(std::vector<Ref<Collider2D>>(hits.Colliders.begin(), hits.Colliders.begin() + hits.Count));
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(RaycastHelperTest, OverlapsWriteIntoTheSharedBufferAndTheFilterKeepsTheUsableHits) {
    Collider2D& me = Circle("me", {0, 0}, 0.5f);
    // A child of me, there to show that the filter drops colliders of the asker's own body as well
    // as the asker itself.
    Circle("mouth", {0.3f, 0}, 0.2f, &me.transform());
    Circle("rock", {1, 0}, 0.5f).gameObject().SetTag("Terrain");
    Collider2D& bush = Circle("bush", {0, 1}, 0.5f);
    Circle("far", {10, 0}, 0.5f);
    Circle("masked", {0, -1}, 0.5f).gameObject().SetLayer(8);
    Circle("other", {-1, 0}, 0.5f);
    engine::Physics2D::SyncTransforms();

    // Far lies outside the radius of 1.2, and masked touches it but sits on layer 8, whose bit the
    // mask clears. The other five are reported in the order they were created.
    const RaycastResult hits = RaycastHelper::OverlapCircle({0, 0}, 1.2f, kAllButLayer8);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"me", "mouth", "rock", "bush", "other"}));

    const std::vector<std::string> terrain{"Terrain"};
    std::vector<Ref<Collider2D>> usable;
    // Of five hits, me and its child mouth go as the asker's own, and rock goes by its tag, which
    // leaves two.
    EXPECT_EQ(RaycastHelper::FilterCollider2D(hits.Count, hits.Colliders, me, &usable, terrain), 2);
    EXPECT_EQ(Names(usable), (std::vector<std::string>{"bush", "other"}));

    // Destroyed hits are skipped; the list is cleared first.
    engine::Object::DestroyImmediate(&bush.gameObject());
    // The old count still covers the destroyed bush. No tags are ignored this time, so the rock
    // returns and the result is again two.
    EXPECT_EQ(RaycastHelper::FilterCollider2D(hits.Count, hits.Colliders, me, &usable, {}), 2);
    EXPECT_EQ(Names(usable), (std::vector<std::string>{"rock", "other"}));

    // The next query reuses the buffer.
    const RaycastResult box = RaycastHelper::OverlapBox({1, 0}, {0.2f, 0.2f}, 45.0f, kAllButLayer8);
    EXPECT_EQ(Names(box), std::vector<std::string>{"rock"});
    // Both results view the same memory, so from here on hits shows the box query's colliders too.
    EXPECT_EQ(box.Colliders.data(), hits.Colliders.data());
}

TEST_F(RaycastHelperTest, AQueryReportsAtMostTenHits) {
    // Twelve circles from x = 0 to 1.1, all within reach of the query, so the count is held down
    // by the buffer's size and not by the scene.
    for (int i = 0; i < 12; ++i) Circle("pebble", {0.1f * static_cast<float>(i), 0}, 0.5f);
    engine::Physics2D::SyncTransforms();
    EXPECT_EQ(RaycastHelper::OverlapCircle({0.5f, 0}, 3.0f, -1).Count, RaycastHelper::kResultsSize);
}

TEST_F(RaycastHelperTest, TheFilterWithoutHitsOrWithoutAList) {
    Collider2D& me = Circle("me", {0, 0}, 0.5f);
    Circle("other", {0.5f, 0}, 0.5f);
    engine::Physics2D::SyncTransforms();
    const RaycastResult hits = RaycastHelper::OverlapCircle({0, 0}, 1.0f, -1);
    ASSERT_EQ(hits.Count, 2);

    std::vector<Ref<Collider2D>> untouched{Ref<Collider2D>(&me)};
    // With a count of zero or no colliders, the filter returns before it clears the list, so the
    // one entry survives and no error is logged.
    EXPECT_EQ(RaycastHelper::FilterCollider2D(0, hits.Colliders, me, &untouched, {}), 0);
    EXPECT_EQ(RaycastHelper::FilterCollider2D(2, {}, me, &untouched, {}), 0);
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty());

    // With hits to filter, a missing list is an error: it is logged and the result is 0.
    EXPECT_EQ(RaycastHelper::FilterCollider2D(2, hits.Colliders, me, nullptr, {}), 0);
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Error),
              std::vector<std::string>{"#RaycastHelper# Passed result cannot be null."});
}

TEST_F(RaycastHelperTest, GapBetweenCreatureBodies) {
    Collider2D& a = Circle("a", {0, 0}, 1.0f);
    Collider2D& touching = Circle("touching", {1.5f, 0}, 1.0f);
    Collider2D& apart = Circle("apart", {0, 5}, 1.0f);
    Collider2D& same = Circle("same", {0, 0}, 0.5f);
    engine::Physics2D::SyncTransforms();
    struct Case {
        const Collider2D* body1;
        const Collider2D* body2;
        float gap;
        Vector2 normal;
    };
    // The gap is the distance between the centres less both radii, never below zero: 5 - 2 = 3 for
    // apart, while 1.5 - 2 is negative and becomes 0. Equal centres have no direction, so the
    // normal is zero; a null body gives an infinite gap.
    const Case cases[] = {
        {&a, &touching, 0.0f, {-1, 0}},  // from the second body to the first
        {&touching, &a, 0.0f, {1, 0}},
        {&apart, &a, 3.0f, {0, 1}},
        {&a, &same, 0.0f, {0, 0}},
        {&a, nullptr, std::numeric_limits<float>::infinity(), {0, 0}},
        {nullptr, &a, std::numeric_limits<float>::infinity(), {0, 0}},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the call has to write the normal even for a null
        // body.
        Vector2 normal(7, 7);
        const float gap = AIHelper::GetDistanceBetweenCreatureCircles(c.body1, c.body2, normal);
        // Infinity is checked apart because the difference of two infinities isn't a number and
        // can't be held against a tolerance.
        if (std::isinf(c.gap)) {
            EXPECT_TRUE(std::isinf(gap));
        } else {
            EXPECT_NEAR(gap, c.gap, 1e-3f);
        }
        EXPECT_NEAR(normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(normal.y, c.normal.y, 1e-6f);
    }
}

}  // namespace
