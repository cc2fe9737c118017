#pragma once
// Shows a text drawn from a list, never the one already shown (while
// another exists); the list comes from a text-list asset when one is set.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "game/frame/gui/GUITextsConfigBase.h"

namespace DravEngine::GUI {

class GUITextRandomizer : public engine::Component {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<GUITextsConfigBase> _textsConfig;
    bool _randomizeOnEnabled = false;

    void SetTexts(std::vector<std::string> texts) { _texts = std::move(texts); }
    void Randomize();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<std::string> _texts;
};

}  // namespace DravEngine::GUI
