/*
 * Reads the message or the type name out of an error. An exception_ptr can only be inspected by
 * rethrowing it, so MessageOf throws and catches within itself.
 */
#include "core/diagnostics/Exceptions.h"

#include <typeinfo>

#include "core/text/TypeMembers.h"

namespace Quellix::Ostrel {

std::string Exceptions::MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

std::string Exceptions::TypeNameOf(const std::exception& error) {
    if (const auto* known = dynamic_cast<const base::Exception*>(&error)) {
        const std::string full = known->TypeName();
        // Keeps what follows the last dot: "Quellix.Ostrel.FauxException" gives "FauxException".
        const auto dot = full.rfind('.');
        return dot == std::string::npos ? full : full.substr(dot + 1);
    }
    return TypeMembers::NiceName(typeid(error));
}

}  // namespace Quellix::Ostrel
