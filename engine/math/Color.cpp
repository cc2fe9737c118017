/*
 * Converts colours between RGB and hue, saturation and value, and holds the clamped blend and the
 * largest channel. RGBToHSV picks the dominant channel and hands the helper the other two in the
 * order that gives the hue its sign within the sector. HSVToRGB goes the other way, splitting the
 * hue into six sectors.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// H, S and V from the dominant channel and the two others, offset by the
// dominant channel's sector (0 red, 2 green, 4 blue).
void RGBToHSVHelper(float offset, float dominant, float colorOne, float colorTwo, float& H, float& S, float& V) {
    V = dominant;
    // Black returns early, as the saturation below divides by V.
    if (V == 0.0f) {
        S = 0.0f;
        H = 0.0f;
        return;
    }
    const float small = colorOne > colorTwo ? colorTwo : colorOne;
    const float diff = V - small;
    if (diff != 0.0f) {
        S = diff / V;
        // For (0, 1, 0.5) green dominates: 2 + (0.5 - 0) / 1 = 2.5, and divided by 6 the hue is
        // about 0.417.
        H = offset + ((colorOne - colorTwo) / diff);
    } else {
        S = 0.0f;
        H = offset + (colorOne - colorTwo);
    }
    H /= 6.0f;
    // Red with more blue than green falls below 0 and wraps: (1, 0, 0.5) gives -0.083, then 0.917.
    if (H < 0.0f) H += 1.0f;
}

}  // namespace

float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

void Color::RGBToHSV(const Color& rgbColor, float& H, float& S, float& V) {
    // The strict comparisons send ties on to a later branch: equal green and blue above red count
    // as green, and a grey ends in the red branch with hue 0.
    if (rgbColor.b > rgbColor.g && rgbColor.b > rgbColor.r) {
        RGBToHSVHelper(4.0f, rgbColor.b, rgbColor.r, rgbColor.g, H, S, V);
    } else if (rgbColor.g > rgbColor.r) {
        RGBToHSVHelper(2.0f, rgbColor.g, rgbColor.b, rgbColor.r, H, S, V);
    } else {
        RGBToHSVHelper(0.0f, rgbColor.r, rgbColor.g, rgbColor.b, H, S, V);
    }
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
    // Starting from white sets alpha to 1 for the paths that change only the other channels.
    Color result = white;
    if (S == 0.0f) {
        result.r = V;
        result.g = V;
        result.b = V;
        return result;
    }
    result.r = 0.0f;
    result.g = 0.0f;
    result.b = 0.0f;
    if (V == 0.0f) return result;

    const float hToFloor = H * 6.0f;
    const int sector = Mathf::FloorToInt(hToFloor);
    // How far the hue lies into its sector; var2 falls and var3 rises with it, while var1 is the
    // lowest channel.
    const float t = hToFloor - static_cast<float>(sector);
    const float var1 = V * (1.0f - S);
    const float var2 = V * (1.0f - S * t);
    const float var3 = V * (1.0f - S * (1.0f - t));
    // Hue 1 lands in sector 6 and equals red like hue 0; a hue just below 0 lands in -1 and
    // continues sector 5. Hue 0.5 with S and V at 1 is sector 3 with t 0, giving (0, 1, 1).
    switch (sector) {
        case 0:
        case 6: result = {V, var3, var1}; break;
        case 1: result = {var2, V, var1}; break;
        case 2: result = {var1, V, var3}; break;
        case 3: result = {var1, var2, V}; break;
        case 4: result = {var3, var1, V}; break;
        case 5:
        case -1: result = {V, var1, var2}; break;
        default:  // hue outside -1/6..7/6: black, as the engine leaves it
            break;
    }
    if (!hdr) {
        result.r = Mathf::Clamp(result.r, 0.0f, 1.0f);
        result.g = Mathf::Clamp(result.g, 0.0f, 1.0f);
        result.b = Mathf::Clamp(result.b, 0.0f, 1.0f);
    }
    return result;
}

}  // namespace engine
