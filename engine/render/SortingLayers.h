#pragma once
// The sorting layers of the project, back to front, and the range of
// sorting orders within a layer.
//
// Renderers draw by layer (in this list's order), then by sorting order
// (lower first), then farther z first, then in the order they were
// enabled. Sorting orders are 16-bit: values outside -32768..32767 are
// clamped when set, as the engine does. A renderer naming a layer that does
// not exist draws in "Default". Renderers below a SortingGroup sort by the
// group's keys first and stay together.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr int kMinOrder = -32768;
    static constexpr int kMaxOrder = 32767;
    static constexpr std::string_view kDefault = "Default";

    // Only "Default".
    SortingLayers();
    // The layers back to front; "Default" is added at the front when missing.
    explicit SortingLayers(std::vector<std::string> backToFront);

    // The draw rank of a layer; "Default"'s for an unknown name.
    int ValueOf(std::string_view layerName) const;
    bool Contains(std::string_view layerName) const;
    const std::vector<std::string>& names() const { return names_; }

    static int ClampOrder(int order);

private:
    std::vector<std::string> names_;
    int defaultValue_ = 0;
};

}  // namespace engine
