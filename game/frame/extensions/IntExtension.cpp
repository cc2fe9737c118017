/*
 * Formats an int with the "n0" format and invariant number settings whose group separator is a
 * space; the settings are built on the first call and reused.
 */
#include "game/frame/extensions/IntExtension.h"

#include "base/NumberFormat.h"

namespace DravEngine::Extensions {

namespace {

base::NumberFormatInfo SpaceGrouped() {
    base::NumberFormatInfo info = base::NumberFormatInfo::Invariant();
    info.groupSeparator = " ";
    return info;
}

}  // namespace

std::string IntExtension::FormatWithSpaces(int number) {
    static const base::NumberFormatInfo info = SpaceGrouped();
    return base::ToString(number, "n0", info);
}

}  // namespace DravEngine::Extensions
