#pragma once
// The client's stack of spare maps, shared by the whole client: records and
// their inner maps, batch wrappers and the maps parsed from JSON for the
// client come from here, and go back after a successful upload, when an
// event is logged and when a template is deleted. A map goes back only from
// its last holder, so a record someone still reads is never cleared under
// them. Main thread only.

#include <cstdint>

#include "framework/ztr/EventMap.h"
#include "framework/ztr/RecordMap.h"

namespace Quellix::ZTR {

class InternalPools {
public:
    // A spare map, or a new one with the default capacity.
    static RecordMap GetMap();
    // A spare map made ready to hold cap entries, or a new one sized for cap.
    static RecordMap GetMap(int32_t cap);
    // Clears the map and keeps it; a map held elsewhere too is only let go.
    static void Return(RecordMap map);
    // Return for a map of the pool; a caller's dictionary (or none) is left alone.
    static void MaybeReturn(EventMap& map);
    // Every record's "custom" and "custom_dimensions" maps, then the record
    // itself; the list is emptied.
    static void ReturnChildren(RecordList& list);
    // Drops every spare map.
    static void TrimExcess();

    // The maker of JSON objects while the client parses (JsonAuthority::Scope).
    static Ostrel::JsonObjectPtr MakeForJson(int32_t capacity) { return GetMap(capacity); }

    struct Counts {
        int64_t made = 0;    // maps made new
        int64_t reused = 0;  // maps served from the spares
        int32_t spare = 0;   // maps waiting now
    };
    static Counts Counted();
    // Drops the spares and the counts (a fresh run of the client).
    static void Reset();
};

}  // namespace Quellix::ZTR
