/*
 * Looks layers up by number or name in a table of 32 strings, where an empty string marks an
 * unnamed layer. LayerMask's static functions ask the table of the current engine, and GetMask
 * turns each name it finds into one bit.
 */
#include "engine/object/LayerMask.h"

#include "base/Exceptions.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerNames::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[static_cast<std::size_t>(layer)] : none;
}

void LayerNames::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) throw base::ArgumentOutOfRangeException("layer", "Layers are 0 to 31.");
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) { return Engine::Current().objects().layers().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return Engine::Current().objects().layers().LayerToName(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (const std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        // "Default" and "Water" are layers 0 and 4, so their mask is 1 | 16 = 17.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
