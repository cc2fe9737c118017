#pragma once
// Hooks that run when the program loads, before the first scene, in two
// stages: the earliest one, and once the program's code is loaded (after
// the preloaded assets). Within a stage they run in the order they were
// added; the application adds them at start-up, so the order is fixed.
// A hook that throws is logged; the others still run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class LogService;

// The engine's values.
enum class RuntimeInitializeLoadType : std::int32_t {
    AfterAssembliesLoaded = 2,
    SubsystemRegistration = 4,
};

class LoadTimeHooks {
public:
    void Add(RuntimeInitializeLoadType stage, std::string name, std::function<void()> hook);
    void Run(RuntimeInitializeLoadType stage, LogService& log) const;
    std::size_t size() const { return hooks_.size(); }

private:
    struct Hook {
        RuntimeInitializeLoadType stage;
        std::string name;
        std::function<void()> run;
    };
    std::vector<Hook> hooks_;
};

}  // namespace engine
