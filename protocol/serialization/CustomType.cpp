#include "protocol/serialization/CustomType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace DWebSockets::Serialization {

std::string CustomType::FullName() const {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info_->info.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : info_->info.name();
    // Namespaces and nesting read as the dotted names the original's runtime printed.
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
        name.replace(at, 2, ".");
        ++at;
    }
    return name;
}

}  // namespace DWebSockets::Serialization
