#include "core/json/JsonMakers.h"

#include "base/Guarded.h"

namespace Quellix::Ostrel {

namespace {

// The makers are process-wide; guarded, so that a scope on one thread never
// tears a parse on another.
base::Guarded<JsonMakers>& Installed() {
    static base::Guarded<JsonMakers> makers;
    return makers;
}

template <class Fn, class Default>
Fn Exchange(std::shared_ptr<const Fn> JsonMakers::*slot, Fn maker, Default fallback) {
    const std::shared_ptr<const Fn> previous = Installed().Update([&](JsonMakers& makers) {
        std::shared_ptr<const Fn> old = makers.*slot;
        if (maker) makers.*slot = std::make_shared<const Fn>(std::move(maker));
        return old;
    });
    return previous ? *previous : Fn(fallback);
}

}  // namespace

JsonObjectPtr JsonMakers::DefaultObject(int32_t capacity, int32_t members) {
    // The readers ask for 16 members; spare them the prime search.
    static const HashMapParams sixteen(16);
    const JsonObject::EntryRoom room{members};
    if (capacity == 16) return JsonObjectPtr::Make(sixteen, room);
    return JsonObjectPtr::Make(HashMapParams(capacity), room);
}

JsonArrayPtr JsonMakers::DefaultArrMaker(int32_t capacity) {
    auto list = JsonArrayPtr::Make();
    if (capacity > 0) list->reserve(static_cast<size_t>(capacity));
    return list;
}

JsonMakers JsonMakers::Current() { return Installed().Get(); }

JsonObjMakerFn JsonMakers::ExchangeObjMaker(JsonObjMakerFn maker) {
    return Exchange(&JsonMakers::m_Obj, std::move(maker), &DefaultObjMaker);
}

JsonArrMakerFn JsonMakers::ExchangeArrMaker(JsonArrMakerFn maker) {
    return Exchange(&JsonMakers::m_Arr, std::move(maker), &DefaultArrMaker);
}

}  // namespace Quellix::Ostrel
