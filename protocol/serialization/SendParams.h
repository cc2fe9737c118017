#pragma once
// Send options of a message. They are not part of a frame: a read message
// always carries the defaults.

#include <cstdint>

namespace DWebSockets::Serialization {

struct SendParams {
    std::uint8_t ChannelId = 0;
    bool Encrypted = false;
    bool Unreliable = false;

    friend bool operator==(const SendParams&, const SendParams&) = default;
};

}  // namespace DWebSockets::Serialization
