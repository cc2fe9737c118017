#pragma once
// The immediate-mode debug GUI (Dear ImGui) for the debug overlays:
// labels, buttons and text areas at pixel rectangles, lines and triangles.
// Rectangles and points are in screen pixels from the top-left, as the
// engine's immediate-mode GUI has them.
//
// A GUI frame runs from the first call in a frame to the next frame's early
// slot (frames without calls open none): calls made during a frame (in
// OnGUI, or anywhere on the main thread) are drawn over the next frame's
// picture, on the render system's device through ImGui's
// SDL renderer back end. Without a device the back end is null: the GUI
// lays out and answers (a button reports its click) but draws nothing; it
// draws from the frame after a device is attached to the render system.
// The pointer is the input system's touch 0, so scripted input works it too.
//
// The engine owns it (Engine::debugGui()); the static calls of DebugGui
// reach the running engine's and do nothing before its first frame.

#include "base/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

struct ImGuiContext;
struct SDL_Window;

namespace engine {

class Engine;
class InputSystem;
class RenderDevice;
class RenderSystem;

class DebugGui {
public:
    DebugGui(Engine& engine, RenderSystem& render, const InputSystem& input);
    ~DebugGui();
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    // The SDL window for ImGui's platform back end; none headless.
    void AttachWindow(SDL_Window* window);
    // Whether it draws (a device and the renderer back end), or is the null back end.
    bool drawing() const { return rendererReady_; }

    static void Label(Rect rect, const std::string& text);
    static void Label(Rect rect, const std::string& text, Color color);
    // The default font's metrics; before the first frame, a fixed estimate.
    static Vector2 TextSize(const std::string& text);
    static float LineHeight();
    // True in the frame the button was clicked.
    static bool Button(Rect rect, const std::string& text);
    // The text as edited.
    static std::string TextArea(Rect rect, const std::string& text);
    static void DrawLine(Vector2 from, Vector2 to, Color color, float thickness = 1.0f);
    static void DrawTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);

    // Ends the GUI frame that is open; calls from now on open the next (the early slot calls it).
    void NextFrame();

private:
    struct Frame;

    // The running engine's GUI with its frame open (opened by the first call
    // of a frame); none before the engine's first frame.
    static DebugGui* Open();

    void Begin();
    void Draw(RenderDevice& device);
    void BindDevice(RenderDevice* device);
    void ClearLast();

    Engine& engine_;
    RenderSystem& render_;
    const InputSystem& input_;
    ImGuiContext* context_ = nullptr;
    bool platformReady_ = false;
    bool rendererReady_ = false;
    bool open_ = false;
    // From the first frame on, calls open a GUI frame.
    bool armed_ = false;
    int nextId_ = 0;
    std::unique_ptr<Frame> last_;
    base::EventToken earlyToken_;
    base::EventToken overlayToken_;
    base::EventToken deviceToken_;
};

}  // namespace engine
