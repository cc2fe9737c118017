#pragma once
// Small helpers for tests of the framework's features: an asset made at
// run time and kept by the running engine's resource store, a context
// that runs no routines, and a stand-in for the game's configuration type.

#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"
#include "framework/app/IContext.h"
#include "framework/app/PlayerSettingsData.h"
#include "framework/config/AppConfig.h"

#include <memory>
#include <utility>

namespace Quellix::testing {

template <class T, class... Args>
engine::Ref<T> MakeAsset(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& asset = *made;
    engine::Engine::Current().resources().Adopt(std::move(made));
    return engine::Ref<T>(&asset);
}

class NullContext : public IContext {
public:
    const PlayerSettingsData* PlayerSettings() const override { return nullptr; }
    engine::RoutineHandle StartRoutine(engine::Routine&&) override { return {}; }
    void StopRoutine(const engine::RoutineHandle&) override {}
    void StopAllRoutines() override {}
};

// The authored configuration asset (Framework/AppConfig) names the game's
// own type, which this layer does not know: tests that read the authored
// assets register this stand-in under that name.
class GameAppConfigStandIn : public AppConfig {};
VORNAK_FIELD_TABLE(GameAppConfigStandIn, VORNAK_BASE(AppConfig))
inline constexpr const char* kGameAppConfigTypeName = "SharedAppConfig";

}  // namespace Quellix::testing
