#pragma once
// The keys of the parameter tables of operations and state events, and the
// keys of the connection data (operation 255), which has keys of its own.

#include <cstdint>

namespace Vornak::Common::Codes {

struct ParameterKeys {
    // Present (any value) on the last state of a run: running out of states
    // after it is not lag.
    static constexpr std::uint8_t lastState = 0;
    // Signed 16-bit identifier of the networked object.
    static constexpr std::uint8_t objectID = 1;
    // Signed 32-bit time stamp in milliseconds.
    static constexpr std::uint8_t timestamp = 2;
    // The operation's or state event's payload.
    static constexpr std::uint8_t payload = 3;

    // Operation 0: the creation extras beside the InstantiateData at key 1.
    static constexpr std::uint8_t instantiateExtras = 2;
};

struct ConnectionDataKeys {
    static constexpr std::uint8_t nickname = 1;
    static constexpr std::uint8_t spawnPlayer = 3;
    // Only when not empty.
    static constexpr std::uint8_t adminID = 4;
    static constexpr std::uint8_t authToken = 5;
    static constexpr std::uint8_t willStartLevel3 = 6;
};

}  // namespace Vornak::Common::Codes
