/*
 * Runs the skin manager, its skin objects and the save record against a headless engine. Most
 * manager tests start the game services first, change skins through SkinObjectsManager and read
 * the outcome back from PersistenceManager's current save file, so a change that stays in the
 * manager alone would fail. Other tests build the manager's component by hand, or leave it out, to
 * pin down what callers get before its initialization routine has run. The restart test starts two
 * engines one after the other on one folder, which makes the files the only link between them.
 */
#include "game/frame/skins/SkinObjectsManager.h"

#include "base/Exceptions.h"
#include "engine/files/FileService.h"
#include "game/frame/helpers/ReliableRandom.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/GameServices.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Vornak::testing {
namespace {

using engine::testing::HeadlessEngine;

// Reads the equipped skin from the save record and not from the manager. It needs a current save
// file, so it is called only after the services have started.
SkinID SkinOfSave() { return PersistenceManager::GetCurrentSaveFile()->SkinData.currentSkinObject.get()->SkinID(); }

// Keeps the record's order and repeats, so comparing the result with a list also checks unlock
// order and that no skin is owned twice.
std::vector<SkinID> OwnedOfSave() {
    std::vector<SkinID> owned;
    for (const SavedSkin& skin : PersistenceManager::GetCurrentSaveFile()->SkinData.ownedSkins) {
        owned.push_back(skin.get()->SkinID());
    }
    return owned;
}

TEST(SkinObjectTest, ProgressStaysWithinZeroAndTheRequirement) {
    HeadlessEngine h;
    struct Case {
        int start;
        int add;
        int progress;
    };
    // Sums outside 0 to 10 are clamped: 3 + 1000 gives 10 and 0 - 1000 gives 0. In the last row 5
    // plus the largest 32-bit value does not fit an int, so the limit has to hold without relying
    // on a plain int sum.
    for (const Case row : {Case{0, -1000, 0}, Case{3, 4, 7}, Case{3, 1000, 10}, Case{10, 0, 10},
                           Case{5, std::numeric_limits<std::int32_t>::max(), 10}}) {
        SCOPED_TRACE(row.add);
        const engine::Ref<SkinObject> skin = MakeSkin(SkinID::bear, 0, Config::ShareType::none, 10);
        skin->SetProgress(row.start);
        skin->AddProgress(row.add);
        EXPECT_EQ(skin->CurrentProgress(), row.progress);
    }
    const engine::Ref<SkinObject> skin = MakeSkin(SkinID::bear, 0, Config::ShareType::none, 10);
    skin->SetProgress(-3);
    EXPECT_EQ(skin->CurrentProgress(), 0);
    // Unlocking fills the progress from 0 to the requirement of 10. The flag alone decides whether
    // the skin counts as purchased, and a later unlock with true still sets it.
    skin->Unlock(false);
    EXPECT_EQ(skin->CurrentProgress(), 10);
    EXPECT_FALSE(skin->IsPurchased());
    skin->Unlock(true);
    EXPECT_TRUE(skin->IsPurchased());
}

TEST(SkinObjectsManagerTest, SkinsAreIndexedInListOrderAndTheFirstOfAnIdentifierWins) {
    HeadlessEngine h;
    GameServices services(h, {SkinID::bear, SkinID::doggy, SkinID::bear, SkinID::foxy});
    services.Start();
    SkinObject* bear = nullptr;
    ASSERT_TRUE(SkinObjectsManager::TryGetSkin(SkinID::bear, bear));
    // Addresses are compared because bear stands at index 0 and again at index 2; equal
    // identifiers would not tell the two entries apart.
    EXPECT_EQ(bear, services.skinsStep->_SkinObjectList->FindWithIndex(0));
    // The repeated bear is hidden from lookup by identifier but still counts and keeps its index,
    // so valid indices run from 0 to 3.
    EXPECT_EQ(SkinObjectsManager::SkinCount(), 4);
    EXPECT_EQ(SkinObjectsManager::FindWithIndex(2), services.skinsStep->_SkinObjectList->FindWithIndex(2));
    EXPECT_EQ(SkinObjectsManager::FindWithIndex(4), nullptr);
    // Starts out non-null so that the check below proves a failed lookup writes null instead of
    // leaving the caller's old pointer.
    SkinObject* missing = bear;
    EXPECT_FALSE(SkinObjectsManager::TryGetSkin(SkinID::cow, missing));
    EXPECT_EQ(missing, nullptr);
}

TEST(SkinObjectsManagerTest, EquippingAndUnlockingReachTheRecord) {
    HeadlessEngine h;
    GameServices services(h);
    services.Start();
    EXPECT_EQ(SkinObjectsManager::CurrentSkin()->SkinID(), SkinID::doggy);

    SkinObject* bear = nullptr;
    ASSERT_TRUE(SkinObjectsManager::TryGetSkin(SkinID::bear, bear));
    SkinObjectsManager::SetCurrentSkin(bear);
    EXPECT_EQ(SkinObjectsManager::CurrentSkin(), bear);
    EXPECT_EQ(SkinOfSave(), SkinID::bear);
    // Null does not clear the equipped skin: it equips the default one, so the record still names
    // a skin.
    SkinObjectsManager::SetCurrentSkin(nullptr);
    EXPECT_EQ(SkinOfSave(), SkinID::doggy);
    SkinObjectsManager::SetCurrentSkinWithSkinID(SkinID::tiger);  // not in the list
    EXPECT_EQ(SkinOfSave(), SkinID::doggy);
    SkinObjectsManager::SetCurrentSkinWithSkinID(SkinID::foxy);
    EXPECT_EQ(SkinOfSave(), SkinID::foxy);

    SkinObjectsManager::UnlockSkin(SkinID::panda, true);
    // Unlocking an owned skin again adds no second entry to the owned skins but does append a
    // second transaction, which gets ID 1 because numbering starts at 0.
    SkinObjectsManager::UnlockSkin(SkinID::panda, false);
    EXPECT_EQ(OwnedOfSave(), (std::vector<SkinID>{SkinID::doggy, SkinID::panda}));
    const auto& transactions = PersistenceManager::GetCurrentSaveFile()->TransactionList;
    ASSERT_EQ(transactions.size(), 2u);
    // The cast is unchecked and relies on the two skin unlocks being the only source of
    // transactions here; the type check below confirms the kind.
    const auto& second = static_cast<const SkinTransactionData&>(*transactions[1]);
    EXPECT_EQ(second.ID(), 1);
    EXPECT_FALSE(second.IsSynced());
    EXPECT_EQ(second.TransactionType(), TransactionType::SkinTransaction);
    EXPECT_EQ(second.SkinTransaction().SkinID, SkinID::panda);
    EXPECT_EQ(second.SkinTransaction().SkinFudAmount, 300);
    EXPECT_FALSE(second.SkinTransaction().IsShared);

    // An unknown identifier unlocks nothing and writes nothing.
    services.Settle();
    // Counting starts after Settle so that writes left over from the earlier unlocks are not
    // charged to the unknown identifier.
    engine::testing::FaultyFileCalls calls;
    h.engine().files().InterposeCalls(calls);
    SkinObjectsManager::UnlockSkin(SkinID::cow, true);
    h.Step();
    // The counter is destroyed before the engine, being declared later, so the file service has to
    // let go of it first.
    h.engine().files().ResetCalls();
    EXPECT_EQ(calls.Count(engine::testing::FileCall::Rename), 0);
    EXPECT_EQ(transactions.size(), 2u);
}

TEST(SkinObjectsManagerTest, ASharedSkinsTransactionSaysSo) {
    HeadlessEngine h;
    const engine::Ref<SkinObject> skin = MakeSkin(SkinID::cow, 250, Config::ShareType::twitter);
    // Built straight from a skin, without any services: the ID is the one passed in, the amount is
    // the skin's 250, and the twitter share type makes it shared.
    const SkinTransactionData transaction(7, *skin);
    EXPECT_EQ(transaction.ID(), 7);
    EXPECT_EQ(transaction.SkinTransaction().SkinFudAmount, 250);
    EXPECT_TRUE(transaction.SkinTransaction().IsShared);
}

TEST(SkinObjectsManagerTest, EquippedAndOwnedSkinsSurviveARestart) {
    // Declared outside the inner block so that the files outlive the first engine and the second
    // one can load them.
    engine::testing::TemporaryFolder folder;
    {
        HeadlessEngine h(GameServices::Options(folder.path()));
        GameServices services(h);
        services.Start();
        SkinObjectsManager::UnlockSkin(SkinID::foxy, true);
        SkinObjectsManager::UnlockSkin(SkinID::bear, true);
        SkinObjectsManager::SetCurrentSkinWithSkinID(SkinID::foxy);
        services.Settle();
    }
    HeadlessEngine h(GameServices::Options(folder.path()));
    GameServices services(h);
    services.Start();
    EXPECT_EQ(SkinObjectsManager::CurrentSkin()->SkinID(), SkinID::foxy);
    // The order is that of unlocking after the initial doggy, not the order of the skin list.
    EXPECT_EQ(OwnedOfSave(), (std::vector<SkinID>{SkinID::doggy, SkinID::foxy, SkinID::bear}));
}

TEST(SkinObjectsManagerTest, BotsDrawAmongAllButTheLastTwoSkins) {
    HeadlessEngine h;
    GameServices services(
        h, {SkinID::doggy, SkinID::piggy, SkinID::bear, SkinID::panda, SkinID::foxy, SkinID::eleph, SkinID::racoon,
            SkinID::birdy, SkinID::cow, SkinID::tiger, SkinID::tigerWhite, static_cast<SkinID>(12)});
    services.Start();
    // A fixed seed makes the draws repeat from run to run. An even spread of 400 draws over ten
    // skins is about 40 each, ample for every one to turn up.
    Helpers::ReliableRandom::Seed(7);
    std::set<SkinID> drawn;
    for (int i = 0; i < 400; ++i) drawn.insert(SkinObjectsManager::GetRandomSkinObject()->SkinID());
    // Twelve skins less the last two leave ten. The size together with the two absences below
    // proves that exactly the first ten were drawn.
    EXPECT_EQ(drawn.size(), 10u);
    EXPECT_FALSE(drawn.contains(SkinID::tigerWhite));
    EXPECT_FALSE(drawn.contains(static_cast<SkinID>(12)));
}

TEST(SkinObjectsManagerTest, AMissingListStopsTheStepWithItsText) {
    HeadlessEngine h;
    h.Launch();
    auto& step = engine::GameObject::Create("Skins").AddComponent<SkinObjectsManagerComponent>();
    // Stands outside the try block, so the expected error has to come from advancing the routine,
    // not from creating it.
    engine::Routine routine = step.Initialize();
    try {
        while (routine.MoveNext()) {
        }
        ADD_FAILURE() << "the step ended";
    } catch (const base::Exception& error) {
        EXPECT_STREQ(error.what(), "SkinObjectList must not be null!");
    }
}

TEST(SkinObjectsManagerTest, BeforeTheStepReadsGiveNothingAndChangesDoNothing) {
    HeadlessEngine h;
    h.Launch();
    EXPECT_EQ(SkinObjectsManager::SkinCount(), 0);
    EXPECT_EQ(SkinObjectsManager::CurrentSkin(), nullptr);
    EXPECT_EQ(SkinObjectsManager::GetDefaultSkinObject(), nullptr);
    EXPECT_EQ(SkinObjectsManager::GetRandomSkinObject(), nullptr);
    // These two calls have no result to compare; they pass by returning without an error while no
    // manager exists.
    SkinObjectsManager::UnlockSkin(SkinID::doggy, true);
    SkinObjectsManager::SetCurrentSkinWithSkinID(SkinID::doggy);
}

TEST(SkinObjectsManagerTest, BeforeASaveRecordTheDefaultSkinIsEquipped) {
    HeadlessEngine h;
    h.Launch();
    auto& step = engine::GameObject::Create("Skins").AddComponent<SkinObjectsManagerComponent>();
    // Bear comes first so that doggy can be equipped only by the default rule, not by taking the
    // first entry.
    step._SkinObjectList = MakeSkinList({SkinID::bear, SkinID::doggy});
    engine::Routine routine = step.Initialize();
    // One advance is enough: the default skin is equipped before the routine first yields.
    routine.MoveNext();
    EXPECT_EQ(SkinObjectsManager::CurrentSkin()->SkinID(), SkinID::doggy);
}

}  // namespace
}  // namespace Vornak::testing
