#include "engine/render/RenderSystem.h"

#include "base/Exceptions.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::atomic<RenderSystem*> current{nullptr};

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderDevice> device, SortingLayers layers)
    : engine_(engine), device_(std::move(device)), layers_(std::move(layers)), fonts_(std::make_unique<FontLibrary>()) {
    RenderSystem* expected = nullptr;
    if (!current.compare_exchange_strong(expected, this)) {
        throw base::InvalidOperationException("Another render system is running");
    }
    slotToken_ = engine_.loop().slot(FrameSlot::Render).Add([this] { Render(); });
}

RenderSystem::~RenderSystem() {
    engine_.loop().slot(FrameSlot::Render).Remove(slotToken_);
    for (Renderer* renderer : renderers_) renderer->system_ = nullptr;
    for (SpriteMask* mask : masks_) mask->system_ = nullptr;
    current.store(nullptr);
}

RenderSystem* RenderSystem::TryCurrent() noexcept { return current.load(); }

void RenderSystem::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.1f, 1.0f); }

void RenderSystem::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    lines_.push_back({start, end, color, static_cast<float>(engine_.clock().time()) + std::max(duration, 0.0f)});
}

void RenderSystem::Add(Renderer& renderer) {
    if (renderer.system_ == this) return;
    renderer.system_ = this;
    renderer.enableSequence_ = nextSequence_++;
    renderer.sortingLayerValue_ = layers_.ValueOf(renderer.sortingLayerName_);
    renderers_.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    std::erase(renderers_, &renderer);
    std::erase(drawOrder_, &renderer);
    renderer.system_ = nullptr;
}

void RenderSystem::Sort() {
    drawOrder_ = renderers_;
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayerValue_ != b->sortingLayerValue_) return a->sortingLayerValue_ < b->sortingLayerValue_;
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        // The camera looks along +z: the farther one is drawn first.
        const float za = a->transform().position().z;
        const float zb = b->transform().position().z;
        if (za != zb) return za > zb;
        return a->enableSequence_ < b->enableSequence_;
    });
}

void RenderSystem::Render() {
    Sort();
    if (device_ == nullptr) {
        lines_.clear();
        return;
    }
    const Vector2 screen(static_cast<float>(device_->width()), static_cast<float>(device_->height()));
    device_->BeginFrame(view().background());
    SDL_Renderer& sdl = device_->renderer();
    if (renderScale_ < 1.0f) {
        const int w = std::max(1, static_cast<int>(screen.x * renderScale_));
        const int h = std::max(1, static_cast<int>(screen.y * renderScale_));
        SdlTexturePtr target(SDL_CreateTexture(&sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
        if (target != nullptr && SDL_SetRenderTarget(&sdl, target.get()) == 0) {
            device_->SetDrawColor(view().background());
            SDL_RenderClear(&sdl);
            DrawWorld({static_cast<float>(w), static_cast<float>(h)});
            SDL_SetRenderTarget(&sdl, nullptr);
            SDL_RenderCopy(&sdl, target.get(), nullptr, nullptr);
        } else {
            DrawWorld(screen);
        }
    } else {
        DrawWorld(screen);
    }
    overlays_(*device_);
    device_->Present();
}

void RenderSystem::DrawWorld(Vector2 targetSize) {
    const RenderContext context{*device_, view(), targetSize, masks_};
    for (Renderer* renderer : drawOrder_) renderer->visible_ = renderer->Draw(context);
    DrawLines(targetSize);
}

void RenderSystem::DrawLines(Vector2 targetSize) {
    const float now = static_cast<float>(engine_.clock().time());
    SDL_Renderer& sdl = device_->renderer();
    for (const Line& line : lines_) {
        const Vector2 a = view().WorldToScreen(line.start, targetSize);
        const Vector2 b = view().WorldToScreen(line.end, targetSize);
        device_->SetDrawColor(line.color);
        SDL_RenderDrawLineF(&sdl, a.x, targetSize.y - a.y, b.x, targetSize.y - b.y);
    }
    std::erase_if(lines_, [now](const Line& line) { return line.until <= now; });
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) const {
    return device_ != nullptr && device_->SaveScreenshot(file);
}

}  // namespace engine
