#pragma once
// Keeps the banner area of a panel collapsed: hidden until its first frame,
// then every frame the banner space (the panel's height when it sits in the
// banner object, else its top offset) is set back to 0. The conversions
// between pixels and density-independent points are offered besides.

#include "engine/math/Rect.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ambit/QuellixBehaviour.h"

#include <cstdint>

namespace Vornak::Ads {

class BannerSizeHelper : public Quellix::Ambit::QuellixBehaviour {
public:
    static constexpr engine::Rect BannerSize_Banner{0, 0, 320, 50};
    static constexpr engine::Rect BannerSize_LeaderBoard{0, 0, 728, 90};

    bool shouldShowBanner = true;
    bool InBannerObject = false;
    engine::Ref<engine::RectTransform> CanvasRectTransform;
    engine::Ref<engine::RectTransform> PanelTransform;
    engine::Ref<engine::RectTransform> BannerPanel;
    engine::Ref<engine::CanvasGroup> _CanvasGroup;
    float ScreenHeight = 0;
    static inline float BannerHeight = 0;

    void Refresh();
    void HideBannerSpace();
    void UpdateBannerSpaceOffset(float height);
    // The banner's height in canvas units, halves to even; 0 when the screen
    // density or the canvas scale is 0 (or gives no finite height).
    std::int32_t AndroidBannerHeight() const;
    engine::Rect BannerRect(float screenHeight) const;
    bool IsScreenHeightValid(float screenHeight) const;
    static float PixelToDp(float px);
    static float DpToPixel(float dp);
    static float PointsPerInch() { return 160; }

protected:
    void Start() override;
    void Update() override { Refresh(); }

private:
    void SetAlpha(float alpha);
};

}  // namespace Vornak::Ads
