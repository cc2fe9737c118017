/*
 * Sends an error description to the handler set for the running engine, or logs it as a warning
 * while none is set.
 */
#include "game/frame/global/ErrorLogReport.h"

#include "framework/ambit/Log.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>
#include <utility>

namespace Vornak::Global {
namespace {

struct ReportState {
    ErrorLogReport::Handler handler;
};

ReportState& State() {
    return EngineScoped<ReportState>::GetOrMake([] { return std::make_unique<ReportState>(); });
}

}  // namespace

void ErrorLogReport::SetHandler(Handler handler) { State().handler = std::move(handler); }

void ErrorLogReport::LogError(std::string_view description) {
    const ReportState& state = State();
    if (state.handler) {
        // The handler takes a std::string, so the view is copied for the call.
        state.handler(std::string(description));
    } else {
        Quellix::Log::Warning("ErrorLog", description);
    }
}

}  // namespace Vornak::Global
