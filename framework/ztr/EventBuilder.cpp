/*
 * Hands a builder to the client's event entry point, and copies a builder under another name so
 * that logging the copy leaves the original's pool maps filled.
 */
#include "framework/ztr/EventBuilder.h"

#include "framework/ztr/InternalPools.h"
#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::ZTR {

namespace {

EventMap PooledCopy(const EventMap& map) {
    if (!map.HasMap()) return {};
    // Sized up front: a source with 7 entries asks for room for 7.
    RecordMap copy = InternalPools::GetMap(map.Count());
    map.ForEach([&](const std::string& key, const std::any& value) { copy->Set(key, value); });
    return EventMap(std::move(copy));
}

}  // namespace

void EventBuilder::LogNow() { ZelkorCloud::ReceiveLogEvent(*this); }

EventBuilder EventBuilder::MakeClone(std::string_view newName) const {
    if (newName == m_EventName) return *this;
    EventBuilder clone{std::string(newName)};
    clone.Attributes = PooledCopy(Attributes);
    clone.Dimensions = PooledCopy(Dimensions);
    return clone;
}

}  // namespace Quellix::ZTR
