/*
 * Owns an SDL renderer and a cache of textures uploaded to it, and frames the drawing that others
 * do through renderer(). A frame runs from BeginFrame, which drops dead uploads and clears the
 * output, through draws that fetch their textures with Upload, to Present. The cache is keyed by
 * the texture's instance id, and its entries belong to the current SDL renderer, so they go before
 * that renderer does. Headless, the renderer in turn draws into surface_, which must outlive it.
 */
#include "engine/render/RenderDevice.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "engine/math/Color32.h"
#include "engine/object/ObjectLife.h"
#include "engine/render/Texture2D.h"

#include <fstream>
#include <vector>

namespace engine {

RenderDevice::RenderDevice(SurfacePtr surface, SdlRendererPtr renderer)
    : surface_(std::move(surface)), renderer_(std::move(renderer)) {
    // SDL's renderers start with blending off, so without this the alpha of filled shapes and
    // lines would be ignored. It is a renderer's own state, which is why Resize sets it again.
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
    // Textures go before their renderer.
    uploads_.clear();
}

std::unique_ptr<RenderDevice> RenderDevice::CreateSoftware(int width, int height) {
    SurfacePtr surface = MakeRgbaSurface(width, height);
    if (surface == nullptr) throw base::InvalidOperationException(SDL_GetError());
    SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (renderer == nullptr) throw base::InvalidOperationException(SDL_GetError());
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(surface), std::move(renderer)));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window& window, bool vsync, bool software) {
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SdlRendererPtr renderer(software ? nullptr : SDL_CreateRenderer(&window, -1, flags));
    // Reached both when software was asked for and when the accelerated renderer failed; vsync is
    // not requested on this path.
    if (renderer == nullptr) renderer.reset(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
    if (renderer == nullptr) throw base::InvalidOperationException(SDL_GetError());
    return std::unique_ptr<RenderDevice>(new RenderDevice(nullptr, std::move(renderer)));
}

int RenderDevice::width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return w;
}

int RenderDevice::height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return h;
}

void RenderDevice::Resize(int width, int height) {
    // On a window there is no surface of our own, and SDL's renderer follows the window's size
    // itself.
    if (surface_ == nullptr) return;
    // Each object is freed before the one it depends on: textures, then the renderer, then the
    // surface replaced below.
    uploads_.clear();
    renderer_.reset();
    surface_ = MakeRgbaSurface(width, height);
    if (surface_ == nullptr) throw base::InvalidOperationException(SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (renderer_ == nullptr) throw base::InvalidOperationException(SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

SDL_Texture* RenderDevice::Upload(const Texture2D& texture) {
    // Creates an empty entry for a texture not seen before; its null texture leads to the upload
    // below.
    Uploaded& entry = uploads_[texture.GetInstanceID()];
    if (entry.texture != nullptr && entry.revision == texture.revision()) return entry.texture.get();
    // A stale copy is freed here even if the new one fails; the null left behind makes the next
    // call try again.
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_.get(), &texture.surface()));
    if (entry.texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.life = texture.life();
    entry.revision = texture.revision();
    return entry.texture.get();
}

void RenderDevice::BeginFrame(Color background) {
    // The entry's life object tells whether the texture still exists without touching the texture
    // itself.
    std::erase_if(uploads_, [](const auto& item) { return item.second.life == nullptr || !item.second.life->alive(); });
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SetDrawColor(background);
    SDL_RenderClear(renderer_.get());
}

void RenderDevice::Present() { SDL_RenderPresent(renderer_.get()); }

SDL_FRect RenderDevice::ToSdl(Rect screen) const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    // SDL wants the top edge: on a 600-pixel-high output, a rectangle whose yMax is 30 starts at y
    // = 570.
    return {screen.x, static_cast<float>(h) - screen.yMax(), screen.width, screen.height};
}

void RenderDevice::SetDrawColor(Color color) {
    const Color32 c(color);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
}

SurfacePtr RenderDevice::ReadPixels() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SurfacePtr pixels = MakeRgbaSurface(w, h);
    if (pixels == nullptr) return nullptr;
    // The surface's pitch is passed because its rows may be longer than width times four bytes.
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) != 0) {
        return nullptr;
    }
    return pixels;
}

bool RenderDevice::SaveScreenshot(const std::filesystem::path& file) const {
    const SurfacePtr pixels = ReadPixels();
    const std::vector<std::uint8_t> png = pixels != nullptr ? EncodePng(*pixels) : std::vector<std::uint8_t>{};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // An empty png covers both a failed read and a failed encoding.
    if (png.empty() ||
        !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        Debug::LogError("Could not write the screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
