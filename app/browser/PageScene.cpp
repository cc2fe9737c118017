/*
 * Sets up drawing on the page's canvas with the presentation scene's size, sorting layers and
 * camera size, then builds that scene on request.
 */
#include "app/browser/PageScene.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

namespace vornak::app {
namespace {

using Scene = engine::demo::PresentationScene;

engine::Window::Options CanvasOptions() {
    engine::Window::Options options;
    options.width = Scene::kWidth;
    options.height = Scene::kHeight;
    return options;
}

}  // namespace

// The attachment takes the window, so `window_` must stay declared before `shown_`.
PageScene::PageScene(engine::Engine& engine) : window_(CanvasOptions()), shown_(window_, engine.render()) {
    engine.render().SetSortingLayers(engine::SortingLayers(Scene::Layers()));
    engine.render().defaultView().orthographicSize = Scene::kOrthographicSize;
}

void PageScene::Show() {
    scene_.Build();
    // Marks each root the active scene holds at this point, whether Build made it or it was there
    // before.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        engine::Object::DontDestroyOnLoad(root);
    }
}

}  // namespace vornak::app
