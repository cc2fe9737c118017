#pragma once
// Draws the frame in the frame loop's render slot: the world's renderers
// sorted (see SortingLayers), the debug lines, then the overlays (the UI
// canvases, the debug GUI), and presents it.
//
// The engine owns it (Engine::render()), from construction without a device:
// nothing is drawn, as with a null back end, but renderers still register
// and sort. The window, the page or a test attaches a device (SetDevice)
// whenever it is ready; renderers bound to the engine's system are drawn
// from then on, also those enabled before.
//
// Default materials: each render system keeps the one material per shader
// that the renderers of a kind share until they are given their own, so a
// change to it stays within this engine.
//
// Render scale: the world is drawn at that fraction of the screen's
// resolution and stretched to the screen; overlays are drawn at full size.

#include "base/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderView.h"
#include "engine/render/SortingLayers.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class RenderDevice;
class Renderer;
class SpriteMask;
class FontLibrary;
class Material;

class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderDevice* device() const { return device_.get(); }
    // The device frames are drawn on from the next frame; none: nothing is
    // drawn. The one it replaces goes after deviceChanged was told.
    void SetDevice(std::unique_ptr<RenderDevice> device);
    // Told the new device (or none) while the old one still exists.
    base::Event<RenderDevice*>& deviceChanged() { return deviceChanged_; }

    const SortingLayers& sortingLayers() const { return layers_; }
    // The registered renderers take their layers' ranks in the new order.
    void SetSortingLayers(SortingLayers layers);
    FontLibrary& fonts() { return *fonts_; }

    // The material the renderers of a kind draw with while none is set, one per shader.
    const std::shared_ptr<Material>& DefaultMaterial(std::string_view shaderName);

    // The view the world is drawn through: the one set, else the main
    // camera (Camera::main(), which is then given the device's size), else
    // the system's own orthographic view (defaultView()).
    void SetView(const RenderView* view) { view_ = view; }
    const RenderView& view() const;
    OrthographicView& defaultView() { return defaultView_; }

    float renderScale() const { return renderScale_; }
    // Clamped to 0.1..1.
    void SetRenderScale(float scale);

    // A line in world space drawn for `duration` seconds of game time (one frame when 0).
    void DrawLine(Vector3 start, Vector3 end, Color color, float duration = 0.0f);

    // Called after the world is drawn, on the full-size target.
    base::Event<RenderDevice&>& overlays() { return overlays_; }

    // Draws one frame now (the render slot calls it each frame).
    void Render();
    // The renderers in the order of the last sort (back to front).
    const std::vector<Renderer*>& drawOrder() const { return drawOrder_; }
    // Sorts the renderers as Render does.
    void Sort();

    // A missing picture, reported once per name.
    void ReportMissing(std::string_view name);

    // Writes the last drawn frame; false without a device or when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;

private:
    friend class Renderer;
    friend class SpriteMask;

    struct Line {
        Vector3 start;
        Vector3 end;
        Color color;
        float until;
    };

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void DrawWorld(Vector2 targetSize);
    void DrawLines(Vector2 targetSize);

    Engine& engine_;
    std::unique_ptr<RenderDevice> device_;
    base::Event<RenderDevice*> deviceChanged_;
    SortingLayers layers_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> defaultMaterials_;
    std::unique_ptr<FontLibrary> fonts_;
    OrthographicView defaultView_;
    const RenderView* view_ = nullptr;
    mutable std::unique_ptr<RenderView> cameraView_;
    mutable const void* cameraOfView_ = nullptr;
    float renderScale_ = 1.0f;
    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> drawOrder_;
    std::vector<SpriteMask*> masks_;
    std::vector<Line> lines_;
    std::uint64_t nextSequence_ = 1;
    base::Event<RenderDevice&> overlays_;
    base::EventToken slotToken_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
