#pragma once
// The kinds of networked objects; an InstantiateData of type `none` creates nothing.
// Member names for the JSON texts and text forms: protocol/config/VocabularyNames.h.

#include <cstdint>

namespace Vornak::Common::Codes {

enum class ObjectTypeID : std::uint8_t {
    none = 0,
    player = 1,
    fruit = 2,
    spit = 3,
    footprint = 4,
    bomb = 5,
    bush = 20,
    flower = 21,
    stone = 22,
    tree = 23,
    lizard = 50,
    bird = 51,
    cat = 52,
    kangaroo = 53,
};

}  // namespace Vornak::Common::Codes
