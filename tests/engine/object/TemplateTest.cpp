// Templates: instances wake inside Instantiate, start before their first
// Update, carry "(Clone)", go under a parent, and the template's own object
// is read through the resource registry without waking.

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Recorder;
using testing::Trace;

// Registers a template whose builder makes a root with a recorder and a Settings value, plus a
// child with a recorder of its own, then follows both instances and the template's own object. The
// tests load it through Resources and either instantiate it or read a component of it directly.
// The recorders write to one shared trace, so its order shows how an instance wakes and an empty
// trace shows that nothing did. Settings carries a number from the builder to the result.
class Settings : public Component {
public:
    // Zero until the builder sets it, so reading 5 shows that the builder's value arrived.
    int speed = 0;
};

// Drops entries whose text contains "Update" or "Focus" and keeps the rest in order: "spit.Start"
// stays, while an entry with "LateUpdate" goes.
std::vector<std::string> LifeOnly(std::vector<std::string> trace) {
    std::erase_if(trace, [](const std::string& e) {
        return e.find("Update") != std::string::npos || e.find("Focus") != std::string::npos;
    });
    return trace;
}

class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() {
        h.Launch();
        // The builder reaches trace through this, so the fixture has to outlive each run of it.
        Resources::RegisterTemplate("Spit", [this](GameObject& root) {
            root.AddComponent<Recorder>(trace, "spit");
            root.AddComponent<Settings>().speed = 5;
            GameObject& puddle = GameObject::Create("Puddle", &root.transform());
            puddle.AddComponent<Recorder>(trace, "puddle");
            puddle.transform().SetLocalPosition({0, 1, 0});
        });
    }

    Trace trace;
    HeadlessEngine h;
};

TEST_F(TemplateTest, AnInstanceWakesInsideTheCallAndStartsBeforeItsFirstUpdate) {
    const Ref<Template> spit = Resources::Load<Template>("Spit");
    ASSERT_TRUE(spit);
    GameObject& instance = Object::Instantiate(*spit);
    EXPECT_EQ(trace.Take(),
              (std::vector<std::string>{"spit.Awake", "spit.OnEnable", "puddle.Awake", "puddle.OnEnable"}))
        << "the whole instance is built before anything wakes";
    EXPECT_EQ(instance.name(), "Spit(Clone)");
    EXPECT_EQ(instance.transform().GetChild(0).gameObject().name(), "Puddle");
    EXPECT_EQ(instance.GetComponent<Settings>()->speed, 5);
    // Start waits for the first step after waking; the trace was emptied above, so only this
    // step's events are compared.
    h.Step();
    EXPECT_EQ(LifeOnly(trace.Take()), (std::vector<std::string>{"spit.Start", "puddle.Start"}));
}

TEST_F(TemplateTest, InstancesGoUnderAParentAtAPlace) {
    const Ref<Template> spit = Resources::Load<Template>("Spit");
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition({10, 0, 0});
    GameObject& local = Object::Instantiate(*spit, &parent);
    EXPECT_EQ(local.transform().parent(), &parent);
    EXPECT_EQ(local.transform().position(), (Vector3{10, 0, 0})) << "the template's local place, below the parent";
    // The place and rotation given are world values even with a parent: x stays 3 although the
    // parent stands at 10.
    GameObject& placed = Object::Instantiate(*spit, Vector3{3, 4, 0}, Quaternion::Euler(0, 0, 90), &parent);
    EXPECT_EQ(placed.transform().position(), (Vector3{3, 4, 0}));
    EXPECT_FLOAT_EQ(placed.transform().eulerAngles().z, 90.0f);
    // The puddle's local (0, 1) turned by 90 degrees becomes (-1, 0), and (3, 4) plus that is (2,
    // 4).
    EXPECT_EQ(placed.transform().GetChild(0).position(), (Vector3{2, 4, 0})) << "the child turned with it";

    parent.gameObject().SetActive(false);
    // Cleared after the parent is switched off, since two recorded instances already hang below it
    // and anything they note is not the third one's.
    trace.Clear();
    Object::Instantiate(*spit, &parent);
    EXPECT_TRUE(trace.Take().empty()) << "an instance under an inactive parent does not wake";
}

TEST_F(TemplateTest, TheTemplatesOwnObjectIsReadWithoutWaking) {
    // Asking for a component type gives the one on the template's own object, with no instance
    // made.
    const Ref<Settings> settings = Resources::Load<Settings>("Spit");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->speed, 5);
    EXPECT_TRUE(trace.Take().empty());
    EXPECT_FALSE(settings->gameObject().activeInHierarchy());
    EXPECT_FALSE(settings->gameObject().scene().IsValid());
    EXPECT_EQ(Resources::Load<Settings>("Spit").get(), settings.get()) << "built once";
    // An unknown name gives an empty reference, not an exception.
    EXPECT_FALSE(Resources::Load<Settings>("Missing"));
    EXPECT_THROW(Resources::RegisterTemplate("Spit", {}), base::ArgumentException);
    // A step would start and update the template's object if it were treated as a live one.
    h.Step();
    EXPECT_TRUE(trace.Take().empty());
}

}  // namespace
}  // namespace engine
