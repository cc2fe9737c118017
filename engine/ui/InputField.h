#pragma once
// A one-line text field. A press on it gives it the focus (and shows the
// on-screen keyboard's stand-in); while focused it takes the frame's typed
// text: characters up to the character limit (0: none), backspace removes
// the last character, return ends the edit. Password content shows one
// asterisk per character. The text component shows the text, the
// placeholder shows while it is empty.

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Graphic;
class InputSystem;
class Text;
class UiSystem;

class InputField : public Selectable, public IDeselectHandler, public IPointerClickHandler {
public:
    enum class ContentType : std::uint8_t { Standard = 0, Password = 7 };

    const std::string& text() const { return text_; }
    // Cut to the character limit; notifies when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    char asteriskChar = '*';

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Hands the typed text to the field (Update does it with the frame's input).
    void ProcessTyped(const std::string& typed);

    base::Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    base::Event<const std::string&>& onEndEdit() { return onEndEdit_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData&) override {}

protected:
    void BindServices(Engine& engine) override;
    void Update() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void Refresh();

    UiSystem* ui_ = nullptr;
    const InputSystem* input_ = nullptr;
    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    base::Event<const std::string&> onValueChanged_;
    base::Event<const std::string&> onEndEdit_;
};

}  // namespace engine
