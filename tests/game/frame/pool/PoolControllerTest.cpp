// Pools of scene objects made from templates: the users' order (construct,
// create, disable all, then requests), growth by batches, instances gone
// with their scene, and where the pooled component is found.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/pool/PoolController.h"
#include "game/frame/pool/PoolableComponent.h"
#include "game/frame/pool/StandardPoolObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Pool::PoolableComponent;
using DravEngine::Pool::PoolController;
using DravEngine::Pool::StandardPoolObject;

// Gives each test a launched engine, a template with the pooled component on its root, and a
// parent to put instances under.
class PoolControllerTest : public ::testing::Test {
protected:
    PoolControllerTest() {
        h_.Launch();
        // Made active, as templates are: the pool deactivates what it makes.
        critter_ = &engine::Resources::RegisterTemplate(
            "Critter", [](engine::GameObject& root) { root.AddComponent<StandardPoolObject>(); });
        parent_ = &engine::GameObject::Create("Critters");
        // Off the origin on purpose, so that a test can tell whether instances take on the
        // parent's place.
        parent_->transform().SetPosition({5.0f, 2.0f, 0.0f});
    }

    engine::testing::HeadlessEngine h_;
    engine::Template* critter_ = nullptr;
    engine::GameObject* parent_ = nullptr;
};

TEST_F(PoolControllerTest, APoolOfThreeInUseGrowsByItsOverflowAndHandsOutTheLast) {
    PoolController<StandardPoolObject> pool(critter_, 3, 2);
    EXPECT_EQ(pool.GetPoolSize(), 0);  // nothing before CreateImmediately
    pool.CreateImmediately(&parent_->transform());
    // Needed before the first request: the instances are made active, and an active one counts as
    // in use.
    pool.DisableAll();
    std::vector<StandardPoolObject*> handed;
    for (int i = 0; i < 3; ++i) {
        StandardPoolObject* free = pool.GetFreeObject(false);
        ASSERT_NE(free, nullptr);
        // A request does not reserve anything. Without this call the object stays free and the
        // next request would return the same one.
        free->Activate();
        handed.push_back(free);
    }
    // With false the pool does not grow when everything is in use; it answers with null and keeps
    // its size.
    EXPECT_EQ(pool.GetFreeObject(false), nullptr);
    EXPECT_EQ(pool.GetPoolSize(), 3);
    for (StandardPoolObject* o : handed) {
        EXPECT_EQ(o->transform().parent(), &parent_->transform());
        EXPECT_EQ(o->transform().position(),
                  engine::Vector3::zero);  // made at the origin, kept there
    }

    // With true it adds a batch of the overflow amount, 3 + 2 = 5, and hands out the last of the
    // new objects.
    StandardPoolObject* fifth = pool.GetFreeObject(true);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(pool.GetPoolSize(), 5);
    // The batch is deactivated like the rest, the one handed out too; both at the root.
    EXPECT_FALSE(fifth->IsInUse());
    EXPECT_EQ(fifth->transform().parent(), nullptr);
    fifth->Activate();
    // The other object of the batch is still free, so this request succeeds without growth.
    StandardPoolObject* fourth = pool.GetFreeObject(false);
    ASSERT_NE(fourth, nullptr);
    EXPECT_NE(fourth, fifth);
    EXPECT_EQ(fourth->transform().parent(), nullptr);
    EXPECT_FALSE(fourth->IsInUse());

    // Returned objects are handed out again first, in creation order.
    handed[1]->Deactivate();
    // The fourth is free as well, never having been activated, but handed[1] was created earlier
    // and comes first. Allowing growth changes nothing while a free object exists.
    EXPECT_EQ(pool.GetFreeObject(true), handed[1]);
    EXPECT_EQ(pool.GetPoolSize(), 5);
}

TEST_F(PoolControllerTest, APoolThatCannotGrowHandsOutNothingAndSaysWhy) {
    PoolController<StandardPoolObject> pool(critter_, 1, 0);
    pool.CreateImmediately(nullptr);
    pool.DisableAll();
    // Takes the only object, so that both requests below find the pool used up.
    pool.GetFreeObject(false)->Activate();
    EXPECT_EQ(pool.GetFreeObject(false), nullptr);
    // Being out of objects is no error for a caller that did not ask for growth; the message comes
    // only from the request below.
    EXPECT_TRUE(h_.LoggedMessages(engine::LogType::Error).empty());
    EXPECT_EQ(pool.GetFreeObject(true), nullptr);
    EXPECT_EQ(pool.GetPoolSize(), 1);
    EXPECT_EQ(h_.LoggedMessages(engine::LogType::Error),
              std::vector<std::string>{"The pool of \"Critter\" has no free object and an overflow "
                                       "amount of 0: it cannot grow"});
}

TEST_F(PoolControllerTest, DisableAllAndRequestsSkipAnInstanceDestroyedWithItsScene) {
    PoolController<StandardPoolObject> pool(critter_, 3, 1);
    pool.CreateImmediately(nullptr);
    pool.DisableAll();
    std::vector<StandardPoolObject*> all;
    for (int i = 0; i < 3; ++i) {
        all.push_back(pool.GetFreeObject(false));
        all.back()->Activate();
    }
    engine::Object::Destroy(&all[0]->gameObject());
    // The destruction takes effect as the frame passes, so the pool now holds an entry whose
    // object is gone.
    h_.Step();
    pool.DisableAll();
    EXPECT_FALSE(all[1]->IsInUse() || all[2]->IsInUse());
    EXPECT_EQ(pool.GetFreeObject(false), all[1]);
    all[1]->Activate();
    EXPECT_EQ(pool.GetFreeObject(false), all[2]);
    all[2]->Activate();
    EXPECT_EQ(pool.GetFreeObject(false), nullptr);
    // The size still counts the destroyed instance: two are alive, but three were made, and
    // neither DisableAll nor the requests take the entry out.
    EXPECT_EQ(pool.GetPoolSize(), 3);
}

TEST_F(PoolControllerTest, ThePooledComponentIsTheFirstOnAnActiveObjectOfTheInstance) {
    // The first component in the tree sits on an inactive object and must be passed over; the one
    // to find is two levels down, on "inner", whose parents are all active.
    engine::Template& nested = engine::Resources::RegisterTemplate("Nested", [](engine::GameObject& root) {
        engine::GameObject& hidden = engine::GameObject::Create("hidden", &root.transform());
        hidden.AddComponent<StandardPoolObject>();
        hidden.SetActive(false);
        engine::GameObject& body = engine::GameObject::Create("body", &root.transform());
        engine::GameObject::Create("inner", &body.transform()).AddComponent<StandardPoolObject>();
    });
    PoolController<StandardPoolObject> pool(&nested, 1, 1);
    pool.CreateImmediately(&parent_->transform());
    EXPECT_EQ(pool.GetFreeObject(false), nullptr);  // in use: its object is active as made
    pool.DisableAll();
    StandardPoolObject* found = pool.GetFreeObject(false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "inner");

    // A template without the component is noticed when the instances are made, not when the pool
    // is constructed, which is why only CreateImmediately is inside the try.
    engine::Template& empty = engine::Resources::RegisterTemplate("Empty", [](engine::GameObject&) {});
    PoolController<StandardPoolObject> none(&empty, 1, 1);
    try {
        none.CreateImmediately(nullptr);
        // Reached only if nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "made";
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The template \"Empty\" has no pooled component on an active object");
    }
}

TEST_F(PoolControllerTest, ThePoolableBaseLeavesEveryOperationToItsKind) {
    PoolableComponent& base = engine::GameObject::Create("plain").AddComponent<PoolableComponent>();
    EXPECT_FALSE(base.IsPooled());
    base.SetIsPooled(true);
    EXPECT_TRUE(base.IsPooled());
    // Each operation is wrapped on its own, so that one throwing does not keep the others from
    // being tried. The pooled flag above is the one thing the base handles itself.
    const std::function<void()> operations[] = {[&] { static_cast<void>(base.IsInUse()); }, [&] { base.Activate(); },
                                                [&] { base.Deactivate(); }, [&] { base.ResetState(); }};
    for (const auto& operation : operations) EXPECT_THROW(operation(), base::NotImplementedException);
}

}  // namespace
