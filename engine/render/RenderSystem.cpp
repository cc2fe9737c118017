/*
 * Runs once per frame from the loop's render slot: sorts the listed renderers, draws them through
 * the current view, adds the debug lines and overlays, and presents. Renderers enter and leave the
 * list through Add and Remove as they are enabled and disabled, and each Sort rebuilds drawOrder_
 * from that list. Sorting goes on without a device, while drawing waits for one. Visibility
 * changes are collected during the drawing and reported only after it.
 */
#include "engine/render/RenderSystem.h"

#include "engine/camera/Camera.h"
#include "engine/log/Debug.h"
#include "engine/loop/FrameLoop.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectHooks.h"
#include "engine/object/Ref.h"
#include "engine/render/CameraView.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

#include <algorithm>
#include <utility>

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), fonts_(std::make_unique<FontLibrary>()) {
    slotToken_ = engine_.loop().slot(FrameSlot::Render).Add([this] { Render(); });
}

// The slot is removed first so that no frame can call into a half-destroyed system; then the
// device goes through SetDevice, so listeners can release what they made with it.
RenderSystem::~RenderSystem() {
    engine_.loop().slot(FrameSlot::Render).Remove(slotToken_);
    SetDevice(nullptr);
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    // The old device lives in this local until the function returns, so listeners run while both
    // devices exist. Replacing none by none tells nobody.
    const std::unique_ptr<RenderDevice> previous = std::exchange(device_, std::move(device));
    if (previous != nullptr || device_ != nullptr) deviceChanged_(device_.get());
}

void RenderSystem::SetSortingLayers(SortingLayers layers) {
    layers_ = std::move(layers);
    // Ranks are cached in the renderers so that sorting needs no lookup by name for them. Unlisted
    // renderers are not reached here; Add gives them their rank when they are enabled.
    for (Renderer* renderer : renderers_) renderer->sortingLayerValue_ = layers_.ValueOf(renderer->sortingLayerName_);
}

const std::shared_ptr<Material>& RenderSystem::DefaultMaterial(std::string_view shaderName) {
    // The map's transparent comparison finds a string_view without building a string. The returned
    // reference stays valid as later shaders are added, since map nodes do not move.
    auto it = defaultMaterials_.find(shaderName);
    if (it == defaultMaterials_.end()) {
        it = defaultMaterials_.emplace(std::string(shaderName), std::make_shared<Material>(std::string(shaderName)))
                 .first;
    }
    return it->second;
}

const RenderView& RenderSystem::view() const {
    if (view_ != nullptr) return *view_;
    Camera* camera = Camera::main();
    if (camera == nullptr) return defaultView_;
    // The wrapper is rebuilt only when the main camera is another one than last time; the cache is
    // mutable because view() is const.
    if (cameraOfView_ != camera || cameraView_ == nullptr) {
        cameraView_ = std::make_unique<CameraView>(*camera);
        cameraOfView_ = camera;
    }
    return *cameraView_;
}

void RenderSystem::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.1f, 1.0f); }

void RenderSystem::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    // At time 2.0 a duration of 0.5 gives 2.5; a duration of 0 or less gives the current time,
    // which DrawLines still draws once before dropping it.
    lines_.push_back({start, end, color, static_cast<float>(engine_.clock().time()) + std::max(duration, 0.0f)});
}

void RenderSystem::Add(Renderer& renderer) {
    if (renderer.listed_) return;
    renderer.listed_ = true;
    // A fresh number at each enabling, so a renderer that is disabled and enabled again moves in
    // front of those it ties with.
    renderer.enableSequence_ = nextSequence_++;
    renderer.sortingLayerValue_ = layers_.ValueOf(renderer.sortingLayerName_);
    renderers_.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    if (!renderer.listed_) return;
    std::erase(renderers_, &renderer);
    // The last sort's order is also readable from outside, and must not keep a pointer to a
    // renderer that may be about to be destroyed.
    std::erase(drawOrder_, &renderer);
    renderer.listed_ = false;
}

void RenderSystem::Sort() {
    // A renderer in a sorting group sorts first by its group's keys, and
    // stays with its group (the group's instance id), then by its own.
    struct Key {
        int layer;
        int order;
        float z;
        int group;
        int innerLayer;
        int innerOrder;
        std::uint64_t sequence;
        Renderer* renderer;
    };
    // Keys are gathered once per renderer, so the comparisons do no hierarchy or layer lookups.
    std::vector<Key> keys;
    keys.reserve(renderers_.size());
    for (Renderer* r : renderers_) {
        const float z = r->transform().position().z;
        const SortingGroup* group = r->gameObject().GetComponentInParent<SortingGroup>();
        // A disabled group counts as no group. In an active one the group's z replaces the
        // renderer's own: with group order 5, a child of order 100 is still drawn before an
        // ungrouped renderer of order 6 in the same layer.
        if (group != nullptr && group->isActiveAndEnabled()) {
            keys.push_back({layers_.ValueOf(group->sortingLayerName()), group->sortingOrder(),
                            group->transform().position().z, group->GetInstanceID(), r->sortingLayerValue_,
                            r->sortingOrder_, r->enableSequence_, r});
        } else {
            keys.push_back({r->sortingLayerValue_, r->sortingOrder_, z, 0, 0, 0, r->enableSequence_, r});
        }
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // The camera looks along +z: the farther one is drawn first.
        if (a.z != b.z) return a.z > b.z;
        if (a.group != b.group) return a.group < b.group;
        if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
        if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
        // Sequence numbers are unique among listed renderers, so no two keys tie and the unstable
        // std::sort gives the same order every frame.
        return a.sequence < b.sequence;
    });
    drawOrder_.clear();
    for (const Key& k : keys) drawOrder_.push_back(k.renderer);
}

void RenderSystem::Render() {
    if (renderers_.empty()) {
        drawOrder_.clear();
    } else {
        Sort();
    }
    if (device_ == nullptr) {
        // DrawLines is what expires lines, and it does not run without a device; they would pile
        // up here.
        lines_.clear();
        return;
    }
    const Vector2 screen(static_cast<float>(device_->width()), static_cast<float>(device_->height()));
    if (view_ == nullptr) {
        // Done before the first use of view() below, so that the camera maps points with the size
        // of this frame's output.
        if (Camera* camera = Camera::main()) camera->screen().SetResolution(device_->width(), device_->height());
    }
    device_->BeginFrame(view().background());
    SDL_Renderer& sdl = device_->renderer();
    if (renderScale_ < 1.0f) {
        const int w = std::max(1, static_cast<int>(screen.x * renderScale_));
        // An 800 by 600 screen at scale 0.5 gives 400 by 300; the minimum of 1 keeps a tiny output
        // from asking for an empty texture.
        const int h = std::max(1, static_cast<int>(screen.y * renderScale_));
        SdlTexturePtr target(SDL_CreateTexture(&sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
        if (target != nullptr && SDL_SetRenderTarget(&sdl, target.get()) == 0) {
            // BeginFrame cleared only the screen; a new target texture has undefined contents.
            device_->SetDrawColor(view().background());
            SDL_RenderClear(&sdl);
            DrawWorld({static_cast<float>(w), static_cast<float>(h)});
            // Back to the screen before the copy, since the overlays and Present need it as the
            // target too.
            SDL_SetRenderTarget(&sdl, nullptr);
            SDL_RenderCopy(&sdl, target.get(), nullptr, nullptr);
        } else {
            // Without a usable target texture the frame is drawn at full resolution instead of
            // being lost.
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
    // Refs rather than plain pointers, because one renderer's hook may destroy another that is
    // still waiting for its own.
    std::vector<Ref<Renderer>> turned;
    for (Renderer* renderer : drawOrder_) {
        const bool visible = renderer->Draw(context);
        if (visible != renderer->visible_) turned.emplace_back(renderer);
        renderer->visible_ = visible;
    }
    DrawLines(targetSize);
    // After the drawing: a hook may change or destroy what is drawn.
    for (const Ref<Renderer>& renderer : turned) {
        Renderer* r = renderer.get();
        if (r == nullptr) continue;
        if (r->visible_) {
            SendBecameVisible(r->gameObject());
        } else {
            SendBecameInvisible(r->gameObject());
        }
    }
}

void RenderSystem::DrawLines(Vector2 targetSize) {
    const float now = static_cast<float>(engine_.clock().time());
    SDL_Renderer& sdl = device_->renderer();
    // The y flip below puts a point at y = 0 on row 599 of a 600-pixel-high target.
    for (const Line& line : lines_) {
        const Vector2 a = view().WorldToScreen(line.start, targetSize);
        const Vector2 b = view().WorldToScreen(line.end, targetSize);
        device_->SetDrawColor(line.color);
        // A point on a pixel boundary lights the pixel above it, as sprite edges do.
        SDL_RenderDrawLineF(&sdl, a.x, targetSize.y - 1.0f - a.y, b.x, targetSize.y - 1.0f - b.y);
    }
    // Expiry is tested after drawing, so each line appears in at least one frame.
    std::erase_if(lines_, [now](const Line& line) { return line.until <= now; });
}

void RenderSystem::ReportMissing(std::string_view name) {
    // insert tells whether the name was new, which keeps a picture missing in every frame from
    // flooding the log.
    if (reported_.insert(std::string(name)).second) Debug::LogError("Picture not found: " + std::string(name));
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) const {
    return device_ != nullptr && device_->SaveScreenshot(file);
}

}  // namespace engine
