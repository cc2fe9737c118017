/*
 * Builds the input record and compares it with an earlier one. IsChanged says whether there is
 * something new, and AdjustBaseData uses the same field tests to bring the base up to date, so
 * both agree on what counts as a change.
 */
#include "protocol/records/InputData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace Vornak::Common::Input {

using namespace Compression;

InputData::InputData(engine::Vector2 startDirection, float startRadius)
    : direction(CompressionSettings::Vector(CompressedVector2Settings::direction, startDirection)),
      radius(CompressionSettings::Float(CompressedFloatSettings::radius, startRadius)) {}

bool InputData::IsChanged(const InputData& prevData) const {
    return IsDirectionChanged(prevData) || IsRadiusChanged(prevData) || IsButtonsChanged(prevData);
}

bool InputData::IsDirectionChanged(const InputData& prevData) const {
    // The engine's approximate vector equality.
    return direction.Value() != prevData.direction.Value();
}

bool InputData::IsRadiusChanged(const InputData& prevData) const { return radius.Value() != prevData.radius.Value(); }

bool InputData::IsButtonsChanged(const InputData& prevData) const { return buttons != prevData.buttons; }

// Replaces a field, never combines it: base buttons 1 and new buttons 4 give 4, not 5. A direction
// change too small for the approximate test leaves the base as it was, so small steps can add up
// against it until they count.
void InputData::AdjustBaseData(InputData& baseData) const {
    if (IsDirectionChanged(baseData)) baseData.direction = direction;
    if (IsRadiusChanged(baseData)) baseData.radius = radius;
    if (IsButtonsChanged(baseData)) baseData.buttons = buttons;
}

// Runs the layout that the frame writer also uses, so the size and the bytes written stay in step.
int32_t InputData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::InputDataLayout);
}

std::string InputData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ direction: " + ObjectExtensions::OwnText(direction) + ", radius: " + ObjectExtensions::OwnText(radius) +
           ", buttons: " + ObjectExtensions::BinaryDigits(buttons) + " }";
}

}  // namespace Vornak::Common::Input
