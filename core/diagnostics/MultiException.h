#pragma once
// An error that carries two errors met together; its message names both, one
// per line, and its inner error is the first.

#include <exception>
#include <string>
#include <vector>

#include "base/Exceptions.h"

namespace Quellix::Ostrel {

class MultiException : public base::Exception {
public:
    MultiException(const std::exception_ptr& outer, const std::exception_ptr& inner)
        : base::Exception(MakeMessage(inner, outer), inner) {}
    const char* TypeName() const noexcept override { return "Quellix.Ostrel.MultiException"; }

    // The errors listed in the order top, next, theRest...; the inner error is top.
    static std::exception_ptr Create(const std::exception_ptr& top, const std::exception_ptr& next,
                                     const std::vector<std::exception_ptr>& theRest = {});
    // The inner error's part, a line feed, the outer error's part.
    static std::string MakeMessage(const std::exception_ptr& inner, const std::exception_ptr& outer);
};

}  // namespace Quellix::Ostrel
