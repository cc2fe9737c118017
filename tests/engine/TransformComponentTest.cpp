// The transform as a component: first of every object's components, reached
// by handles and component queries like any other, chosen as a derived type
// when the object (or a template's root) is made, and never destroyed alone.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// A transform of a type of its own, as the UI's rect transform is.
class PanelTransform final : public Transform {
public:
    float width = 100.0f;
};

// An empty component to search for: finding it from the child proves that the query climbed to the
// root.
class Plain : public Component {};

// Turns the transforms into names in the order given, so a comparison checks the order of the walk
// as well as its members.
std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
    std::vector<std::string> names;
    for (const Transform* t : transforms) names.push_back(t->name());
    return names;
}

class TransformComponentTest : public ::testing::Test {
protected:
    TransformComponentTest() { h.Launch(); }
    HeadlessEngine h;
};

TEST_F(TransformComponentTest, TheTransformIsTheFirstComponentAndAnswersQueries) {
    GameObject& root = GameObject::Create("root");
    root.AddComponent<Plain>();
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& hidden = GameObject::Create("hidden", &child.transform());
    GameObject::Create("leaf", &hidden.transform());
    // Only this object's own flag changes, but the leaf below it becomes inactive in the hierarchy
    // too. The plain query therefore stops at root and child, and the one passed true finds all
    // four.
    hidden.SetActive(false);

    EXPECT_EQ(&root.GetComponentAt(0), &root.transform());
    EXPECT_EQ(root.GetComponent<Transform>(), &root.transform());
    EXPECT_EQ(&root.transform().gameObject(), &root);
    EXPECT_EQ(&child.transform().transform(), &child.transform()) << "a transform's transform is itself";
    EXPECT_EQ(Names(root.GetComponentsInChildren<Transform>()), (std::vector<std::string>{"root", "child"}));
    EXPECT_EQ(Names(root.GetComponentsInChildren<Transform>(true)),
              (std::vector<std::string>{"root", "child", "hidden", "leaf"}));
    EXPECT_EQ(child.GetComponentInParent<Plain>(), root.GetComponent<Plain>());
    // Counts the active objects of the scene: root and child, without hidden and leaf.
    EXPECT_EQ(Object::FindObjectsOfType<Transform>().size(), 2u);
}

TEST_F(TransformComponentTest, ARefToATransformReadsNoneOnceItsObjectIsGone) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    const Ref<Transform> ref = child.transform();
    // A handle converted to the base type follows the same object, and must read none at the same
    // moment as the first.
    const Ref<Component> asComponent = ref;
    EXPECT_EQ(ref.get(), &child.transform());

    // The call is refused with one logged error, and the child keeps its single component.
    Object::DestroyImmediate(&child.transform());
    EXPECT_TRUE(ref) << "a transform is not destroyed alone";
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 1u);
    EXPECT_EQ(child.componentCount(), 1);

    // Destroy takes effect during the frame, hence the step before the handles are read. The child
    // goes with its parent.
    Object::Destroy(&parent);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asComponent);
    // The handle keeps the id of what it pointed to, so a handle to something gone can still be
    // told from an empty one.
    EXPECT_NE(ref.instanceId(), 0);
}

TEST_F(TransformComponentTest, ADerivedTransformIsChosenWhenTheObjectIsMade) {
    GameObject& panel = GameObject::Create<PanelTransform>("panel");
    GameObject& label = GameObject::Create("label", &panel.transform());
    ASSERT_NE(panel.GetComponent<PanelTransform>(), nullptr);
    EXPECT_EQ(panel.GetComponent<PanelTransform>(), &panel.transform());
    EXPECT_EQ(label.GetComponent<PanelTransform>(), nullptr) << "children get a plain transform unless asked";
    EXPECT_EQ(panel.GetComponentsInChildren<Transform>().size(), 2u);
    // The label sits at its own local origin, so its world position must equal the panel's, (3, 4,
    // 0).
    panel.transform().SetLocalPosition({3, 4, 0});
    EXPECT_EQ(label.transform().position(), (Vector3{3, 4, 0})) << "it is a transform in every other way";

    // The root already exists when the builder runs, so its transform type has to be given
    // separately, as the last argument. The builder can choose the type for the child it makes
    // itself.
    Resources::RegisterTemplate(
        "Window", [](GameObject& root) { GameObject::Create<PanelTransform>("frame", &root.transform()); },
        &MakeTransform<PanelTransform>);
    // The copy must have the derived type on both levels: on the root, from the registered maker,
    // and on the child, from the builder.
    GameObject& window = Object::Instantiate(*Resources::Load<Template>("Window"));
    EXPECT_NE(window.GetComponent<PanelTransform>(), nullptr);
    EXPECT_NE(window.transform().Find("frame")->gameObject().GetComponent<PanelTransform>(), nullptr);
    EXPECT_NE(Resources::Load<Template>("Window")->asset().GetComponent<PanelTransform>(), nullptr)
        << "the template's own object too";
}

}  // namespace
}  // namespace engine
