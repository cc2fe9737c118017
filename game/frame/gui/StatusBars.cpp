/*
 * Draws an integer value as a row of images, by enabling them or by choosing their sprites. Both
 * bars refuse a value that does not fit before touching an image, so the picture and the stored
 * value change together.
 */
#include "game/frame/gui/StatusBars.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace DravEngine::GUI {
namespace {

// The count is widened to a signed type; compared as unsigned, a value of -1 would become huge and
// be refused.
bool Fits(std::int32_t value, std::size_t count) { return value <= static_cast<std::int64_t>(count); }

}  // namespace

void DiscreteStatusBar::SetValue(std::int32_t value) {
    if (!Fits(value, images.size())) return;
    for (const engine::Ref<engine::Image>& image : images) {
        if (image) image->SetEnabled(false);
    }
    for (std::int32_t i = 0; i < value; ++i) {
        if (const engine::Ref<engine::Image>& image = images[static_cast<std::size_t>(i)]) image->SetEnabled(true);
    }
    _currValue = value;
}

void DiscreteStatusBar::Start() {
    // Saved because filling the bar for the layout overwrites `_currValue`, including a value set
    // before Start.
    const std::int32_t remembered = _currValue;
    SetValue(static_cast<std::int32_t>(images.size()));
    // Every segment in its place once; the group then stays off, so the segments keep their places.
    if (auto* group = GetComponent<engine::HorizontalLayoutGroup>()) {
        group->SetLayout();
        group->SetEnabled(false);
    }
    SetValue(remembered);
}

void IntegralStatusBar::SetValue(std::int32_t value) {
    if (!Fits(value, images.size())) return;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        // With a value of 2 and five segments, indexes 0 and 1 are active and 2 to 4 inactive.
        images[i]->SetSprite(static_cast<std::int64_t>(i) < value ? activeSprite.get() : inactiveSprite.get());
    }
    _currValue = value;
}

}  // namespace DravEngine::GUI
