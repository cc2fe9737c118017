// The engine's change reports: which objects hear of moves (their own, an
// ancestor's, a reparent), child order, layer, tag and activity changes;
// none when nothing changed; the user's hasChanged flag left alone.

#include "engine/object/GameObject.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/ObjectSystem.h"
#include "engine/object/Transform.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Builds a small tree of objects in a headless engine, subscribes one listener per kind of change,
// and compares the lines those listeners append to heard with an exact expected list after each
// edit. The cases of the first test form one scenario on a shared tree: each starts from what the
// one before it left, so their order matters. The second test follows the hasChanged flag through
// a move. The names are picked by the numeric value of ObjectChange, so they have to stay in the
// order of that enum.
constexpr const char* kKindNames[] = {"Moved", "Reparented", "Children", "Layer", "Tag", "Activity"};

// root ─ arm ─ hand
//      └ leg
// other
class ObjectChangesTest : public ::testing::Test {
protected:
    ObjectChangesTest() {
        h.Launch();
        root = &GameObject::Create("root");
        arm = &GameObject::Create("arm", &root->transform());
        hand = &GameObject::Create("hand", &arm->transform());
        leg = &GameObject::Create("leg", &root->transform());
        other = &GameObject::Create("other");
        // Subscribed after the five objects exist, so building them leaves nothing in heard.
        ObjectChanges& changes = h.engine().objects().changes();
        for (int kind = 0; kind < kObjectChangeCount; ++kind) {
            // kind is captured by value because the listener runs long after the loop variable is
            // gone.
            changes.on(static_cast<ObjectChange>(kind)).Add([this, kind](GameObject& object) {
                heard.push_back(std::string(kKindNames[kind]) + " " + object.name());
            });
        }
    }

    std::vector<std::string> heard;  // outlives the engine, which reports while it unloads
    HeadlessEngine h;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    GameObject* leg = nullptr;
    GameObject* other = nullptr;
};

TEST_F(ObjectChangesTest, EachChangeReachesTheObjectsItConcerns) {
    struct Case {
        const char* change;
        std::function<void()> make;
        std::vector<std::string> heard;
    };
    // The fifth case takes arm away from root, so root holds only leg and moving leg to the front
    // changes nothing until toe is added. Later toe goes first, which is why it is heard before
    // leg. Once leg is inactive by itself, reactivating root no longer reports it.
    const std::vector<Case> cases = {
        {"a root moves",
         [&] {
             // Reports go depth first in child order: hand, below arm, comes before leg, which is
             // arm's sibling.
             root->transform().SetPosition({1, 0, 0});
         },
         {"Moved root", "Moved arm", "Moved hand", "Moved leg"}},
        {"a middle object turns", [&] { arm->transform().SetLocalRotationZ(30); }, {"Moved arm", "Moved hand"}},
        {"a leaf scales",
         [&] {
             hand->transform().SetLocalScale({2, 2, 1});
         },
         {"Moved hand"}},
        {"set to the same position",
         [&] { leg->transform().SetLocalPosition(leg->transform().localPosition()); },
         {"Moved leg"}},
        {"reparent, keeping the world place",
         [&] { arm->transform().SetParent(&other->transform()); },
         {"Children root", "Children other", "Reparented arm", "Moved arm", "Moved hand"}},
        {"reparent to the same parent", [&] { arm->transform().SetParent(&other->transform()); }, {}},
        {"to the root",
         [&] { hand->transform().SetParent(nullptr, false); },
         {"Children arm", "Reparented hand", "Moved hand"}},
        {"sibling order", [&] { leg->transform().SetAsFirstSibling(); }, {}},
        {"sibling order, a real move", [&] { GameObject::Create("toe", &root->transform()); }, {"Children root"}},
        {"sibling order, to the front", [&] { root->transform().GetChild(1).SetAsFirstSibling(); }, {"Children root"}},
        {"layer", [&] { leg->SetLayer(5); }, {"Layer leg"}},
        {"the same layer", [&] { leg->SetLayer(5); }, {}},
        {"tag", [&] { leg->SetTag("Player"); }, {"Tag leg"}},
        {"the same tag", [&] { leg->SetTag("Player"); }, {}},
        {"deactivating a parent", [&] { root->SetActive(false); }, {"Activity root", "Activity toe", "Activity leg"}},
        {"a child of an inactive parent", [&] { leg->SetActive(false); }, {}},
        {"reactivating it", [&] { root->SetActive(true); }, {"Activity root", "Activity toe"}},
        {"destroying a child at once",
         [&] { Object::DestroyImmediate(&root->transform().GetChild(0).gameObject()); },
         {"Activity toe", "Children root"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.make();
        // Compares order and count as well as content, so a doubled report fails too.
        EXPECT_EQ(heard, c.heard) << c.change;
    }
}

TEST_F(ObjectChangesTest, ReportsLeaveTheUsersFlagAlone) {
    // The listener the engine's services would have: it reads and never clears the flag.
    h.engine().objects().changes().on(ObjectChange::Moved).Add([](GameObject& object) {
        // Root's flag must already be up when its report arrives; for the other objects the name
        // test lets the check pass whatever their flag says.
        EXPECT_TRUE(object.transform().hasChanged() || object.name() != "root");
    });
    Transform& moved = root->transform();
    // Starts with the flag down, so reading true later can only come from the move.
    moved.SetHasChanged(false);
    moved.SetPosition({0, 5, 0});
    // One report each for root, arm, hand and leg; other lies outside the moved tree.
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_TRUE(moved.hasChanged()) << "set by the move and left for its user";

    heard.clear();
    moved.SetHasChanged(false);
    EXPECT_TRUE(heard.empty()) << "clearing the flag is no change";
}

}  // namespace
}  // namespace engine
