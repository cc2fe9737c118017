/*
 * Keeps the active configuration in a single holder, created when Instance is first called.
 */
#include "framework/config/LocalConfig.h"

namespace Quellix {

LocalConfig& LocalConfig::Instance() {
    static LocalConfig instance;
    return instance;
}

void LocalConfig::SetConfig(engine::Ref<AppConfig> config) { Instance()._Config = std::move(config); }

}  // namespace Quellix
