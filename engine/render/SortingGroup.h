#pragma once
// Draws the renderers below its object as one unit: among the others they
// sort by the group's layer and order, and within the group by their own.

#include "engine/object/Component.h"
#include "engine/render/SortingLayers.h"

#include <string>

namespace engine {

class SortingGroup : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = SortingLayers::ClampOrder(order); }

private:
    std::string sortingLayerName_{SortingLayers::kDefault};
    int sortingOrder_ = 0;
};

}  // namespace engine
