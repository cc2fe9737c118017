/*
 * Checks a comparator for object references under which a destroyed object counts as none yet
 * keeps its hash. References to two live objects are compared first, then used as keys of a
 * HashMap, and one of the objects is destroyed while its entry is still stored. The entry can then
 * no longer be reached by key but remains part of the map.
 */
#include "core/collections/AmbitSavvyComparator.h"

#include <gtest/gtest.h>

#include "core/collections/HashMap.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using ObjectRef = engine::Ref<engine::GameObject>;

TEST(AmbitSavvyComparator, DestroyedObjectsAreNoneAndKeepTheirHash) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    engine::GameObject& a = engine::GameObject::Create("a");
    engine::GameObject& b = engine::GameObject::Create("b");
    const ObjectRef refA(&a);
    const ObjectRef again(&a);
    const auto& cmp = AmbitSavvyComparator<engine::GameObject>::Default();
    EXPECT_TRUE(cmp.Equals(refA, again));
    EXPECT_FALSE(cmp.Equals(refA, ObjectRef(&b)));
    EXPECT_FALSE(cmp.IsNone(refA));
    EXPECT_TRUE(cmp.IsNone(ObjectRef()));
    EXPECT_EQ(cmp.GetHashCode(ObjectRef()), 0);
    const int32_t hash = cmp.GetHashCode(refA);
    // The hash is the instance ID, which does not depend on the object being alive.
    EXPECT_EQ(hash, a.GetInstanceID());

    // The routine runner's map: keys by object, destroyed ones count as none.
    HashMap<ObjectRef, int64_t> routines;
    routines.SetKeyComparator(&cmp);
    routines.Set(refA, int64_t{1});
    routines.Set(ObjectRef(&b), int64_t{2});
    EXPECT_EQ(routines[again], 1);

    // Destroys at once rather than at the end of the frame, so no step is needed; refA still
    // refers to the dead object.
    engine::Object::DestroyImmediate(&a);
    EXPECT_TRUE(cmp.IsNone(refA));
    EXPECT_EQ(cmp.GetHashCode(refA), hash);
    EXPECT_TRUE(AmbitSavvyComparator<engine::GameObject>::IsNoneObject(refA.get()));
    EXPECT_TRUE(Comparator<ObjectRef>::Default().IsNone(refA));
    EXPECT_FALSE(routines.ContainsKey(refA));  // a none key is never found
    EXPECT_FALSE(routines.Map(refA, int64_t{3}));
    // The stored entry stays counted and is walked, and rebuilding keeps it.
    EXPECT_EQ(routines.Count(), 2);
    routines.EnsureCapacity(100);
    EXPECT_EQ(routines.Count(), 2);
    int32_t walked = 0;
    // Both stored values are positive, so a total of 2 means that the dead key's entry was visited
    // as well.
    for (auto [k, v] : routines) walked += v > 0 ? 1 : 0;
    EXPECT_EQ(walked, 2);
    EXPECT_EQ(routines[ObjectRef(&b)], 2);
}

}  // namespace
}  // namespace Quellix::Ostrel
