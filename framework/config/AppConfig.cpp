/*
 * Announces new configuration values on the bus with one event object, built on first use and
 * reused for later notices.
 */
#include "framework/config/AppConfig.h"

namespace Quellix {

const Observing::ConfigUpdatedEvent& AppConfig::UpdatedEvent() {
    if (!_UpdatedEvent) _UpdatedEvent = std::make_unique<Observing::ConfigUpdatedEvent>(engine::Ref<AppConfig>(this));
    return *_UpdatedEvent;
}

void AppConfig::NotifyObservers() { Observing::GlobalObserver::NotifyObservers(UpdatedEvent()); }

}  // namespace Quellix
