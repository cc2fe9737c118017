#pragma once
// Run-time identity of a C++ type that travels as a registered custom value.
// CustomType::Of<T>() is the same for every use of T in the program and
// distinct for distinct types; comparing and hashing it is a pointer
// operation, so the type register can look types up on the hot path.

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>

namespace DWebSockets::Serialization {

namespace detail {

struct CustomTypeInfo {
    const std::type_info& info;
    // Value equality where the type has ==, else null (identity only).
    bool (*equals)(const void* a, const void* b);
};

template <class T>
bool EqualsErased(const void* a, const void* b) {
    return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

template <class T>
inline const CustomTypeInfo kCustomTypeInfo{typeid(T), [] {
                                                if constexpr (std::equality_comparable<T>) {
                                                    return &EqualsErased<T>;
                                                } else {
                                                    return static_cast<bool (*)(const void*, const void*)>(nullptr);
                                                }
                                            }()};

}  // namespace detail

class CustomType {
public:
    template <class T>
    static CustomType Of() {
        return CustomType(&detail::kCustomTypeInfo<std::remove_cvref_t<T>>);
    }

    // The type's full name in dotted form ("Vornak.Common.Input.InputData"),
    // as error texts show it.
    std::string FullName() const;

    // Value equality of two objects of this type; identity where the type has no ==.
    bool ObjectsEqual(const void* a, const void* b) const {
        if (a == b) return true;
        return info_->equals != nullptr && info_->equals(a, b);
    }

    friend bool operator==(CustomType a, CustomType b) { return a.info_ == b.info_; }
    std::size_t Hash() const { return std::hash<const void*>{}(info_); }

private:
    explicit CustomType(const detail::CustomTypeInfo* info) : info_(info) {}
    const detail::CustomTypeInfo* info_;
};

}  // namespace DWebSockets::Serialization
