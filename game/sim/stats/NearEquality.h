#pragma once
// The one near-equality rule of the stats: v counts as equal to r when
// |r - v| < max(1e-6 x max(|r|, |v|), 8 x 2^-149), the engine's
// Approximately (its smallest positive float is the denormal 2^-149, not
// FLT_MIN). The stat engine and the boolean stat views ask it.

#include "engine/math/Mathf.h"

namespace Vornak::Game::SinglePlayer {

inline bool IsNearEqual(float reference, float value) { return engine::Mathf::Approximately(reference, value); }

// A stat is set when its value is not near-equal to 0.
inline bool IsStatSet(float value) { return !IsNearEqual(0.0f, value); }

}  // namespace Vornak::Game::SinglePlayer
