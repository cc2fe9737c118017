/*
 * Collapses the space kept for a banner by rewriting the offsets or size of the panels, and
 * computes banner sizes from the screen's density. Each frame runs Refresh, which writes to the
 * panels only while the space is still open and then makes the canvas group visible. The missing
 * panels and canvas group are tolerated: the step that needs them is skipped.
 */
#include "game/frame/ads/BannerSizeHelper.h"

#include "engine/application/Screen.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <limits>

namespace Vornak::Ads {

void BannerSizeHelper::Start() { SetAlpha(0); }

void BannerSizeHelper::SetAlpha(float alpha) {
    if (_CanvasGroup) _CanvasGroup->SetAlpha(alpha);
}

void BannerSizeHelper::Refresh() {
    HideBannerSpace();
    // Needed although UpdateBannerSpaceOffset also shows the group: with the space already
    // collapsed, HideBannerSpace returns early and the group would stay at the alpha 0 set by
    // Start.
    SetAlpha(1);
}

void BannerSizeHelper::HideBannerSpace() {
    engine::RectTransform* panel = PanelTransform.get();
    if (panel == nullptr) return;
    if (InBannerObject ? panel->sizeDelta().y <= 0 : panel->offsetMax().y == 0) return;
    UpdateBannerSpaceOffset(0);
    ScreenHeight = 0;
}

void BannerSizeHelper::UpdateBannerSpaceOffset(float height) {
    if (engine::RectTransform* panel = PanelTransform.get()) {
        if (InBannerObject) {
            panel->SetSizeDelta({panel->sizeDelta().x, height});
        } else {
            // The top edge moves down by the height, so 50 gives an offset of -50 and 0 gives the
            // full panel.
            panel->SetOffsetMax({panel->offsetMax().x, -height});
        }
    }
    if (engine::RectTransform* banner = BannerPanel.get()) banner->SetOffsetMin({banner->offsetMin().x, -height});
    SetAlpha(1);
}

std::int32_t BannerSizeHelper::AndroidBannerHeight() const {
    const float dpi = engine::Screen::dpi();
    const float scale = CanvasRectTransform ? CanvasRectTransform->localScale().y : 1.0f;
    if (dpi == 0 || scale == 0) return 0;
    const float heightDp = static_cast<float>(engine::Screen::height()) * 160 / dpi;
    // The density cancels out, leaving 88 / scale on screens up to 720 dp high and 78 / scale
    // above. At 320 dpi, 1280 pixels are 640 dp, so a scale of 0.5 gives 176.
    const float height = heightDp <= 720 ? dpi * 44 / 160 / scale / (dpi / 320) : dpi * 26 / 160 / scale / (dpi / 480);
    if (!std::isfinite(height) || std::fabs(height) > static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    return engine::Mathf::RoundToInt(height);
}

engine::Rect BannerSizeHelper::BannerRect(float) const {
    return engine::Rect(0, 0, 0, static_cast<float>(AndroidBannerHeight()));
}

// False only when a height is stored and the given one is not below it: with 1920 stored, 1920
// fails and 1080 passes. HideBannerSpace resets the store to 0, after which every height passes.
bool BannerSizeHelper::IsScreenHeightValid(float screenHeight) const {
    return !(ScreenHeight > 0 && ScreenHeight - screenHeight <= std::numeric_limits<float>::denorm_min());
}

float BannerSizeHelper::PixelToDp(float px) { return px * 160 / engine::Screen::dpi(); }

float BannerSizeHelper::DpToPixel(float dp) { return engine::Screen::dpi() * dp / 160; }

}  // namespace Vornak::Ads
