#pragma once
// The base of the application's configuration asset. Whoever applies new
// values to it tells the bus through NotifyObservers. A derived
// configuration's field table starts with VORNAK_BASE(Quellix::AppConfig),
// and its type is registered as a data asset type, so that the local
// configuration can make a fresh one and overwrite it from JSON.

#include "base/FieldTable.h"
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
VORNAK_FIELDS(AppConfig)

}  // namespace Quellix
