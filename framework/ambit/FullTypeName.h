#pragma once
// The full source name of a type, namespaces joined by "." as the
// framework's logs and object names show them.

#include <string>
#include <typeinfo>

namespace Quellix::Ambit {

std::string FullTypeName(const std::type_info& type);

}  // namespace Quellix::Ambit
