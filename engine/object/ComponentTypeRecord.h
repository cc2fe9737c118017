#pragma once
// Which component types are a T (a class or an interface), answered without a
// cast per look-up. Each type asked for gets a small number when first asked;
// each dynamic type of component an object system meets gets one record,
// whose answer for a number is found by one cast, the first time, and read
// from then on. The answers are those of dynamic_cast: derived types match
// their bases and interfaces, ambiguous bases do not.

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

namespace detail {
// The next number for a type asked for (process-wide; numbers are never reused).
std::uint32_t NextComponentQuery();
}  // namespace detail

template <class T>
std::uint32_t ComponentQueryOf() {
    static const std::uint32_t number = detail::NextComponentQuery();
    return number;
}

// T* from a component known to be a T: a static cast where the language allows
// one, else the cross cast (only on a match, never on a miss).
template <class T>
T* ComponentAs(Component& c) {
    if constexpr (requires(Component * p) { static_cast<T*>(p); }) {
        return static_cast<T*>(&c);
    } else {
        return dynamic_cast<T*>(&c);
    }
}

class ComponentTypeRecord {
public:
    // Whether `c` (whose dynamic type this record stands for) is a T.
    template <class T>
    bool Is(Component& c) {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<Plain, Component>) {
            static_cast<void>(c);
            return true;  // Component itself and its bases: every component is one
        } else {
            const std::uint32_t query = ComponentQueryOf<Plain>();
            if (query >= kAnswers) return dynamic_cast<Plain*>(&c) != nullptr;
            const std::uint8_t known = answers_[query].load(std::memory_order_relaxed);
            if (known != kUnknown) return known == kYes;
            const bool is = dynamic_cast<Plain*>(&c) != nullptr;
            answers_[query].store(is ? kYes : kNo, std::memory_order_relaxed);
            return is;
        }
    }

    // The component as a T, or null.
    template <class T>
    T* As(Component& c) {
        return Is<T>(c) ? ComponentAs<T>(c) : nullptr;
    }

private:
    // Types asked for past this many are answered by a cast each time.
    static constexpr std::uint32_t kAnswers = 256;
    static constexpr std::uint8_t kUnknown = 0;
    static constexpr std::uint8_t kYes = 1;
    static constexpr std::uint8_t kNo = 2;

    std::array<std::atomic<std::uint8_t>, kAnswers> answers_{};
};

// The record of the component's dynamic type (set when it joined its object).
ComponentTypeRecord& TypeRecordOf(const Component& c);

}  // namespace engine
