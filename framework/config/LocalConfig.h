#pragma once
// The holder of the active application configuration (main thread): none
// until the local configuration feature has filled and set it.

#include "engine/object/Ref.h"
#include "framework/config/AppConfig.h"

namespace Quellix {

class LocalConfig {
public:
    static LocalConfig& Instance();
    static void SetConfig(engine::Ref<AppConfig> config);
    // The active configuration as a T; none when there is none or it is of another type.
    template <class T>
    static engine::Ref<T> GetAppConfig() {
        return Instance()._Config.template DynamicCast<T>();
    }

    const engine::Ref<AppConfig>& Config() const { return _Config; }

private:
    engine::Ref<AppConfig> _Config;
};

}  // namespace Quellix
