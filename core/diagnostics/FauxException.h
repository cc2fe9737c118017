#pragma once
// An error that stands for one already reported: the log facade does not
// report it again.

#include <exception>
#include <string>

#include "base/Exceptions.h"

namespace Quellix::Ostrel {

class FauxException : public base::Exception {
public:
    FauxException() : base::Exception("(faux exception, please disregard)") {}
    explicit FauxException(std::exception_ptr inner)
        : base::Exception("(inner exception has been silenced)", std::move(inner)) {}
    const char* TypeName() const noexcept override { return "Quellix.Ostrel.FauxException"; }

    // The shared "(faux exception, please disregard)".
    static const std::exception_ptr& Default();
    // Default for none; other itself when already faux; else other wrapped.
    static std::exception_ptr Silence(const std::exception_ptr& other);
    static bool IsFaux(const std::exception_ptr& error);
};

}  // namespace Quellix::Ostrel
