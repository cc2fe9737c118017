/*
 * Keeps the launch handler and a flag in one state object per engine, made when first asked for.
 */
#include "game/frame/loader/AppLaunchReport.h"

#include "game/frame/global/EngineScoped.h"

#include <memory>
#include <utility>

namespace DravEngine::Loader {
namespace {

struct LaunchState {
    std::function<void()> handler;
    bool didLaunchApp = false;
};

LaunchState& State() {
    return Vornak::Global::EngineScoped<LaunchState>::GetOrMake([] { return std::make_unique<LaunchState>(); });
}

}  // namespace

void AppLaunchReport::SetHandler(std::function<void()> handler) { State().handler = std::move(handler); }

bool AppLaunchReport::DidLaunchApp() { return State().didLaunchApp; }

void AppLaunchReport::ReportOnce() {
    LaunchState& state = State();
    if (state.didLaunchApp) return;
    // Set before the handler runs, so a handler that throws or calls ReportOnce again does not
    // cause a second report.
    state.didLaunchApp = true;
    if (state.handler) state.handler();
}

}  // namespace DravEngine::Loader
