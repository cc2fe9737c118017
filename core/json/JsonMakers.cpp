#include "core/json/JsonMakers.h"

#include <mutex>

namespace Quellix::Ostrel {

namespace {

// The makers are process-wide; a lock keeps a scope on one thread from
// tearing a parse on another.
std::mutex& MakersLock() {
    static std::mutex lock;
    return lock;
}
JsonMakers& Installed() {
    static JsonMakers makers;
    return makers;
}

template <class Fn, class Default>
Fn Exchange(std::shared_ptr<const Fn>& slot, Fn maker, Default fallback) {
    std::shared_ptr<const Fn> previous;
    {
        const std::lock_guard guard(MakersLock());
        previous = slot;
        if (maker) slot = std::make_shared<const Fn>(std::move(maker));
    }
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

JsonMakers JsonMakers::Current() {
    const std::lock_guard guard(MakersLock());
    return Installed();
}

JsonObjMakerFn JsonMakers::ExchangeObjMaker(JsonObjMakerFn maker) {
    return Exchange(Installed().m_Obj, std::move(maker), &DefaultObjMaker);
}

JsonArrMakerFn JsonMakers::ExchangeArrMaker(JsonArrMakerFn maker) {
    return Exchange(Installed().m_Arr, std::move(maker), &DefaultArrMaker);
}

}  // namespace Quellix::Ostrel
