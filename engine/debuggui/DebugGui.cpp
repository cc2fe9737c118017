/*
 * Draws immediate-mode labels, buttons and shapes over the picture with ImGui. The first drawing
 * call after NextFrame opens an ImGui frame through Open and Begin, and later calls add to it. The
 * next NextFrame, in the early slot, closes that frame and copies its draw lists into last_, which
 * Draw hands to the renderer as an overlay. What is seen is therefore the last finished frame,
 * never the one being built.
 */
#include "engine/debuggui/DebugGui.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

ImU32 ToImGui(Color color) {
    const Color32 c(color);
    return IM_COL32(c.r, c.g, c.b, c.a);
}

struct DrawListDeleter {
    // CloneOutput allocates with ImGui's allocator, so the list must be freed by it too.
    void operator()(ImDrawList* list) const { IM_DELETE(list); }
};

// Grows the string ImGui edits in place.
int ResizeString(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        // Resizing may move the text, so ImGui is given the new address to go on writing to.
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

// No title bar, border or movement: the window is just a surface whose positions match the
// screen's.
constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoMove;

}  // namespace

// A finished GUI frame's drawing, kept until it is drawn over the next picture.
struct DebugGui::Frame {
    // Owns the cloned lists; pointers holds their addresses in the plain array that data.CmdLists
    // points to, so the three are filled and cleared together.
    std::vector<std::unique_ptr<ImDrawList, DrawListDeleter>> lists;
    std::vector<ImDrawList*> pointers;
    ImDrawData data;
    bool shown = false;
};

void DebugGui::ClearLast() {
    last_->lists.clear();
    last_->pointers.clear();
    last_->data = ImDrawData();
    last_->shown = false;
}

DebugGui::DebugGui(Engine& engine, RenderSystem& render, const InputSystem& input)
    : engine_(engine), render_(render), input_(input), last_(std::make_unique<Frame>()) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Takes the device there is now; later ones arrive through deviceChanged.
    BindDevice(render_.device());
    earlyToken_ = engine_.loop().slot(FrameSlot::Early).Add([this] { NextFrame(); });
    overlayToken_ = render_.overlays().Add([this](RenderDevice& d) { Draw(d); });
    deviceToken_ = render_.deviceChanged().Add([this](RenderDevice* device) { BindDevice(device); });
}

DebugGui::~DebugGui() {
    // The callbacks capture this object, so they go before anything they use.
    engine_.loop().slot(FrameSlot::Early).Remove(earlyToken_);
    render_.overlays().Remove(overlayToken_);
    render_.deviceChanged().Remove(deviceToken_);
    ImGui::SetCurrentContext(context_);
    // A frame still being built is ended without being rendered.
    if (open_) {
        ImGui::End();
        ImGui::EndFrame();
    }
    // The cloned lists refer to data shared with the context, and the back ends keep their state
    // in it, so all of them go before it does.
    last_.reset();
    if (rendererReady_) ImGui_ImplSDLRenderer_Shutdown();
    if (platformReady_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

// Replaces the window bound before; null only detaches it, and Begin then skips the platform step.
void DebugGui::AttachWindow(SDL_Window* window) {
    ImGui::SetCurrentContext(context_);
    if (platformReady_) ImGui_ImplSDL2_Shutdown();
    platformReady_ = window != nullptr && ImGui_ImplSDL2_InitForSDLRenderer(window);
}

void DebugGui::BindDevice(RenderDevice* device) {
    ImGui::SetCurrentContext(context_);
    // What was drawn for the old device names its textures.
    ClearLast();
    if (rendererReady_) ImGui_ImplSDLRenderer_Shutdown();
    rendererReady_ = device != nullptr && ImGui_ImplSDLRenderer_Init(&device->renderer());
    if (!rendererReady_) {
        // The null back end still needs the font atlas to lay text out.
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
}

// Every drawing call passes through here. It gives null until the first NextFrame has set armed_,
// and callers then draw nothing.
DebugGui* DebugGui::Open() {
    DebugGui& gui = Engine::Current().debugGui();
    if (!gui.open_ && gui.armed_) gui.Begin();
    return gui.open_ ? &gui : nullptr;
}

void DebugGui::NextFrame() {
    // A frame opens only when something draws (see Open): an idle GUI costs nothing.
    armed_ = true;
    if (!open_) {
        // Nothing was drawn since the last call, so the old picture is dropped instead of staying
        // on screen.
        if (last_->shown) ClearLast();
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGui::End();
    ImGui::Render();
    // The one kept frame: its lists' room is reused from frame to frame.
    ClearLast();
    Frame& frame = *last_;
    const ImDrawData* drawn = ImGui::GetDrawData();
    for (int i = 0; drawn != nullptr && i < drawn->CmdListsCount; ++i) {
        // ImGui reuses its own lists in the next frame, while Draw may still need these, so the
        // output is copied.
        frame.lists.emplace_back(drawn->CmdLists[i]->CloneOutput());
        frame.pointers.push_back(frame.lists.back().get());
    }
    // Copies sizes and counts first, then points the list fields at the clones; the other way
    // round would bring ImGui's own lists back.
    if (drawn != nullptr) frame.data = *drawn;
    frame.data.CmdLists = frame.pointers.data();
    frame.data.CmdListsCount = static_cast<int>(frame.pointers.size());
    frame.shown = true;
    open_ = false;
}

void DebugGui::Begin() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const RenderDevice* device = render_.device();
    const Vector2 screen =
        device != nullptr ? Vector2(float(device->width()), float(device->height())) : Vector2(1280, 720);
    // The back ends prepare their part before ImGui::NewFrame, as ImGui expects.
    if (rendererReady_) ImGui_ImplSDLRenderer_NewFrame();
    if (platformReady_) ImGui_ImplSDL2_NewFrame();
    // Set after the platform step, which fills in the window's own size and time; the device's
    // size is the one drawn to.
    io.DisplaySize = ImVec2(screen.x, screen.y);
    // ImGui needs a step above zero, which a frame with no time passed would not give.
    io.DeltaTime = std::max(engine_.clock().unscaledDeltaTime(), 1.0f / 1000.0f);
    // The pointer is touch 0 (the mouse), from the top-left.
    bool down = false;
    for (const Touch& t : input_.touches()) {
        if (t.fingerId != 0) continue;
        // Touches count y from the bottom and ImGui from the top: y 700 on a screen 720 high
        // becomes 20.
        io.MousePos = ImVec2(t.position.x, screen.y - t.position.y);
        down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    // Without touch 0 the button is up and the pointer stays where it was.
    io.MouseDown[0] = down;
    if (!input_.inputString().empty()) io.AddInputCharactersUTF8(input_.inputString().c_str());
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##debug-overlay", nullptr, kOverlayFlags);
    open_ = true;
    // Widgets are numbered in call order from 0 in each frame.
    nextId_ = 0;
}

void DebugGui::Draw(RenderDevice&) {
    // Keeps drawing the same finished frame until NextFrame replaces or clears it.
    if (!rendererReady_ || !last_->shown) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_RenderDrawData(&last_->data);
}

void DebugGui::Label(Rect rect, const std::string& text, Color color) {
    // Opens the frame before the colour is pushed, so the push lands inside it; the Label below
    // then finds it open.
    if (Open() == nullptr) return;
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    Label(rect, text);
    ImGui::PopStyleColor();
}

Vector2 DebugGui::TextSize(const std::string& text) {
    // With no frame there is no font to measure, so a fixed cell of 7 by 13 stands in: three bytes
    // give 21 by 13.
    if (Open() == nullptr) return {7.0f * static_cast<float>(text.size()), 13.0f};
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    return {size.x, size.y};
}

float DebugGui::LineHeight() {
    if (Open() == nullptr) return 13.0f;
    return ImGui::GetTextLineHeight();
}

void DebugGui::Label(Rect rect, const std::string& text) {
    DebugGui* gui = Open();
    if (gui == nullptr) return;
    ImGui::PushID(gui->nextId_++);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    // Cuts off text that runs past the rectangle, within the window's own clipping.
    ImGui::PushClipRect(ImVec2(rect.x, rect.y), ImVec2(rect.xMax(), rect.yMax()), true);
    ImGui::PushTextWrapPos(rect.xMax());
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
    ImGui::PopID();
}

bool DebugGui::Button(Rect rect, const std::string& text) {
    DebugGui* gui = Open();
    if (gui == nullptr) return false;
    // ImGui recognises a button from frame to frame by this number, and a click spans several
    // frames. Adding or leaving out a widget before it shifts the number and can lose the press.
    ImGui::PushID(gui->nextId_++);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    const bool clicked = ImGui::Button(text.c_str(), ImVec2(rect.width, rect.height));
    ImGui::PopID();
    return clicked;
}

std::string DebugGui::TextArea(Rect rect, const std::string& text) {
    DebugGui* gui = Open();
    if (gui == nullptr) return text;
    // Edits a copy and returns it; the caller keeps the result and passes it in again next frame.
    std::string edited = text;
    ImGui::PushID(gui->nextId_++);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    // The size includes the closing null, for which a string has room beyond its capacity.
    // ResizeString sets the length and makes room for longer text.
    ImGui::InputTextMultiline("##area", edited.data(), edited.capacity() + 1, ImVec2(rect.width, rect.height),
                              ImGuiInputTextFlags_CallbackResize, &ResizeString, &edited);
    ImGui::PopID();
    return edited;
}

void DebugGui::DrawLine(Vector2 from, Vector2 to, Color color, float thickness) {
    if (Open() == nullptr) return;
    // The foreground list lies over the window and takes screen positions directly, so lines cover
    // labels and buttons whatever the call order.
    ImGui::GetForegroundDrawList()->AddLine(ImVec2(from.x, from.y), ImVec2(to.x, to.y), ToImGui(color), thickness);
}

void DebugGui::DrawTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    if (Open() == nullptr) return;
    // Filled, and on the same foreground list, so triangles and lines cover each other in call
    // order.
    ImGui::GetForegroundDrawList()->AddTriangleFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ImVec2(c.x, c.y),
                                                      ToImGui(color));
}

}  // namespace engine
