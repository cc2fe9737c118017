/*
 * Keeps the project's layer names in one back-to-front list, where a layer's index is its draw
 * rank and each lookup is a linear search.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {

SortingLayers::SortingLayers() : SortingLayers(std::vector<std::string>{}) {}

SortingLayers::SortingLayers(std::vector<std::string> backToFront) : names_(std::move(backToFront)) {
    // {"Back", "Front"} becomes {"Default", "Back", "Front"} with default rank 0; {"Back",
    // "Default"} is kept, with rank 1.
    if (!Contains(kDefault)) names_.insert(names_.begin(), std::string(kDefault));
    defaultValue_ = static_cast<int>(std::find(names_.begin(), names_.end(), kDefault) - names_.begin());
}

int SortingLayers::ValueOf(std::string_view layerName) const {
    const auto it = std::find(names_.begin(), names_.end(), layerName);
    return it == names_.end() ? defaultValue_ : static_cast<int>(it - names_.begin());
}

bool SortingLayers::Contains(std::string_view layerName) const {
    return std::find(names_.begin(), names_.end(), layerName) != names_.end();
}

int SortingLayers::ClampOrder(int order) { return std::clamp(order, kMinOrder, kMaxOrder); }

}  // namespace engine
