/*
 * Checks how a text is split into nicknames and how names leave the pool and come back. The step
 * tests build the component under a headless engine, give it a text asset and a probability, and
 * run its routine to the end. After that they go through the static facade and read the effect
 * from the component's pool. Where names are fetched from a filled step, the random generator is
 * seeded first.
 */
#include "game/frame/nicknames/NicknamesManager.h"

#include "base/Exceptions.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/helpers/ReliableRandom.h"
#include "game/frame/tuning/VornakConfigManager.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vornak::testing {
namespace {

using engine::testing::HeadlessEngine;
using Names = std::vector<std::string>;

TEST(NicknamesManagerTest, ATextGivesOneNameALineWithoutLineEndsOrEmptyLines) {
    // Blank space is cut from the end of a line only: "  Lead kept" keeps its two leading blanks,
    // while the line holding one blank in the sixth text shrinks to nothing and is dropped like an
    // empty line.
    const std::vector<std::pair<std::string, Names>> cases = {
        {"Ada\nBo\nCy", {"Ada", "Bo", "Cy"}},
        {"Ada\r\nBo\r\n", {"Ada", "Bo"}},
        {"Ada\n\n\nBo\n", {"Ada", "Bo"}},
        {"Ada  \t\r\n", {"Ada"}},
        {"  Lead kept", {"  Lead kept"}},
        {"\r\n\n \n", {}},
        {"", {}},
    };
    for (const auto& [text, names] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NicknamesManagerComponent::SplitNames(text), names);
    }
}

class NicknamesStepTest : public ::testing::Test {
protected:
    void SetUp() override { h.Launch(); }

    // The step run to its end on a text (none: no asset), with the generator tuning's probability.
    NicknamesManagerComponent& Step(const std::optional<std::string>& text, float probability) {
        engine::GameObject& root = engine::GameObject::Create("Nicknames");
        auto& tuning = root.AddComponent<Global::VornakConfigManagerComponent>();
        tuning._generatorsConfig = engine::ScriptableObject::CreateInstance<Global::VornakGeneratorsConfig>();
        // The value is set through its serialized name; std::to_string turns 1.0f into 1.000000,
        // which is a valid JSON number.
        engine::json::JsonUtility::FromJsonOverwrite(
            R"({"_botGen_defaultNicknameProbability_f":)" + std::to_string(probability) + "}",
            *tuning._generatorsConfig);
        // Registered before the routine runs, so that the step finds its probability.
        Global::VornakConfigManager::SetManager(&tuning);
        auto& step = root.AddComponent<NicknamesManagerComponent>();
        if (text) {
            // The fixture owns the asset and the step only gets its address, which stays the same
            // when the vector grows.
            assets.push_back(std::make_unique<engine::TextAsset>("names", *text));
            step._nicknamesTextFile = assets.back().get();
        }
        engine::Routine routine = step.Initialize();
        // No frame passes here; an exception from the step leaves this loop and reaches FailureOf.
        while (routine.MoveNext()) {
        }
        return step;
    }
    static std::string FailureOf(const std::function<void()>& run) {
        try {
            run();
        } catch (const base::Exception& error) {
            return error.what();
        }
        // A run that does not throw gives an empty string, which matches neither expected message.
        return "";
    }

    HeadlessEngine h;
    std::vector<std::unique_ptr<engine::TextAsset>> assets;
};

TEST_F(NicknamesStepTest, AMissingOrEmptyTextFailsTheStepWithItsText) {
    EXPECT_EQ(FailureOf([&] { Step(std::nullopt, 0.0f); }), "NICKNAMES TEXT FILE ASSET SHOULD NOT BE NULL!");
    EXPECT_EQ(FailureOf([&] { Step("\r\n\r\n", 0.0f); }), "NICKNAMES TEXT FILE ASSET SHOULD NOT BE EMPTY!");
}

TEST_F(NicknamesStepTest, WithProbabilityZeroEachFetchTakesANameOutUntilThePoolIsEmpty) {
    Helpers::ReliableRandom::Seed(11);
    NicknamesManagerComponent& step = Step("Ada\r\nBo\r\nCy\r\n", 0.0f);
    EXPECT_EQ(step.DefaultNicknameProbability(), 0.0f);
    std::set<std::string> fetched;
    // The order of the draws is left open, hence the set; a name drawn twice would leave it with
    // fewer than three entries.
    for (int i = 0; i < 3; ++i) fetched.insert(*NicknamesManager::FetchNickname());
    EXPECT_EQ(fetched, (std::set<std::string>{"Ada", "Bo", "Cy"}));
    EXPECT_TRUE(step.Pool().empty());
    EXPECT_EQ(NicknamesManager::FetchNickname(), "Unknown Vornak");

    NicknamesManager::ReturnNickname("Bo");
    // The placeholder and the empty string are turned away, so only the two "Bo" calls reach the
    // pool.
    NicknamesManager::ReturnNickname("Unknown Vornak");
    NicknamesManager::ReturnNickname("");
    NicknamesManager::ReturnNickname("Bo");  // no test for duplicates
    EXPECT_EQ(step.Pool(), (Names{"Bo", "Bo"}));
    EXPECT_EQ(NicknamesManager::FetchNickname(), "Bo");
}

TEST_F(NicknamesStepTest, WithProbabilityOneEveryFetchIsThePlaceholderAndThePoolStaysWhole) {
    Helpers::ReliableRandom::Seed(11);
    NicknamesManagerComponent& step = Step("Ada\nBo\n", 1.0f);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(NicknamesManager::FetchNickname(), "Unknown Vornak");
    EXPECT_EQ(step.Pool(), (Names{"Ada", "Bo"}));
}

TEST(NicknamesManagerTest, BeforeTheStepTheFacadeGivesNone) {
    HeadlessEngine h;
    h.Launch();
    EXPECT_EQ(NicknamesManager::FetchNickname(), std::nullopt);
    // Has no expectation of its own: it is enough that the call returns when there is no manager.
    NicknamesManager::ReturnNickname("Ada");
}

}  // namespace
}  // namespace Vornak::testing
