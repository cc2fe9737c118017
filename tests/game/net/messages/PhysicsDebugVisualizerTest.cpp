// The debug view of the server's collider shapes: which calls it takes, and
// the lines each shape kind draws.

#include "game/net/messages/PhysicsDebugVisualizer.h"

#include "engine/object/GameObject.h"
#include "protocol/serialization/TypedValue.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DravEngine::Network::PhysicsDebugVisualizer;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedArray;
using DWebSockets::Serialization::TypedValue;
using Vornak::Common::Codes::OperationCodes;
using Vornak::Common::Debug::ColliderType;
using Vornak::Common::Debug::PhysicsColliderInfo;

struct Line {
    engine::Vector3 start, end;
    engine::Color color;
};

// Lays the call out as the other remote calls are: object id under 1, stamp under 2, and the
// shapes as one typed array under 3.
ParameterTable Shapes(const std::vector<PhysicsColliderInfo>& shapes) {
    return ParameterTable{{1, std::int16_t{1}}, {2, 0}, {3, TypedArray::Of<PhysicsColliderInfo>(shapes)}};
}

class PhysicsDebugVisualizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Launch();
        visualizer = &engine::GameObject::Create("debug").AddComponent<PhysicsDebugVisualizer>();
    }
    // Collects the lines in the order they are drawn, so a test can tell from the index which
    // shape a line belongs to.
    std::vector<Line> Draw() const {
        std::vector<Line> lines;
        visualizer->DrawShapes([&](engine::Vector3 s, engine::Vector3 e, engine::Color c) {
            lines.push_back({s, e, c});
        });
        return lines;
    }
    engine::testing::HeadlessEngine h;
    PhysicsDebugVisualizer* visualizer = nullptr;
};

TEST_F(PhysicsDebugVisualizerTest, EachShapeKindDrawsItsLines) {
    // A ray is drawn from its first point to its second; the circle below has no points and uses
    // its centre and radius instead.
    PhysicsColliderInfo ray{ColliderType::Raycast, {{0.0f, 0.0f}, {3.0f, 4.0f}}, {}, 0.0f};
    PhysicsColliderInfo circle{ColliderType::Circle, {}, {1.0f, 1.0f}, 2.0f};
    PhysicsColliderInfo box{ColliderType::OBB, {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}, {}, 0.0f};
    // Has points and a radius on purpose: it would add lines if the kind were ignored.
    PhysicsColliderInfo none{ColliderType::Undefined, {{5.0f, 5.0f}, {6.0f, 6.0f}}, {}, 1.0f};
    visualizer->OnRPC(OperationCodes::physicsDebug, Shapes({ray, circle, box, none}), false);
    const std::vector<Line> lines = Draw();
    // Index 0 is the ray, 1 to 32 are the circle's segments and 33 to 35 the box. Three points
    // give three edges, so the outline follows the number of points sent.
    ASSERT_EQ(lines.size(), 1u + 32u + 3u);
    EXPECT_EQ(lines[0].end, engine::Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(lines[0].color, visualizer->raycastColor);
    for (int i = 1; i <= 32; ++i) {
        // Each segment has to start on the circle, 2 away from its centre; the tolerance absorbs
        // float rounding.
        EXPECT_NEAR((lines[static_cast<std::size_t>(i)].start - engine::Vector3(1.0f, 1.0f, 0.0f)).magnitude(), 2.0f,
                    1e-5);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].color, visualizer->circleColliderColor);
    }
    // The outline closes: the last vertex back to the first.
    EXPECT_EQ(lines[35].start, engine::Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(lines[35].end, engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(lines[35].color, visualizer->polygonColliderColor);
}

TEST_F(PhysicsDebugVisualizerTest, OtherCallsOthersObjectsAndDisablingLeaveNothing) {
    const PhysicsColliderInfo ray{ColliderType::Raycast, {{0.0f, 0.0f}, {1.0f, 0.0f}}, {}, 0.0f};
    // The last argument says whether the object is the player's own. It is true here, so the
    // operation code alone is what turns the call away.
    visualizer->OnRPC(OperationCodes::massGet, Shapes({ray}), true);
    EXPECT_TRUE(visualizer->Shapes().empty());
    visualizer->isMineOnly = true;
    visualizer->OnRPC(OperationCodes::physicsDebug, Shapes({ray}), false);
    EXPECT_TRUE(visualizer->Shapes().empty());
    // Two equal shapes are kept as two; nothing merges duplicates.
    visualizer->OnRPC(OperationCodes::physicsDebug, Shapes({ray, ray}), true);
    EXPECT_EQ(visualizer->Shapes().size(), 2u);
    // A new call replaces the shapes.
    visualizer->OnRPC(OperationCodes::physicsDebug, Shapes({ray}), true);
    EXPECT_EQ(visualizer->Shapes().size(), 1u);
    // Disabling drops the stored shapes and does not merely stop the drawing.
    visualizer->SetEnabled(false);
    EXPECT_TRUE(visualizer->Shapes().empty());
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
