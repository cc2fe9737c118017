// Key events recorded between per-frame steps and raised in the next one.

#include <gtest/gtest.h>

#include <vector>

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "game/frame/input/InputManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Input::InputManager;
using KeyEvent = InputManager::KeyEvent;

// The base's key handling, with no direction of its own.
class KeysOnly : public InputManager {
public:
    engine::Vector2 GetDirectionToCursor(engine::Vector2 prevDirection) override { return prevDirection; }
    bool TryGetDirectionToCursor(engine::Vector2 prevDirection, engine::Vector2& outputDirection) override {
        // Without a direction of its own, the previous one is handed back and false tells the
        // caller so.
        outputDirection = prevDirection;
        return false;
    }
    float GetRadiusToCursor() override { return 0.0f; }
};

class InputManagerTest : public ::testing::Test {
protected:
    InputManagerTest() {
        h_.Launch();
        // The engine owns the component; the fixture keeps a plain pointer, valid as long as the
        // object lives in h_.
        input_ = &engine::GameObject::Create("input").AddComponent<KeysOnly>();
        input_->OnKeyEventDown.Add([this](KeyEvent key) { raised_.push_back(key); });
    }

    engine::testing::HeadlessEngine h_;
    KeysOnly* input_ = nullptr;
    std::vector<KeyEvent> raised_;
};

TEST_F(InputManagerTest, KeysAreRaisedOnceEachInTheNextStepInTheOrderFirstRecorded) {
    input_->SetKeyDown(KeyEvent::secondAbilityUse);
    input_->SetKeyDown(KeyEvent::firstAbilityUse);
    // A key already waiting is not queued again and keeps its first place, so three recordings
    // give two events, second before first.
    input_->SetKeyDown(KeyEvent::secondAbilityUse);
    EXPECT_TRUE(raised_.empty());
    h_.Step();
    EXPECT_EQ(raised_, (std::vector<KeyEvent>{KeyEvent::secondAbilityUse, KeyEvent::firstAbilityUse}));
    // A further step with nothing new recorded must raise nothing, which shows that the step
    // before emptied the queue.
    h_.Step();
    EXPECT_EQ(raised_.size(), 2u);
}

TEST_F(InputManagerTest, AThrowingSubscriberIsLoggedAndTheRestStillHearEveryKeyOnce) {
    raised_.clear();
    // This subscriber stands between the fixture's and the one that fills later, so the checks
    // cover both sides of the throw.
    input_->OnKeyEventDown.Add([](KeyEvent key) {
        if (key == KeyEvent::chat) throw base::InvalidOperationException("chat closed");
    });
    std::vector<KeyEvent> later;
    input_->OnKeyEventDown.Add([&](KeyEvent key) { later.push_back(key); });
    input_->SetKeyDown(KeyEvent::chat);
    input_->SetKeyDown(KeyEvent::thirdAbilityUse);
    h_.Step();
    const std::vector<KeyEvent> both{KeyEvent::chat, KeyEvent::thirdAbilityUse};
    EXPECT_EQ(raised_, both);
    // The throw on chat stops neither the subscribers after it nor the keys after it: both lists
    // hold both keys.
    EXPECT_EQ(later, both);
    EXPECT_EQ(h_.LoggedMessages(engine::LogType::Exception),
              std::vector<std::string>{"System.InvalidOperationException: chat closed"});
    h_.Step();  // not raised again
    EXPECT_EQ(later, both);
}

TEST_F(InputManagerTest, AKeyRecordedWhileKeysAreRaisedWaitsForTheNextStep) {
    // Recording from inside a handler changes the queue while it is being raised. The new key must
    // neither join the current pass nor be lost when that pass ends, so chat appears one step
    // later.
    input_->OnKeyEventDown.Add([this](KeyEvent key) {
        if (key == KeyEvent::firstAbilityUse) input_->SetKeyDown(KeyEvent::chat);
    });
    input_->SetKeyDown(KeyEvent::firstAbilityUse);
    h_.Step();
    EXPECT_EQ(raised_, std::vector<KeyEvent>{KeyEvent::firstAbilityUse});
    h_.Step();
    EXPECT_EQ(raised_, (std::vector<KeyEvent>{KeyEvent::firstAbilityUse, KeyEvent::chat}));
}

}  // namespace
