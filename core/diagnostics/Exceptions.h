#pragma once
// Exception helpers.

#include <exception>
#include <string>

#include "core/diagnostics/FauxException.h"

namespace Quellix::Ostrel {

class Exceptions {
public:
    // Code that has already reported an error hands on Silenced(error).
    static std::exception_ptr Silenced(const std::exception_ptr& self) { return FauxException::Silence(self); }

    // The error's message: what() of any standard exception; empty for none
    // or for something that is not one.
    static std::string MessageOf(const std::exception_ptr& error);
    // The readable name of the error's type, "InvalidOperationException" and the like.
    static std::string TypeNameOf(const std::exception& error);
};

}  // namespace Quellix::Ostrel
