/*
 * Keeps a symmetric table of 32 by 32 bits, one mask for each layer, and fills it from code or
 * from JSON. Both setters end in SetIgnore, which writes a pair's bit into the rows of both
 * layers, so the symmetry holds whichever way the table changes. Load fills a second matrix and
 * takes it over as its last act, so a throw on the way leaves the old one whole.
 */
#include "engine/physics2d/LayerCollisionMatrix.h"

#include "base/Exceptions.h"
#include "engine/object/LayerMask.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
namespace {

void CheckLayer(int layer) {
    if (layer < 0 || layer >= 32) throw base::ArgumentOutOfRangeException("layer", "Layers are 0 to 31.");
}

int LayerNamed(const nlohmann::json& name, const LayerNames& layers) {
    if (!name.is_string()) throw base::ArgumentException("Collision matrix: a layer name must be a text.", "json");
    const int layer = layers.NameToLayer(name.get<std::string>());
    if (layer < 0) {
        throw base::ArgumentException(
            "Collision matrix names the layer '" + name.get<std::string>() + "', which no layer has.", "json");
    }
    return layer;
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() { masks_.fill(0xFFFFFFFFu); }

void LayerCollisionMatrix::SetIgnore(int layerA, int layerB, bool ignore) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    if (ignore) {
        // Layers 3 and 5: row 3 loses bit 5 and row 5 loses bit 3.
        masks_[a] &= ~(1u << layerB);
        masks_[b] &= ~(1u << layerA);
    } else {
        masks_[a] |= 1u << layerB;
        masks_[b] |= 1u << layerA;
    }
}

std::uint32_t LayerCollisionMatrix::MaskOf(int layer) const {
    CheckLayer(layer);
    return masks_[static_cast<std::size_t>(layer)];
}

void LayerCollisionMatrix::SetMask(int layer, std::uint32_t mask) {
    CheckLayer(layer);
    // Goes through SetIgnore so that the other layers' rows follow. Mask 5 (binary 101) lets the
    // layer collide with 0 and 2 and ignores the other thirty.
    for (int other = 0; other < 32; ++other) SetIgnore(layer, other, (mask >> other & 1u) == 0);
}

void LayerCollisionMatrix::Load(std::string_view json, const LayerNames& layers) {
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    // With exceptions switched off the parser returns a discarded value for bad text.
    if (root.is_discarded() || !root.is_object()) {
        throw base::ArgumentException("Collision matrix: the text is not a JSON object.", "json");
    }
    LayerCollisionMatrix loaded;
    // A text without 'ignore' is valid and gives a matrix where all layers collide.
    if (const auto ignore = root.find("ignore"); ignore != root.end()) {
        if (!ignore->is_array()) throw base::ArgumentException("Collision matrix: 'ignore' must be a list.", "json");
        for (const nlohmann::json& pair : *ignore) {
            if (!pair.is_array() || pair.size() != 2) {
                throw base::ArgumentException("Collision matrix: each ignored pair must list two layer names.", "json");
            }
            loaded.SetIgnore(LayerNamed(pair[0], layers), LayerNamed(pair[1], layers), true);
        }
    }
    *this = loaded;
}

}  // namespace engine
