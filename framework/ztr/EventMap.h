#pragma once
// The attributes or dimensions an event carries: none, a map of the client's
// pool (handed over: logging the event clears it and takes it back), or a
// caller's ordinary dictionary (only read, never changed).

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "base/Dictionary.h"
#include "framework/ztr/RecordMap.h"

namespace Quellix::ZTR {

using CallerMap = base::Dictionary<std::string, std::any>;

class EventMap {
public:
    EventMap() = default;
    EventMap(RecordMap pooled) : m_Map(std::move(pooled)) {}  // NOLINT: a pool map is an event map
    EventMap(std::shared_ptr<const CallerMap> caller) : m_Map(std::move(caller)) {}  // NOLINT
    // A caller's dictionary read in place: for an event logged at once, never
    // for one that is kept (the dictionary must outlive the map).
    static EventMap Borrow(const CallerMap& caller) {
        return EventMap(std::shared_ptr<const CallerMap>(std::shared_ptr<const CallerMap>(), &caller));
    }

    bool HasMap() const {
        if (const auto* pooled = std::get_if<RecordMap>(&m_Map)) return static_cast<bool>(*pooled);
        if (const auto* caller = std::get_if<std::shared_ptr<const CallerMap>>(&m_Map)) return *caller != nullptr;
        return false;
    }
    int32_t Count() const {
        if (const auto* pooled = std::get_if<RecordMap>(&m_Map)) return *pooled ? (*pooled)->Count() : 0;
        if (const auto* caller = std::get_if<std::shared_ptr<const CallerMap>>(&m_Map)) {
            return *caller ? static_cast<int32_t>((*caller)->Count()) : 0;
        }
        return 0;
    }
    // f(key, value) for every entry.
    template <class F>
    void ForEach(F&& f) const {
        if (const auto* pooled = std::get_if<RecordMap>(&m_Map)) {
            if (*pooled) (*pooled)->ForEachEntry(f);
        } else if (const auto* caller = std::get_if<std::shared_ptr<const CallerMap>>(&m_Map)) {
            if (*caller) {
                for (const auto& [key, value] : **caller) f(key, value);
            }
        }
    }
    // The pool's map, or nullptr for none and for a caller's dictionary.
    RecordMap* Pooled() { return std::get_if<RecordMap>(&m_Map); }
    const RecordMap* Pooled() const { return std::get_if<RecordMap>(&m_Map); }
    void Reset() { m_Map = std::monostate{}; }

private:
    std::variant<std::monostate, RecordMap, std::shared_ptr<const CallerMap>> m_Map;
};

}  // namespace Quellix::ZTR
