/*
 * Keeps a text field's content, focus and display in step. Each change of the text goes through
 * Set, which cuts it to the limit, stores it, refreshes the display and then notifies. Focus and
 * selection drive each other: being selected activates the field, and activating it selects it.
 * Typed input counts only while focused, and DeactivateInputField ends the edit and reports the
 * final text.
 */
#include "engine/ui/InputField.h"

#include "base/Utf.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Characters as the engine's strings count them (UTF-16 units), so that
// the limits set for the phone build hold the same here.
std::size_t Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

// Cuts between whole characters: with limit 3, "ab" followed by a character of two units stays
// "ab". A limit of zero or less leaves the text as it is.
std::string CutTo(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    std::string out;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = base::DecodeUtf8(text, i);
        if (units + Units(c) > static_cast<std::size_t>(limit)) break;
        units += Units(c);
        base::AppendUtf8(out, c);
    }
    return out;
}

std::size_t CountUnits(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) units += Units(base::DecodeUtf8(text, i));
    return units;
}

void RemoveLast(std::string& text) {
    // Back over continuation bytes to the start of the last character.
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    // `end` is now just past the lead byte, so one more byte goes; an empty text stays empty.
    text.resize(end > 0 ? end - 1 : 0);
}

}  // namespace

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
    std::string cut = CutTo(text, characterLimit_);
    // Compares after the cut, so an overlong text that cuts down to the stored one notifies
    // nobody.
    if (cut == text_) {
        Refresh();
        return;
    }
    text_ = std::move(cut);
    Refresh();
    if (notify) onValueChanged_(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // A lower limit trims the text and notifies; a higher one does not bring back what was cut.
    Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Refresh();
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Refresh();
}

void InputField::Refresh() {
    if (Text* shown = textComponent_.get()) {
        // The asterisks follow the unit count, so a character of two units shows two.
        shown->SetText(contentType_ == ContentType::Password ? std::string(CountUnits(text_), asteriskChar) : text_);
    }
    if (Graphic* placeholder = placeholder_.get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    focused_ = true;
    ui_->SetKeyboardVisible(true);
    // Selecting leads back here through OnSelect, so the selection is asked for only while another
    // object, or none, holds it.
    if (EventSystem* events = ui_->currentEventSystem();
        events != nullptr && events->currentSelectedGameObject() != &gameObject()) {
        events->SetSelectedGameObject(&gameObject());
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a repeated call, even from a listener, returns at once
    // and the edit ends once per focus.
    focused_ = false;
    ui_->SetKeyboardVisible(false);
    onEndEdit_(text_);
}

void InputField::BindServices(Engine& engine) {
    ui_ = &engine.ui();
    input_ = &engine.input();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!focused_) return;
    if (!input_->inputString().empty()) ProcessTyped(input_->inputString());
}

void InputField::ProcessTyped(const std::string& typed) {
    if (!focused_) return;
    // Edits a copy and commits once, so listeners hear one change per string: "ab" and a backspace
    // typed into an empty field report just "a".
    std::string text = text_;
    for (std::size_t i = 0; i < typed.size();) {
        const char32_t c = base::DecodeUtf8(typed, i);
        if (c == U'\b') {
            RemoveLast(text);
        } else if (c == U'\n' || c == U'\r') {
            // Stored first, so that the end of the edit reports the finished text. Anything typed
            // after the return is dropped.
            Set(std::move(text), true);
            if (EventSystem* events = ui_->currentEventSystem();
                events != nullptr && events->currentSelectedGameObject() == &gameObject()) {
                events->SetSelectedGameObject(nullptr);  // deactivates through the deselect
            }
            // Ends the edit when there is no event system or another object is selected; after a
            // deselect that already did so, it does nothing.
            DeactivateInputField();
            return;
        } else if (c >= 0x20 &&
                   (characterLimit_ == 0 || CountUnits(text) + Units(c) <= static_cast<std::size_t>(characterLimit_))) {
            // Control characters and those over the limit are skipped, but later ones are still
            // tried: a single unit may fit where a pair did not.
            base::AppendUtf8(text, c);
        }
    }
    Set(std::move(text), true);
}

}  // namespace engine
