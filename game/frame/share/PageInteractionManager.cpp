/*
 * Forwards named game events to the page object bound to the current engine. BindPage makes the
 * engine's slot on first use and later replaces the pointer in it, so binding null turns the
 * reports off again.
 */
#include "game/frame/share/PageInteractionManager.h"

#include "game/frame/global/EngineScoped.h"
#include "platform/page/HostPage.h"

#include <memory>
#include <string_view>

namespace Vornak {
namespace {

struct BoundPage {
    platform::HostPage* page = nullptr;
};

void CallBack(std::string_view name) {
    // Both quiet cases end here: BindPage was not called for this engine, or it was given null.
    if (BoundPage* bound = Global::EngineScoped<BoundPage>::Find(); bound != nullptr && bound->page != nullptr) {
        bound->page->CallBack(name);
    }
}

}  // namespace

void PageInteractionManager::CallOnLoadingCompletedCallback() { CallBack("OnLoadingCompleted"); }
void PageInteractionManager::CallOnGameStartCallback() { CallBack("OnGameStart"); }
void PageInteractionManager::CallOnGameOverCallback() { CallBack("OnGameOver"); }

void PageInteractionManager::BindPage(platform::HostPage* page) {
    Global::EngineScoped<BoundPage>::GetOrMake([] { return std::make_unique<BoundPage>(); }).page = page;
}

}  // namespace Vornak
