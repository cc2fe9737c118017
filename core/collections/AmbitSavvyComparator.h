#pragma once
// The comparator for engine objects in which an object the engine has
// destroyed counts as none, while keeping its hash (the instance id, which
// outlives the object). Keys are engine::Ref handles.

#include "core/collections/Comparator.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace Quellix::Ostrel {

template <class T>
class AmbitSavvyComparator : public Comparator<engine::Ref<T>> {
public:
    using Key = engine::Ref<T>;

    AmbitSavvyComparator() : m_ObjComparator(&Comparator<Key>::Default()) {}

    static const AmbitSavvyComparator& Default() {
        static const AmbitSavvyComparator instance;
        return instance;
    }

    // Absent or destroyed.
    bool IsNone(const Key& obj) const override { return !obj; }
    // The untyped form: any engine object, absent or destroyed.
    static bool IsNoneObject(const engine::Object* obj) { return !engine::Object::IsAlive(obj); }

    bool Equals(const Key& a, const Key& b) const override { return m_ObjComparator->Equals(a, b); }
    // The instance id; 0 for an absent object.
    int32_t GetHashCode(const Key& obj) const override { return obj.instanceId(); }
    int Compare(const Key& a, const Key& b) const override { return m_ObjComparator->Compare(a, b); }

private:
    const Comparator<Key>* m_ObjComparator;
};

}  // namespace Quellix::Ostrel
