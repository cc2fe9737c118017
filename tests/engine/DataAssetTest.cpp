// Data assets that reference other data assets and templates, made as the
// type their file names; cloning a data asset; copies of live objects.

#include "engine/object/ComponentTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectSystem.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/DataAssetTypes.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// A feature list whose features hold services, whose services hold hash
// calculators, as the framework's assets do.
class Hasher : public ScriptableObject {
public:
    std::string algorithm = "none";
};
VORNAK_FIELDS(Hasher, algorithm)

class Service : public ScriptableObject {
public:
    std::string url;
    Ref<Hasher> hasher;
    Ref<TextAsset> defaults;
    int retries = 0;
};
// Each member that is read from a file, written to JSON or copied by a test below stands in a list
// like this one. A member left out, like Health::awokeWith further down, is not carried over to a
// copy.
VORNAK_FIELDS(Service, url, hasher, defaults, retries)

class Feature : public ScriptableObject {
public:
    std::string featureName;
};
VORNAK_FIELDS(Feature, featureName)

class TimeFeature final : public Feature {
public:
    Ref<Service> service;
    Ref<Template> marker;
    int interval = 0;
};
// The list names the inherited featureName beside the type's own members, so the "featureName" in
// a TimeFeature file sits next to "service" and "interval" in one flat object.
VORNAK_FIELDS(TimeFeature, featureName, service, marker, interval)

class FeatureList : public ScriptableObject {
public:
    std::vector<Ref<Feature>> features;
};
VORNAK_FIELDS(FeatureList, features)

// Links that may come back round.
class Link : public ScriptableObject {
public:
    std::string label;
    Ref<Link> next;
};
VORNAK_FIELDS(Link, label, next)

class DataAssetTest : public ::testing::Test {
protected:
    // Registers the types under the names that "$type" uses, then writes the files that refer to
    // each other by path, without extension. A file with no "$type", such as Services/Clock, is
    // made as the type of the reference or call that asks for it.
    DataAssetTest() {
        DataAssetTypes& types = h.engine().resources().types();
        types.Register<Hasher>("Hasher");
        types.Register<Service>("Service");
        types.Register<Feature>("Feature");
        types.Register<TimeFeature>("TimeFeature");
        types.Register<FeatureList>("FeatureList");
        types.Register<Link>("Link");
        // Four entries for four cases: a derived type, the base type, a path with no file and an
        // empty path. The last two must leave empty references in their places, so the list keeps
        // its size of 4.
        h.WriteAsset("Features.asset", R"({"features":["Features/Time","Features/Plain","Missing",""]})");
        // Read through a Ref<Feature>, whose own type has no service, marker or interval. The
        // "$type" is what makes the object a TimeFeature, so that those members have somewhere to
        // go.
        h.WriteAsset(
            "Features/Time.asset",
            R"({"$type":"TimeFeature","featureName":"time","service":"Services/Clock","marker":"Marker","interval":10})");
        h.WriteAsset("Features/Plain.asset", R"({"$type":"Feature","featureName":"plain"})");
        h.WriteAsset("Services/Clock.asset",
                     R"({"url":"https://time.example.org","hasher":"Hashers/Md5","defaults":"Texts/Clock"})");
        // The number is written as a text on purpose: "2" instead of 2 is what tells the two read
        // modes apart in the overwrite test.
        h.WriteAsset("Texts/Clock.json", R"({"retries":"2"})");
        h.WriteAsset("Hashers/Md5.asset", R"({"algorithm":"md5"})");
        h.Launch();
        // The builder adds nothing, because the tests need just a template that the "marker" path
        // can resolve to by name.
        Resources::RegisterTemplate("Marker", [](GameObject&) {});
    }

    HeadlessEngine h;
};

TEST_F(DataAssetTest, ReferencesLoadTheAssetsTheirFilesDescribe) {
    const Ref<FeatureList> list = Resources::Load<FeatureList>("Features");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->features.size(), 4u);
    // The element is a Ref<Feature>, so the cast succeeds only if the object was really built as a
    // TimeFeature.
    const Ref<TimeFeature> time = list->features[0].DynamicCast<TimeFeature>();
    ASSERT_TRUE(time) << "made as the type its file names";
    EXPECT_EQ(time->interval, 10);
    ASSERT_TRUE(time->service);
    EXPECT_EQ(time->service->hasher->algorithm, "md5");
    ASSERT_TRUE(time->marker);
    EXPECT_EQ(time->marker->name(), "Marker");
    EXPECT_EQ(list->features[1]->featureName, "plain");
    EXPECT_FALSE(list->features[2]);
    EXPECT_FALSE(list->features[3]);

    // The asset was already loaded through the list, as an element of type Feature. Comparing
    // addresses shows that a second request returns that same object instead of reading the file
    // again into a new one.
    EXPECT_EQ(Resources::Load<Feature>("Features/Time").get(), time.get())
        << "one asset per path, whatever the type asked";
    EXPECT_EQ(Resources::Load<Service>("Services/Clock").get(), time->service.get());
    // The path is good and its object exists, but it is a TimeFeature. A request for an unrelated
    // type must give an empty reference, not the object under a wrong type.
    EXPECT_FALSE(Resources::Load<Hasher>("Features/Time")) << "another type reads as none";
    EXPECT_EQ(time->resourcePath(), "Features/Time");
}

TEST_F(DataAssetTest, ATextFileReferenceAndAnOverwriteThroughTheAssetsOwnType) {
    const Ref<Service> clock = Resources::Load<Service>("Services/Clock");
    ASSERT_TRUE(clock);
    ASSERT_TRUE(clock->defaults);
    EXPECT_EQ(clock->defaults->text(), R"({"retries":"2"})");
    EXPECT_EQ(clock->defaults.get(), Resources::Load<TextAsset>("Texts/Clock").get());
    EXPECT_NE(json::JsonUtility::ToJson(*clock).find(R"("defaults":"Texts/Clock")"), std::string::npos)
        << "written back as its path";

    // Finds the entry from the object itself, so the overwrite below goes through the registered
    // type and the caller never names Service.
    const DataAssetTypes::Entry* type = h.engine().resources().types().Of(*clock);
    ASSERT_NE(type, nullptr);
    // The text is {"retries":"2"}. Strict reading does not turn a text into an int, so retries
    // keeps its default of 0. Configuration reading converts it and gives 2. The strict pass has
    // to come first, or its check would see the 2 left by the other.
    type->overwrite(clock->defaults->text(), *clock, json::JsonReadMode::Strict);
    EXPECT_EQ(clock->retries, 0) << "a text is the wrong kind in the strict mode";
    type->overwrite(clock->defaults->text(), *clock, json::JsonReadMode::Configuration);
    EXPECT_EQ(clock->retries, 2);
    EXPECT_EQ(clock->url, "https://time.example.org") << "absent members stay";
}

TEST_F(DataAssetTest, AssetsReferringToEachOtherAndACloneOfADataAsset) {
    // Written after Launch, unlike the fixture's files, and still found, since a file is read when
    // its path is first loaded. Loading A asks for B, and B asks for A again while A is still
    // being filled.
    h.WriteAsset("Loop/A.asset", R"({"$type":"Link","label":"a","next":"Loop/B"})");
    h.WriteAsset("Loop/B.asset", R"({"$type":"Link","label":"b","next":"Loop/A"})");
    h.WriteAsset("Wrong.asset", R"({"$type":"Nothing"})");
    const Ref<Link> a = Resources::Load<Link>("Loop/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->next->label, "b");
    EXPECT_EQ(a->next->next.get(), a.get()) << "a loop of references ends at the asset being read";
    EXPECT_FALSE(Resources::Load<Service>("Wrong"));
    // The count covers the test up to here, so it also shows that the loop of links loaded without
    // an error.
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 1u) << "an unknown type is logged";

    const Ref<TimeFeature> time = Resources::Load<TimeFeature>("Features/Time");
    ASSERT_TRUE(time);

    // The call names the base type Feature while the object is a TimeFeature. Copying by the
    // static type would lose service, marker and interval, which the cast and the checks below
    // would reveal.
    const Ref<Feature> clone = ScriptableObject::Instantiate<Feature>(*time);
    const Ref<TimeFeature> asTime = clone.DynamicCast<TimeFeature>();
    ASSERT_TRUE(asTime) << "a clone has the original's own type";
    EXPECT_NE(asTime.get(), time.get());
    EXPECT_EQ(asTime->interval, 10);
    EXPECT_EQ(asTime->service.get(), time->service.get()) << "references are shared, not copied";
    EXPECT_EQ(asTime->name(), "Time(Clone)");
    EXPECT_LT(asTime->GetInstanceID(), 0);
    // Changes the clone after the comparison, to show that plain values are held separately: the
    // clone goes to 3 and the original stays at 10.
    asTime->interval = 3;
    EXPECT_EQ(time->interval, 10);
}

class Health : public Component {
public:
    int points = 100;
    std::string owner;

protected:
    // Keeps the value that points had at the moment of waking. In a copy of an object with 7
    // points, 100 would mean it woke before its fields were copied, and -1 that it never woke.
    void Awake() override { awokeWith = points; }

public:
    // Not in the field list below, so a copy cannot inherit the original's value; what it shows
    // comes from the copy's own Awake.
    int awokeWith = -1;
};
VORNAK_FIELDS(Health, points, owner)

class Unregistered : public Component {};

class Panel final : public Transform {
public:
    float width = 0.0f;
};
VORNAK_FIELDS(Panel, width)

TEST_F(DataAssetTest, ACopyOfALiveObjectHasItsHierarchyComponentsAndFields) {
    ComponentTypes& types = h.engine().objects().componentTypes();
    types.Register<Health>();
    // The transform type is registered through its own call. The copy needs it to be made with a
    // Panel, and with its width, instead of a plain Transform.
    types.RegisterTransform<Panel>();
    GameObject& original = GameObject::Create<Panel>("unit");
    static_cast<Panel&>(original.transform()).width = 40.0f;
    original.transform().SetLocalPosition({1, 2, 0});
    original.SetTag("Player");
    original.SetLayer(3);
    Health& health = original.AddComponent<Health>();
    health.points = 7;
    health.owner = "me";
    // Its type is deliberately not registered above, so the copy has to leave it out, log one
    // error and still carry on with the child.
    original.AddComponent<Unregistered>();
    GameObject& child = GameObject::Create("child", &original.transform());
    // The child is set apart from the defaults in two ways, a disabled component and an inactive
    // object, so the checks at the end can tell copied states from fresh ones.
    child.AddComponent<Health>().SetEnabled(false);
    child.SetActive(false);
    // Drops earlier messages, so that the single error counted below can only come from the
    // copying.
    h.ClearLog();

    GameObject& copy = Object::Instantiate(original);
    EXPECT_EQ(copy.name(), "unit(Clone)");
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.transform().localPosition(), (Vector3{1, 2, 0}));
    // The transform is found like a component, which lets this check its exact type as well as its
    // width.
    ASSERT_NE(copy.GetComponent<Panel>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Panel>()->width, 40.0f);
    ASSERT_NE(copy.GetComponent<Health>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Health>()->points, 7);
    EXPECT_EQ(copy.GetComponent<Health>()->owner, "me");
    EXPECT_EQ(copy.GetComponent<Health>()->awokeWith, 7) << "it wakes once its fields are copied";
    EXPECT_EQ(copy.GetComponent<Unregistered>(), nullptr);
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 1u) << "the component it could not copy is logged";
    ASSERT_EQ(copy.transform().childCount(), 1);
    const GameObject& childCopy = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(childCopy.name(), "child") << "only the root is named a clone";
    EXPECT_FALSE(childCopy.activeSelf());
    EXPECT_FALSE(childCopy.GetComponent<Health>()->enabled());

    // The overload with a parent places the new copy under the given transform; here that is the
    // first copy, not the original.
    GameObject& under = Object::Instantiate(original, &copy.transform());
    EXPECT_EQ(&under.transform().parent()->gameObject(), &copy);
}

}  // namespace
}  // namespace engine
