#pragma once
// Layers by number (0..31) and by name. The names are the build's settings:
// the engine's built-in ones (0 "Default", 1 "TransparentFX", 2 "Ignore
// Raycast", 4 "Water", 5 "UI") and those the application sets at start-up.
// A LayerMask is a set of layers, one bit each.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    LayerNames();
    // -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or one outside 0..31.
    const std::string& LayerToName(int layer) const;
    // Throws base::ArgumentOutOfRangeException outside 0..31.
    void SetLayerName(int layer, std::string name);

private:
    std::array<std::string, 32> names_;
};

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: a mask converts to and from its integer
    constexpr operator int() const { return value; }

    // The layers of the running engine.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
};

}  // namespace engine
