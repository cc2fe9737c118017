#pragma once
// The SDL renderer that frames are drawn with, on a window or, headless, on
// a surface in memory (SDL's software renderer, which needs no video
// driver). Keeps the uploaded copy of each texture and uploads it again
// when the texture changes; copies of destroyed textures go at the next
// frame. Screen rectangles are in pixels with the origin at the bottom-left.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/SdlHandles.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

namespace engine {

class ObjectLife;
class Texture2D;

class RenderDevice {
public:
    // Headless: draws into RGBA pixels of the given size.
    static std::unique_ptr<RenderDevice> CreateSoftware(int width, int height);
    // On a window's own renderer: SDL's software one, or an accelerated one
    // falling back to software when none is available.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window& window, bool vsync, bool software = false);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer& renderer() const { return *renderer_; }
    int width() const;
    int height() const;
    // Headless only: a new size (the pixels are cleared).
    void Resize(int width, int height);

    // The uploaded copy of `texture`; nullptr when SDL cannot make it.
    SDL_Texture* Upload(const Texture2D& texture);
    void BeginFrame(Color background);
    void Present();

    // SDL's y runs down; ours up.
    SDL_FRect ToSdl(Rect screen) const;
    void SetDrawColor(Color color);

    // The pixels of the current target as RGBA.
    SurfacePtr ReadPixels() const;
    // The pixels as a PNG file; false (logged) when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;

private:
    struct Uploaded {
        std::shared_ptr<const ObjectLife> life;
        std::uint64_t revision = 0;
        SdlTexturePtr texture;
    };

    RenderDevice(SurfacePtr surface, SdlRendererPtr renderer);

    SurfacePtr surface_;  // headless target; none on a window
    SdlRendererPtr renderer_;
    std::unordered_map<int, Uploaded> uploads_;
};

}  // namespace engine
