/*
 * Picks a random text from a list and puts it on a text component, on request or each time the
 * component is enabled.
 */
#include "game/frame/gui/GUITextRandomizer.h"

#include <algorithm>

#include "engine/random/Random.h"

namespace DravEngine::GUI {

void GUITextRandomizer::Awake() {
    // The asset's list is copied and replaces one given through SetTexts before this point; a
    // later SetTexts replaces the copy in turn.
    if (const GUITextsConfigBase* config = _textsConfig.get()) _texts = config->Data();
}

void GUITextRandomizer::OnEnable() {
    if (_randomizeOnEnabled) Randomize();
}

void GUITextRandomizer::Randomize() {
    if (_texts.empty()) return;
    if (_texts.size() == 1) {
        _text->SetText(_texts.front());
        return;
    }
    const std::string& shown = _text->text();
    // Drawing until a different text comes would never end when all are the shown one.
    if (std::all_of(_texts.begin(), _texts.end(), [&shown](const std::string& t) { return t == shown; })) return;
    const int count = static_cast<int>(_texts.size());
    std::size_t index = 0;
    do {
        // Indexes run from 0 to count - 1. With "a", "a", "b" and "a" shown, draws repeat until
        // index 2 comes up.
        index = static_cast<std::size_t>(engine::Random::Range(0, count));
    } while (_texts[index] == shown);
    _text->SetText(_texts[index]);
}

}  // namespace DravEngine::GUI
