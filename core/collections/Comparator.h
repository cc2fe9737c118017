#pragma once
// The default comparator of every type: none, equality, hash and ordering
// from the value's own behaviour (ValueTraits). Also an ordering comparer.

#include <string>
#include <typeinfo>

#include "core/collections/IComparator.h"
#include "core/collections/ValueTraits.h"
#include "core/text/TypeMembers.h"

namespace Quellix::Ostrel {

template <class T>
class Comparator : public IComparator<T> {
public:
    // The one shared instance, created on first use.
    static const Comparator& Default() {
        static const Comparator instance;
        return instance;
    }

    bool IsNone(const T& obj) const override { return DefaultIsNone(obj); }
    bool Equals(const T& a, const T& b) const override { return DefaultEquals(a, b); }
    int32_t GetHashCode(const T& obj) const override { return DefaultHash(obj); }
    virtual int Compare(const T& a, const T& b) const { return DefaultCompare(a, b); }

    // The readable name of the comparator's own type, such as "Comparator<long>".
    virtual std::string ToString() const { return TypeMembers::NiceName(typeid(*this)); }

    // The rules themselves, which the hash map inlines while the default is in use.
    static bool DefaultIsNone(const T& obj) { return ValueTraits<T>::IsNone(obj); }
    // Same reference or own equality; an absent value equals only an absent one.
    static bool DefaultEquals(const T& a, const T& b) { return ValueTraits<T>::Equal(a, b); }
    static int32_t DefaultHash(const T& obj) { return ValueTraits<T>::IsAbsent(obj) ? 0 : ValueTraits<T>::Hash(obj); }
    static int DefaultCompare(const T& a, const T& b) {
        if (&a == &b) return 0;
        const bool aAbsent = ValueTraits<T>::IsAbsent(a);
        const bool bAbsent = ValueTraits<T>::IsAbsent(b);
        if (aAbsent || bAbsent) return aAbsent == bAbsent ? 0 : (aAbsent ? -1 : 1);
        return ValueTraits<T>::Compare(a, b);
    }
};

}  // namespace Quellix::Ostrel
