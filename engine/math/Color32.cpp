#include "engine/math/Color32.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
std::uint8_t ToByte(float channel) {
    const float scaled = Mathf::Round(Mathf::Clamp01(channel) * 255.0f);
    // NaN passes the clamp; the runtime's conversion gives 0 for it.
    return scaled >= 0.0f ? static_cast<std::uint8_t>(scaled) : std::uint8_t{0};
}
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

}  // namespace engine
