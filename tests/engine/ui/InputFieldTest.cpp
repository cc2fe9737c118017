// Text fields: focus, typing, the character limit and password masking.

#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// The field sits on a frame and shows its text through a Text on a child of the same size. Both
// listeners are hooked up in the constructor, so changes_ and ended_ collect what the field
// reports during a test, in order.
class InputFieldTest : public testing::UiFixture {
protected:
    InputFieldTest() {
        Image& frame = ImageBox("field", {0, 0, 200, 40});
        field_ = &frame.gameObject().AddComponent<InputField>();
        shown_ = &ImageBox("shown", {0, 0, 200, 40}, &frame.transform()).gameObject().AddComponent<Text>();
        // ImageBox puts an Image on the child too; it is turned off so that the object shows only
        // its text.
        shown_->gameObject().GetComponent<Image>()->SetEnabled(false);
        field_->SetTextComponent(shown_);
        field_->onValueChanged().Add([this](const std::string& t) { changes_.push_back(t); });
        field_->onEndEdit().Add([this](const std::string& t) { ended_.push_back(t); });
    }

    InputField* field_ = nullptr;
    Text* shown_ = nullptr;
    std::vector<std::string> changes_;
    std::vector<std::string> ended_;
};

TEST_F(InputFieldTest, APressFocusesAndAPressElsewhereEndsTheEdit) {
    EXPECT_FALSE(field_->isFocused());
    field_->ProcessTyped("ignored while not focused");
    EXPECT_EQ(field_->text(), "");
    Tap({50, 20});
    EXPECT_TRUE(field_->isFocused());
    EXPECT_TRUE(ui_.keyboardVisible());
    field_->ProcessTyped("hi");
    Tap({300, 150});  // nothing there
    EXPECT_FALSE(field_->isFocused());
    EXPECT_FALSE(ui_.keyboardVisible());
    EXPECT_EQ(ended_, std::vector<std::string>{"hi"});
}

TEST_F(InputFieldTest, TypingRespectsTheLimitBackspaceAndReturn) {
    field_->SetCharacterLimit(4);
    field_->ActivateInputField();
    struct Step {
        const char* typed;
        const char* text;
    };
    // Each step starts from the text the one before left. A literal is split after a hex escape
    // where a hex digit follows, because the escape would swallow it: the d after é would be read
    // as part of the number.
    const Step steps[] = {
        {"ab", "ab"},
        {"c\xC3\xA9"
         "d",
         "abc\xC3\xA9"},  // é counts as one; the fifth character is dropped
        {"\b", "abc"},
        {"\b\b\b\b", ""},  // past empty: nothing breaks
        {"\xF0\x9F\x98\x80"
         "xyz",
         "\xF0\x9F\x98\x80"
         "xy"},  // an emoji is two UTF-16 units
        {"\t",
         "\xF0\x9F\x98\x80"
         "xy"},  // control characters are not typed
    };
    for (const Step& s : steps) {
        field_->ProcessTyped(s.typed);
        EXPECT_EQ(field_->text(), s.text) << s.typed;
    }
    field_->ProcessTyped("\n");
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(ended_.size(), 1u);
    // Text set from code is cut to the limit too.
    field_->SetText("abcdefgh");
    EXPECT_EQ(field_->text(), "abcd");
}

TEST_F(InputFieldTest, PasswordShowsOneAsteriskPerCharacterAndLiteralEscapesStay) {
    field_->SetText("p\xC3\xA4ss");
    field_->SetContentType(InputField::ContentType::Password);
    // The text is five bytes but four characters, so counting bytes would show one asterisk too
    // many. Changing the type alone refreshes the shown text.
    EXPECT_EQ(shown_->text(), "****");
    field_->SetContentType(InputField::ContentType::Standard);
    field_->SetText("a\\nb");
    EXPECT_EQ(shown_->text(), "a\\nb");
    EXPECT_EQ(changes_.back(), "a\\nb");
}

TEST_F(InputFieldTest, TakesTheFramesTypedTextInItsUpdate) {
    auto script = std::make_unique<ScriptedInputSource>();
    script->Add(InputEvent::Typed("ok"));
    h_.engine().input().SetSource(std::move(script));
    // Focus has to come before the step, as text that arrives while the field is not focused is
    // dropped.
    field_->ActivateInputField();
    h_.Step();  // the early slot reads the input, the field's Update takes it
    EXPECT_EQ(field_->text(), "ok");
    field_->SetInteractable(false);
    // Focus is given up first, so that the check at the end can only be about the second
    // activation, which a field that is not interactable refuses.
    field_->DeactivateInputField();
    field_->ActivateInputField();
    EXPECT_FALSE(field_->isFocused());
}

}  // namespace
}  // namespace engine
