#pragma once
// The placeholder ad on the engine's retained UI: a screen-space canvas
// sorted above every other one, a dark panel over the whole screen, a line
// naming the kind and the ad unit, a countdown and, when the ad can be
// skipped, a skip button. Its objects exist only while an ad shows.

#include "engine/object/Ref.h"
#include "platform/ads/AdOverlay.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class UiAdOverlay final : public AdOverlay {
public:
    // Above the game's canvases.
    static constexpr int kSortingOrder = 32767;

    ~UiAdOverlay() override;

    void Show(const std::string& format, const std::string& adUnitId, std::function<void()> skip) override;
    void Hide() override;
    void SetSecondsLeft(double seconds) override;

    // The widgets on show (null while no ad shows).
    engine::GameObject* root() const;
    engine::Text* title() const;
    engine::Text* countdown() const;
    engine::Button* skipButton() const;

private:
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Button> skip_;
};

}  // namespace platform
