#pragma once
// Published on the bus when a configuration has taken new values.

#include "engine/object/Ref.h"
#include "framework/observing/GlobalObserver.h"

namespace Quellix {
class AppConfig;
}

namespace Quellix::Observing {

class ConfigUpdatedEvent : public Observable {
public:
    explicit ConfigUpdatedEvent(engine::Ref<AppConfig> config) : Config(std::move(config)) {}
    engine::Ref<AppConfig> Config;
};

}  // namespace Quellix::Observing
