// Animator graphs are resource files. Whatever the text, reading it ends in a
// graph or in the reader's own error naming the graph; a graph that reads
// holds only what the animator can step through: clip lengths finite and
// above 0, events within their clip, state speeds within bounds, and every
// index in range.
#include "base/Exceptions.h"
#include "engine/animation/AnimatorController.h"
#include "fuzz/support/QuietEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Holds(const engine::AnimatorController& graph) {
    for (const engine::AnimationClip& clip : graph.clips()) {
        if (!std::isfinite(clip.length) || !(clip.length > 0.0f)) return false;
        for (const engine::AnimationEvent& event : clip.events) {
            if (!(event.time >= 0.0f && event.time <= clip.length)) return false;
        }
    }
    const auto clips = static_cast<int>(graph.clips().size());
    const auto parameters = static_cast<int>(graph.parameters().size());
    for (const engine::AnimatorControllerLayer& layer : graph.layers()) {
        const auto states = static_cast<int>(layer.states.size());
        if (states == 0 || layer.defaultState < 0 || layer.defaultState >= states) return false;
        auto fits = [&](const engine::AnimatorStateTransition& t) {
            if (t.destination < 0 || t.destination >= states || !std::isfinite(t.duration)) return false;
            for (const engine::AnimatorCondition& c : t.conditions) {
                if (c.parameter < 0 || c.parameter >= parameters || !std::isfinite(c.threshold)) return false;
            }
            return true;
        };
        for (const engine::AnimatorState& state : layer.states) {
            if (!(std::abs(state.speed) <= engine::AnimatorController::kMaxStateSpeed)) return false;
            if (state.clip && (*state.clip < 0 || *state.clip >= clips)) return false;
            for (const auto& t : state.transitions) {
                if (!fits(t)) return false;
            }
        }
        for (const auto& t : layer.anyStateTransitions) {
            if (!fits(t)) return false;
        }
    }
    return !graph.layers().empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietEngine::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto graph = engine::AnimatorController::Parse("Fuzzed", text);
        if (!Holds(*graph)) std::abort();
    } catch (const base::ArgumentException& error) {
        if (std::string_view(error.what()).find("Animator graph 'Fuzzed'") == std::string_view::npos) std::abort();
    }
    return 0;
}
