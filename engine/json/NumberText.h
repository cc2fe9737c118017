#pragma once
// Number texts as the JSON package writes them: doubles and floats with the
// runtime's round-trip "R" text in the invariant culture ("0.1", "1E+20"),
// with ".0" added when that text has neither a decimal point nor an
// exponent ("1.0", "-0.0"). NaN and the infinities are "NaN", "Infinity"
// and "-Infinity".

#include <string>

namespace engine::json {

std::string RoundTripText(double value);
std::string RoundTripText(float value);

void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, float value);

}  // namespace engine::json
