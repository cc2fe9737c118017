/*
 * Holds the scale ranges of stones, bushes, trees and flowers as Min and Max pairs of 2D vectors,
 * without doing the interpolation itself. The three stone kinds have separate ranges, and x and y
 * are independent, so an object may change proportions as it grows.
 */
#pragma once
// Landscape object scales ("/landscape"): each pair is the scale at
// normalised size 0 (Min) and 1 (Max), interpolated linearly.

#include "base/FieldTable.h"
#include "protocol/config/SerializableVector2.h"

namespace Vornak::Common::Config {

struct CommonLandscapeData {
    // With a Min of (1, 1) and a Max of (3, 2), size 0.5 gives (2, 1.5).
    Serialization::SerializableVector2 stone1MinScale;
    Serialization::SerializableVector2 stone1MaxScale;
    Serialization::SerializableVector2 stone2MinScale;
    Serialization::SerializableVector2 stone2MaxScale;
    Serialization::SerializableVector2 stone3MinScale;
    Serialization::SerializableVector2 stone3MaxScale;
    Serialization::SerializableVector2 bushMinScale;
    Serialization::SerializableVector2 bushMaxScale;
    Serialization::SerializableVector2 treeMinScale;
    Serialization::SerializableVector2 treeMaxScale;
    Serialization::SerializableVector2 flowerMinScale;
    Serialization::SerializableVector2 flowerMaxScale;

    friend bool operator==(const CommonLandscapeData&, const CommonLandscapeData&) = default;
};

VORNAK_FIELDS(CommonLandscapeData, stone1MinScale, stone1MaxScale, stone2MinScale, stone2MaxScale, stone3MinScale,
              stone3MaxScale, bushMinScale, bushMaxScale, treeMinScale, treeMaxScale, flowerMinScale, flowerMaxScale)

}  // namespace Vornak::Common::Config
