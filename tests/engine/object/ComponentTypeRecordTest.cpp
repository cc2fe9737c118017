// Look-ups by type through the type records give what a dynamic_cast over the
// object's components gives: bases, derived types, interfaces (also one
// reached through two paths, which a cast finds ambiguous), unrelated types.

#include "engine/object/ComponentTypeRecord.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Not a component, so finding it from one takes a cast across the class, which needs a polymorphic
// type. The default of 0 differs from the 3 of Creature, so a call shows whether it reached the
// right object.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual int armour() const { return 0; }
};
// No class here implements it, so look-ups for it must come back empty.
class ITickable {
public:
    virtual ~ITickable() = default;
};
class Body : public Component {};
// The interface is a second base and so sits at a different address from the component part. A
// look-up has to return the adjusted pointer.
class Creature : public Body, public IDamageable {
public:
    int armour() const override { return 3; }
};
class Boss : public Creature {};
class Crate : public Component, public IDamageable {};
class Unrelated : public Component {};
// Stays unattached, so no object ever supplies a component of this type.
class NeverAdded : public Component {};
// IDamageable twice: a cast to it is ambiguous, so it is not one.
class DamageA : public IDamageable {};
class DamageB : public IDamageable {};
// DamageA and DamageB are each reached by one path and can be found; only their shared base is
// ambiguous.
class Twice : public Component, public DamageA, public DamageB {};

// Builds the reference answer by casting the components one by one. The order of the components is
// kept, because the results are compared as whole vectors and the first hit is the expected single
// result.
template <class T>
std::vector<T*> Casts(const GameObject& object) {
    std::vector<T*> found;
    for (int i = 0; i < object.componentCount(); ++i) {
        if (T* t = dynamic_cast<T*>(&object.GetComponentAt(i))) found.push_back(t);
    }
    return found;
}

template <class T>
void ExpectLikeCasts(const GameObject& object, const char* type) {
    const std::vector<T*> cast = Casts<T>(object);
    // Twice: the first answer is found by the cast, the second read from the record.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object.GetComponents<T>(), cast) << type << " round " << round;
        EXPECT_EQ(object.GetComponent<T>(), cast.empty() ? nullptr : cast.front()) << type << " round " << round;
        // A look-up for the const type must find the same component as the plain one.
        EXPECT_EQ(object.GetComponent<const T>(), cast.empty() ? nullptr : cast.front()) << type;
    }
}

class ComponentTypeRecordTest : public ::testing::Test {
protected:
    HeadlessEngine h;
};

TEST_F(ComponentTypeRecordTest, LookUpsMatchTheCastsOverTheComponents) {
    // Filled by the scene callback, so the entries are valid only after Launch below has loaded
    // the scene.
    GameObject* objects[3] = {};
    h.AddScene("Table", [&objects](Scene) {
        // The mix puts a derived type before its base and the ambiguous type between matching
        // ones, so a look-up must skip components without stopping early or changing the order.
        GameObject& a = GameObject::Create("a");
        a.AddComponent<Crate>();
        a.AddComponent<Boss>();
        a.AddComponent<Creature>();
        a.AddComponent<Twice>();
        a.AddComponent<Body>();
        objects[0] = &a;
        GameObject& b = GameObject::Create("b");
        b.AddComponent<Unrelated>();
        b.AddComponent<Twice>();
        objects[1] = &b;
        objects[2] = &GameObject::Create("empty");
    });
    h.Launch();
    for (const GameObject* object : objects) {
        // The name tells which object failed, as the same checks run on all three.
        SCOPED_TRACE(object->name());
        ExpectLikeCasts<Component>(*object, "Component");
        ExpectLikeCasts<Transform>(*object, "Transform");
        ExpectLikeCasts<Body>(*object, "Body (base)");
        ExpectLikeCasts<Creature>(*object, "Creature (base and derived)");
        ExpectLikeCasts<Boss>(*object, "Boss (derived)");
        ExpectLikeCasts<IDamageable>(*object, "IDamageable (interface, once ambiguous)");
        ExpectLikeCasts<DamageA>(*object, "DamageA (interface base)");
        ExpectLikeCasts<ITickable>(*object, "ITickable (interface nobody has)");
        ExpectLikeCasts<Unrelated>(*object, "Unrelated");
        ExpectLikeCasts<NeverAdded>(*object, "NeverAdded");
    }
    // The interface is reached at its own address (a cross cast, not a reinterpretation).
    ASSERT_NE(objects[0]->GetComponent<IDamageable>(), nullptr);
    // The ambiguous component on the same object is left out; counting it would give 4.
    EXPECT_EQ(objects[0]->GetComponents<IDamageable>().size(), 3u) << "the crate, the boss, the creature";
    // Index 1 is the boss, added after the crate. It inherits the override from Creature, and the
    // virtual call works only if the pointer was adjusted to the interface part.
    EXPECT_EQ(objects[0]->GetComponents<IDamageable>()[1]->armour(), 3);
    // The scene-wide search follows the same rule: the second object holds an ambiguous component
    // only, so it adds nothing.
    EXPECT_EQ(Object::FindObjectsOfType<IDamageable>().size(), 3u);
    EXPECT_EQ(Object::FindObjectsOfType<Twice>().size(), 2u);
    EXPECT_EQ(Object::FindObjectOfType<Boss>(), objects[0]->GetComponent<Boss>());
}

TEST_F(ComponentTypeRecordTest, AComponentAddedLaterIsAnsweredByItsOwnType) {
    GameObject* object = nullptr;
    h.AddScene("Late", [&object](Scene) { object = &GameObject::Create("a"); });
    h.Launch();
    // Asking before anything is added matters: if a miss were remembered for the object instead of
    // the component's type, the look-ups after the add would still fail.
    EXPECT_EQ(object->GetComponent<Body>(), nullptr);
    EXPECT_EQ(object->GetComponent<IDamageable>(), nullptr);
    Creature& creature = object->AddComponent<Creature>();
    EXPECT_EQ(object->GetComponent<Body>(), &creature);
    // The static_cast moves the pointer to the interface part, which is the address the look-up
    // must return.
    EXPECT_EQ(object->GetComponent<IDamageable>(), static_cast<IDamageable*>(&creature));
    // Removal takes effect at once, so the next look-up must find nothing. The reference dangles
    // from here on and must not be used again.
    Object::DestroyImmediate(&creature);
    EXPECT_EQ(object->GetComponent<Body>(), nullptr);
}

}  // namespace
}  // namespace engine
