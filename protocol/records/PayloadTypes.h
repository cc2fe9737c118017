#pragma once
// The byte enumerations packed into the small payloads of projectile and
// landscape-object creation messages. Their values are part of the wire
// contract with the server.

#include <cstdint>

namespace Vornak::Common::Input {

enum class SpitType : uint8_t { general = 1, acid = 2, poison = 3 };

enum class FootprintType : uint8_t { fire = 1, poison = 2 };

enum class StoneType : uint8_t { stone1 = 1, stone2 = 2, stone3 = 3 };

enum class TreeType : uint8_t { small = 0, medium = 1, large = 2 };

#define VORNAK_PLANT_COLOR(Name) \
    enum class Name : uint8_t { blue = 0, cyan = 1, green = 2, pink = 3, red = 4, violet = 5, yellow = 6 };
VORNAK_PLANT_COLOR(StoneColor)
VORNAK_PLANT_COLOR(TreeColor)
VORNAK_PLANT_COLOR(BushColor)
VORNAK_PLANT_COLOR(FlowerColor)
#undef VORNAK_PLANT_COLOR

// Not packed: a fruit's creation message carries it as a single byte.
enum class FruitColor : uint8_t { yellow = 0, orange = 1, green = 2, violet = 3, red = 4, blue = 5 };

}  // namespace Vornak::Common::Input
