#pragma once
// The base of the application's configuration asset. Whoever applies new
// values to it tells the bus through NotifyObservers.

#include "engine/resources/ScriptableObject.h"
#include "framework/config/ConfigUpdatedEvent.h"

#include <memory>

namespace Quellix {

class AppConfig : public engine::ScriptableObject {
public:
    // Made on first use; it names this configuration.
    const Observing::ConfigUpdatedEvent& UpdatedEvent();
    void NotifyObservers();

private:
    std::unique_ptr<Observing::ConfigUpdatedEvent> _UpdatedEvent;
};

}  // namespace Quellix
