#pragma once
// One event to log: its name, its own attribute values and the custom
// dimensions it sets. A stored template keeps its maps when logged; any
// other builder hands its pool maps back to the pool once logged.
//
//   EventBuilder("Game_Start", attributes).LogNow();

#include <string>
#include <string_view>

#include "framework/ztr/EventMap.h"

namespace Quellix::ZTR {

class EventBuilder {
public:
    EventBuilder() = default;
    explicit EventBuilder(std::string eventName, EventMap attributes = {})
        : Attributes(std::move(attributes)), m_EventName(std::move(eventName)) {}

    const std::string& EventName() const { return m_EventName; }
    bool HasName() const { return !m_EventName.empty(); }

    // Hands the builder to ZelkorCloud::ReceiveLogEvent.
    void LogNow();
    // The same name: a plain copy (the same maps, the same template mark).
    // Another name: a builder of that name with pool copies of the maps
    // (none stays none), not a template.
    EventBuilder MakeClone(std::string_view newName) const;

    EventMap Attributes;
    EventMap Dimensions;
    bool IsTemplate = false;

private:
    std::string m_EventName;
};

}  // namespace Quellix::ZTR
