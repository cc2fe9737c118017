// Transforms: world and local values through a hierarchy, reparenting with
// and without keeping the world values, sibling order, lookups by name.

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Checks transform arithmetic and hierarchy edits on small trees in a headless engine. A world
// value is the local one taken through the parent's scale, then its rotation, then its position,
// and setting a world value has to store the local one that leads back to it. The later tests
// change parents and sibling order and read the result through getters, child names and path
// lookups. Computed vectors are compared per axis within 1e-5, because float rounding rules out
// exact equality.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Walks the children by index, so the names come back in sibling order.
std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent.childCount(); ++i) names.push_back(parent.GetChild(i).gameObject().name());
    return names;
}

class TransformTest : public ::testing::Test {
protected:
    TransformTest() { h.Launch(); }
    HeadlessEngine h;
};

TEST_F(TransformTest, WorldValuesComposeScaleRotationAndPosition) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotationZ(90);
    parent.SetLocalScale({2, 2, 1});
    Transform& child = GameObject::Create("child", &parent).transform();
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalRotationZ(45);

    // (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 2).
    ExpectNear(child.position(), {10, 2, 0}, "scaled by 2, turned a quarter, moved by 10");
    EXPECT_FLOAT_EQ(child.rotationZ(), 135.0f);
    ExpectNear(child.lossyScale(), {2, 2, 1}, "lossy scale");
    ExpectNear(child.up(), {-0.70710677f, -0.70710677f, 0}, "up at 135 degrees");
    ExpectNear(parent.InverseTransformPoint({10, 2, 0}), {1, 0, 0}, "inverse of the point");

    child.SetPosition({10, 4, 0});
    // The way back: (10, 4) less (10, 0) is (0, 4), turned by -90 degrees it is (4, 0), and halved
    // it is (2, 0).
    ExpectNear(child.localPosition(), {2, 0, 0}, "world position set through the parent");
    child.SetRotationZ(-90);
    // -90 less the parent's 90 gives -180, which is kept as it is and not wrapped to 180.
    EXPECT_FLOAT_EQ(child.localRotationZ(), -180.0f);
    EXPECT_FLOAT_EQ(child.eulerAngles().z, 270.0f) << "euler angles read 0..360";
    child.SetUp({1, 0, 0});
    EXPECT_FLOAT_EQ(child.rotationZ(), -90.0f) << "up along +x is -90 degrees";
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalOnes) {
    Transform& a = GameObject::Create("a").transform();
    a.SetPosition({5, 5, 0});
    a.SetLocalScale({2, 2, 2});
    Transform& moving = GameObject::Create("moving").transform();
    moving.SetPosition({7, 5, 0});

    // Without a second argument the world values are kept and the local ones recomputed: (7 - 5) /
    // 2 = 1 for x, and 1 / 2 = 0.5 for the scale.
    moving.SetParent(&a);
    ExpectNear(moving.position(), {7, 5, 0}, "kept in the world");
    ExpectNear(moving.localPosition(), {1, 0, 0}, "local below a scaled parent");
    ExpectNear(moving.localScale(), {0.5f, 0.5f, 0.5f}, "scale kept");
    EXPECT_EQ(moving.gameObject().scene(), a.gameObject().scene());

    // With false the local (1, 0, 0) stays and is now read against the world, so the object jumps
    // from x = 7 to 1.
    moving.SetParent(nullptr, false);
    ExpectNear(moving.position(), {1, 0, 0}, "local values become world ones");
    EXPECT_EQ(moving.parent(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);

    // Puts a below moving first, so the next call would close a loop. That call is refused with
    // one logged error and moving stays a root.
    a.SetParent(&moving);
    moving.SetParent(&a);
    EXPECT_EQ(moving.parent(), nullptr) << "an object cannot move below its own descendant";
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 1u);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndAreFoundByPath) {
    Transform& root = GameObject::Create("root").transform();
    GameObject::Create("a", &root);
    Transform& b = GameObject::Create("b", &root).transform();
    GameObject::Create("c", &root);
    GameObject::Create("deep", &b);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
    b.SetAsLastSibling();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c", "b"}));
    // Index 0 puts b in front; a and c shift back and keep their order.
    b.SetSiblingIndex(0);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(b.GetSiblingIndex(), 0);
    // The path is relative to root, with a slash between levels. A missing step gives null,
    // whereas an index past the last child, 3 with three children, throws.
    ASSERT_NE(root.Find("b/deep"), nullptr);
    EXPECT_EQ(root.Find("b/deep")->gameObject().name(), "deep");
    EXPECT_EQ(root.Find("b/none"), nullptr);
    EXPECT_TRUE(root.Find("b/deep")->IsChildOf(root));
    EXPECT_EQ(&root.Find("b/deep")->root(), &root);
    EXPECT_THROW(root.GetChild(3), base::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace engine
