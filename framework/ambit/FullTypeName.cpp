/*
 * Turns a type's mangled name into a dotted one, keeping the raw name when demangling fails.
 */
#include "framework/ambit/FullTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quellix::Ambit {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // Given no buffer, __cxa_demangle allocates with malloc, so the result must go back through
    // free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

}  // namespace Quellix::Ambit
