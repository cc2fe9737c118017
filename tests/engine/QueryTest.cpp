// Component queries: on the object, in parents, in children (inactive
// included or not), the first of a type in all loaded scenes, by tag.

#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/ObjectSystem.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// The label tells in a failed comparison which component a query returned.
class Marker : public Component {
public:
    explicit Marker(std::string label) : label(std::move(label)) {}
    std::string label;
};

// A query for Marker finds this type too, which is why "b" appears in the lists of markers; a
// query for Special leaves plain markers out.
class Special : public Marker {
public:
    using Marker::Marker;
};

std::vector<std::string> Labels(const std::vector<Marker*>& markers) {
    std::vector<std::string> labels;
    for (const Marker* m : markers) labels.push_back(m->label);
    return labels;
}

class QueryTest : public ::testing::Test {
protected:
    // root(m:root) / a(m:a) / a1(m:a1, inactive) ; root / b(special:b)
    QueryTest() {
        // The builder runs when the scene is loaded. Launch loads "First", so root and leaf are
        // set before a test body starts; "Second" stays unloaded until a test asks for it.
        h.AddScene("First", [this](Scene) {
            GameObject& r = GameObject::Create("root");
            r.AddComponent<Marker>("root");
            GameObject& a = GameObject::Create("a", &r.transform());
            a.AddComponent<Marker>("a");
            GameObject& a1 = GameObject::Create("a1", &a.transform());
            a1.AddComponent<Marker>("a1");
            a1.SetActive(false);
            // a1 and b share the tag, and a1 comes first in depth-first order, so a tag search
            // shows by its result whether inactive objects are skipped.
            a1.SetTag("Player");
            GameObject& b = GameObject::Create("b", &r.transform());
            b.AddComponent<Special>("b");
            b.SetTag("Player");
            root = &r;
            leaf = &a1;
        });
        h.AddScene("Second", [](Scene) { GameObject::Create("other").AddComponent<Special>("second"); });
        h.Launch();
    }

    HeadlessEngine h;
    GameObject* root = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(QueryTest, ChildrenAreSearchedDepthFirstAndInactiveOnesOnRequest) {
    EXPECT_EQ(Labels(root->GetComponentsInChildren<Marker>()), (std::vector<std::string>{"root", "a", "b"}));
    // Depth-first order puts a1, the child of a, before b. Going level by level would give root,
    // a, b, a1.
    EXPECT_EQ(Labels(root->GetComponentsInChildren<Marker>(true)), (std::vector<std::string>{"root", "a", "a1", "b"}));
    EXPECT_EQ(root->GetComponentInChildren<Special>()->label, "b");
    EXPECT_EQ(leaf->GetComponentInChildren<Marker>(), nullptr) << "an inactive object is skipped";
    EXPECT_EQ(leaf->GetComponentInChildren<Marker>(true)->label, "a1");
}

TEST_F(QueryTest, ParentsAreSearchedFromTheObjectUp) {
    // Skipping the inactive start does not end the search: it goes on to a, which is active.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>()->label, "a") << "the inactive object itself is skipped";
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(true)->label, "a1");
    // b is on another branch, so the way up from a1 never meets it.
    EXPECT_EQ(leaf->GetComponentInParent<Special>(), nullptr);
    // Asked on a component, the query looks at the object that the component belongs to.
    EXPECT_EQ(leaf->GetComponent<Marker>()->GetComponent<Special>(), nullptr);
}

TEST_F(QueryTest, FindObjectOfTypeGoesThroughTheScenesInLoadOrder) {
    SceneManager::LoadScene("Second", LoadSceneMode::Additive);
    // Steps a frame before the queries, so that the additive load has taken place by then.
    h.Step();
    EXPECT_EQ(Object::FindObjectOfType<Special>()->label, "b");
    // Wraps the single result in a list so that Labels can read it.
    EXPECT_EQ(Labels(std::vector<Marker*>{Object::FindObjectOfType<Marker>()}), std::vector<std::string>{"root"});
    std::vector<std::string> specials;
    for (Special* s : Object::FindObjectsOfType<Special>()) specials.push_back(s->label);
    EXPECT_EQ(specials, (std::vector<std::string>{"b", "second"}));

    Object::DontDestroyOnLoad(root);
    // Moving root takes b along with it. Both scenes' Special components still exist, but the one
    // in "Second" is now met first.
    EXPECT_EQ(Object::FindObjectOfType<Special>()->label, "second") << "the kept objects come last";
}

TEST_F(QueryTest, ObjectsAreFoundByTagWhenActive) {
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "b");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    leaf->SetActive(true);
    // Once active, a1 is found ahead of b.
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "a1");
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

TEST_F(QueryTest, LayersGoByNumberAndByName) {
    // Layer 8 gets its name here; until then "Player" would have no number to resolve to.
    h.engine().objects().layers().SetLayerName(8, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    // The shift binds tighter than the or, so the mask is 1 + 256 = 257. The unknown name adds no
    // bit, although NameToLayer gives -1 for it.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Player", "Nothing"}), 1 | 1 << 8);
    root->SetLayer("Player");
    EXPECT_EQ(root->layer(), 8);
    root->SetLayer(31);
    EXPECT_EQ(root->layer(), 31);
    // 31 is the highest layer accepted, matching the bits of a 32-bit mask. Unlike the lookup,
    // which returns -1, setting an unknown name throws.
    EXPECT_THROW(root->SetLayer(32), base::ArgumentException);
    EXPECT_THROW(root->SetLayer("Nothing"), base::ArgumentException);
}

}  // namespace
}  // namespace engine
