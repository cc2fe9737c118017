/*
 * Names a feature by its object's real class, so derived features need no override.
 */
#include "framework/app/Feature.h"

#include "framework/ambit/FullTypeName.h"

namespace Quellix {

std::string Feature::ToString() const { return Ambit::FullTypeName(typeid(*this)); }

}  // namespace Quellix
