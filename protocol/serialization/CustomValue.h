#pragma once
// A value of a custom record type, type-erased: the record is kept immutable
// behind a shared pointer, so copies are cheap and may cross threads.

#include <memory>
#include <type_traits>
#include <utility>

#include "base/Exceptions.h"
#include "protocol/serialization/CustomType.h"

namespace DWebSockets::Serialization {

class CustomValue {
public:
    template <class T>
    static CustomValue Make(T value) {
        using Record = std::remove_cvref_t<T>;
        static_assert(!std::is_same_v<Record, CustomValue>, "already a custom value");
        return CustomValue(CustomType::Of<Record>(), std::make_shared<const Record>(std::move(value)));
    }

    CustomType Type() const { return type_; }

    template <class T>
    bool Is() const {
        return type_ == CustomType::Of<T>();
    }

    // The record; another type fails with the invalid-cast error.
    template <class T>
    const T& Get() const {
        if (!Is<T>()) throw base::InvalidCastException();
        return *static_cast<const T*>(object_.get());
    }

    // The record, or null for another type.
    template <class T>
    const T* TryGet() const {
        return Is<T>() ? static_cast<const T*>(object_.get()) : nullptr;
    }

    // Same type and equal records (== of the type; identity where it has none).
    friend bool operator==(const CustomValue& a, const CustomValue& b) {
        return a.type_ == b.type_ && a.type_.ObjectsEqual(a.object_.get(), b.object_.get());
    }

private:
    CustomValue(CustomType type, std::shared_ptr<const void> object) : type_(type), object_(std::move(object)) {}

    CustomType type_;
    std::shared_ptr<const void> object_;
};

}  // namespace DWebSockets::Serialization
