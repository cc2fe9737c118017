/*
 * Both public families share the "R" text; only the Append functions add the decimal place.
 */
#include "engine/json/NumberText.h"

#include "base/NumberFormat.h"

#include <cmath>

namespace engine::json {
namespace {

template <class F>
void AppendWithDecimalPlace(std::string& out, F value) {
    const std::size_t start = out.size();
    base::AppendNumber(out, value, "R");
    // Searching from start ignores points already in the buffer: appending 1.0 to "[0.5," must
    // still give "[0.5,1.0". The finite test keeps "NaN" free of a suffix.
    if (std::isfinite(value) && out.find_first_of(".E", start) == std::string::npos) out += ".0";
}

}  // namespace

std::string RoundTripText(double value) { return base::ToString(value, "R"); }
std::string RoundTripText(float value) { return base::ToString(value, "R"); }

void AppendJsonNumber(std::string& out, double value) { AppendWithDecimalPlace(out, value); }
void AppendJsonNumber(std::string& out, float value) { AppendWithDecimalPlace(out, value); }

}  // namespace engine::json
