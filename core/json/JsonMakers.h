#pragma once
// The facade's two maker callbacks, through which every reader builds the
// maps and lists of generic JSON. A scope of JsonAuthority swaps them; a
// reader takes the pair in force when its parse starts.

#include <cstdint>
#include <memory>

#include "core/json/JsonContainers.h"

namespace Quellix::Ostrel {

class JsonMakers {
public:
    // A new HashMap<string, any> sized by the capacity conversion of HashMapParams.
    static JsonObjectPtr DefaultObjMaker(int32_t capacity) { return DefaultObject(capacity, 0); }
    // The same map, with room made for the keys and values of `members` entries.
    static JsonObjectPtr DefaultObject(int32_t capacity, int32_t members);
    // A new empty list with room for `capacity` elements.
    static JsonArrayPtr DefaultArrMaker(int32_t capacity);

    // The makers in force; never empty.
    static JsonMakers Current();
    // Installs a maker; an empty one is ignored. Returns the one replaced.
    static JsonObjMakerFn ExchangeObjMaker(JsonObjMakerFn maker);
    static JsonArrMakerFn ExchangeArrMaker(JsonArrMakerFn maker);

    JsonObjectPtr MakeObject(int32_t capacity) const { return m_Obj ? (*m_Obj)(capacity) : DefaultObjMaker(capacity); }
    JsonArrayPtr MakeArray(int32_t capacity) const { return m_Arr ? (*m_Arr)(capacity) : DefaultArrMaker(capacity); }
    // Whether the default makers are in force: a reader may then build its
    // containers once their contents are known, sized to fit.
    bool DefaultObjects() const { return !m_Obj; }
    bool DefaultArrays() const { return !m_Arr; }

private:
    // nullptr: the default maker.
    std::shared_ptr<const JsonObjMakerFn> m_Obj;
    std::shared_ptr<const JsonArrMakerFn> m_Arr;
};

}  // namespace Quellix::Ostrel
