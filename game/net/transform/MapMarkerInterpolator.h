#pragma once
// Plays back one minimap marker 750 ms behind IdealInterpolationTime (by
// default): the position blends, the marker's flags change only once the
// pair's blend is complete.

#include "game/frame/events/ChannelRecords.h"
#include "game/net/transform/Interpolator.h"
#include "protocol/records/MapObjectData.h"

#include <cstdint>

namespace Vornak::Network {

class MapMarkerInterpolator
    : public DravEngine::Network::Transform::Interpolator<Common::Input::MapObjectData,
                                                          Nested::MapMarkerInterpolator::MapMarkerInterpolationOutput> {
public:
    using MapMarkerInterpolationOutput = Nested::MapMarkerInterpolator::MapMarkerInterpolationOutput;

    std::int32_t interpolationTime = 750;

protected:
    bool InternalStep(MapMarkerInterpolationOutput& output, bool isEnabled, float t) override;
    std::int32_t GetInterpolationTime() override;
};

}  // namespace Vornak::Network
