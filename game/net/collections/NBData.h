#pragma once
// One buffered server state of a networked object: the record, copied in,
// with its server time stamp, the buffer's running insertion id and the two
// playback flags. A value type, copied on every read and write.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace DravEngine::Network::Collections {

template <class T>
struct NBData {
    T data{};
    // Every stored state has one; the empty state (a lookup that found nothing) has none.
    std::optional<std::int32_t> time;
    std::int32_t id = -1;
    // The interpolator jumps to this state instead of blending towards it.
    bool isImmediately = false;
    // The server's last state of the object: no render lag builds up after it.
    bool isLast = false;

    friend bool operator==(const NBData&, const NBData&) = default;
};

}  // namespace DravEngine::Network::Collections

template <class T>
requires requires(const T& value) { std::hash<T>{}(value); }
struct std::hash<DravEngine::Network::Collections::NBData<T>> {
    std::size_t operator()(const DravEngine::Network::Collections::NBData<T>& state) const {
        std::size_t seed = std::hash<T>{}(state.data);
        const auto mix = [&seed](std::size_t value) {
            seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        };
        mix(state.time ? std::hash<std::int32_t>{}(*state.time) : 0x5bd1e995U);
        mix(std::hash<std::int32_t>{}(state.id));
        mix(static_cast<std::size_t>(state.isImmediately) | (static_cast<std::size_t>(state.isLast) << 1));
        return seed;
    }
};
