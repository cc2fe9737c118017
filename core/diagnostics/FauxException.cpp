/*
 * Marks errors as already reported by wrapping them in a FauxException, which IsFaux recognises by
 * rethrowing and catching that type.
 */
#include "core/diagnostics/FauxException.h"

namespace Quellix::Ostrel {

const std::exception_ptr& FauxException::Default() {
    static const std::exception_ptr instance = std::make_exception_ptr(FauxException());
    return instance;
}

bool FauxException::IsFaux(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const FauxException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr FauxException::Silence(const std::exception_ptr& other) {
    if (!other) return Default();
    // Silencing twice adds no second wrapper, so the original error stays one level down.
    if (IsFaux(other)) return other;
    return std::make_exception_ptr(FauxException(other));
}

}  // namespace Quellix::Ostrel
