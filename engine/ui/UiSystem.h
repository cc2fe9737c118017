#pragma once
// The UI's side of the frame: lays out the canvases, answers which
// graphic is top-most under a screen point, and draws the canvases over
// the world (as an overlay of the render system).
//
// The screen size is the render device's; without a device it is the
// size set here (1280 x 720 by default), so headless trees lay out too.
//
// The engine owns it (Engine::ui()); canvases and event systems bound to
// the engine register with it.

#include "base/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawOrder.h"

#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class Engine;
class Graphic;
class GameObject;
class RenderDevice;
class RenderSystem;

class UiSystem {
public:
    UiSystem(Engine& engine, RenderSystem& render);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Vector2 screenSize() const;
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    // Scalers, the layout groups that need it, and rectangles of every root canvas.
    void Layout();
    // The graphics of the active canvases, back to front.
    std::vector<Graphic*> DrawOrder() const;
    // The top-most graphic under the point that takes pointers; none over nothing.
    Graphic* Raycast(Vector2 screenPoint) const;
    void Draw(RenderDevice& device);
    // The kept draw order is rebuilt at its next use (a graphic, canvas, mask
    // or layout group came or went, or a canvas's sorting changed).
    void MarkOrderDirty() { order_.MarkDirty(); }

    // The on-screen keyboard's stand-in: shown while a text field has the focus.
    bool keyboardVisible() const { return keyboardVisible_; }
    void SetKeyboardVisible(bool visible) { keyboardVisible_ = visible; }

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // The last enabled event system; none without one.
    EventSystem* currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.back(); }

private:
    friend class Canvas;
    friend class EventSystem;

    // The kept order, rebuilt first when marked.
    UiDrawOrder& order() const;

    Engine& engine_;
    RenderSystem& render_;
    Vector2 screenSize_{1280.0f, 720.0f};
    std::vector<Canvas*> canvases_;
    // A cache: hit tests and the layout read it, and rebuild it when marked.
    mutable UiDrawOrder order_;
    // The enabled event systems; the last is current.
    std::vector<EventSystem*> eventSystems_;
    bool keyboardVisible_ = false;
    base::EventToken overlayToken_;
    base::EventToken reparentedToken_;
    base::EventToken childrenToken_;
    base::EventToken activityToken_;
};

}  // namespace engine
