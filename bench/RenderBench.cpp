// One frame of 2,000 sprites on 6 sorting layers drawn by SDL's software
// renderer at 1280 x 720 (sorting, transforms, drawing and the clear), next
// to the reference: the same 2,000 copies issued straight to SDL in a
// prepared order. The time is per frame.

#include "engine/loop/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

// Compares a frame drawn by the render system with the same pictures copied by plain SDL calls.
// Both benchmarks take their textures from Pictures and their positions from PlaceOf, and turn
// sprite i by i % 4 quarter turns. Scene and textures are set up before the timed loops, which
// redraw an unchanged picture. The reference draws in index order and does no sorting.
constexpr int kSprites = 2000;
constexpr int kLayers = 6;

std::vector<std::string> LayerNames() { return {"L0", "L1", "L2", "L3", "L4", "L5"}; }

struct Pictures {
    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
    Pictures() {
        for (int i = 0; i < kLayers; ++i) {
            auto texture = std::make_unique<Texture2D>(32, 32);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    texture->SetPixel(x, y,
                                      Color32(std::uint8_t(40 * i), std::uint8_t(8 * x), std::uint8_t(8 * y), 255));
                }
            }
            // The sprite is made before the move below leaves texture null. Moving the unique_ptr
            // does not move the Texture2D itself, so its address stays the same.
            sprites.push_back(Sprite::Create(*texture, Rect(0, 0, 32, 32)));
            textures.push_back(std::move(texture));
        }
    }
};

// Spread over the 1280 x 720 view (orthographic size 3.6: 100 pixels per unit).
Vector3 PlaceOf(int i) {
    // Sprite 100 gives 1140 - 640 and 260 - 360, so it lands at (5.0, -1.0). The pair of
    // remainders repeats only after 11,520 sprites, so no two of the 2,000 share a place.
    return {static_cast<float>((i * 37) % 1280 - 640) / 100.0f, static_cast<float>((i * 53) % 720 - 360) / 100.0f,
            0.0f};
}

void BM_SpritesThroughTheRenderSystem(benchmark::State& state) {
    auto clock = std::make_unique<ManualClockSource>();
    Engine engine({}, std::move(clock));
    RenderSystem& render = engine.render();
    render.SetDevice(RenderDevice::CreateSoftware(1280, 720));
    render.SetSortingLayers(SortingLayers(LayerNames()));
    render.defaultView().orthographicSize = 3.6f;
    engine.scenes().Register("Bench", {});
    engine.Launch();
    Pictures pictures;
    for (int i = 0; i < kSprites; ++i) {
        GameObject& go = GameObject::Create("sprite");
        go.transform().SetPosition(PlaceOf(i));
        go.transform().SetLocalRotationZ(static_cast<float>(i % 4) * 90.0f);
        auto& r = go.AddComponent<SpriteRenderer>();
        r.SetSprite(pictures.sprites[static_cast<std::size_t>(i % kLayers)].get());
        // 7 leaves 1 modulo 6, so this equals i % 6, the picture's index: sprite 8 has picture 2
        // and layer L2, and each layer shows a single picture.
        r.SetSortingLayerName(LayerNames()[static_cast<std::size_t>((i * 7) % kLayers)]);
        r.SetSortingOrder(i % 10);
    }
    for (auto _ : state) render.Render();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SpritesThroughTheRenderSystem)->Unit(benchmark::kMillisecond);

void BM_ReferenceRawSdlCopies(benchmark::State& state) {
    auto clock = std::make_unique<ManualClockSource>();
    Engine engine({}, std::move(clock));
    auto device = RenderDevice::CreateSoftware(1280, 720);
    Pictures pictures;
    std::vector<SDL_Texture*> textures;
    for (const auto& t : pictures.textures) textures.push_back(device->Upload(*t));
    std::vector<SDL_FRect> places;
    for (int i = 0; i < kSprites; ++i) {
        const Vector3 p = PlaceOf(i);
        // World units to pixels, with y flipped because SDL counts downwards, and 16 taken off to
        // get from the centre to the corner: (5.0, -1.0) becomes (1124, 444).
        places.push_back({p.x * 100.0f + 640.0f - 16.0f, 360.0f - p.y * 100.0f - 16.0f, 32.0f, 32.0f});
    }
    SDL_Renderer& sdl = device->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(&sdl, 0, 0, 0, 255);
        SDL_RenderClear(&sdl);
        for (int i = 0; i < kSprites; ++i) {
            SDL_RenderCopyExF(&sdl, textures[std::size_t(i % kLayers)], nullptr, &places[std::size_t(i)],
                              (i % 4) * 90.0, nullptr, SDL_FLIP_NONE);
        }
        // Stays inside the timed loop because SDL may queue the copies and draw them only here.
        SDL_RenderPresent(&sdl);
    }
}
BENCHMARK(BM_ReferenceRawSdlCopies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
