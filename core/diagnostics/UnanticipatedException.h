#pragma once
// Raised for states the code does not expect to reach.

#include <exception>
#include <string>

#include "base/Exceptions.h"

namespace Quellix::Ostrel {

class UnanticipatedException : public base::NotImplementedException {
public:
    explicit UnanticipatedException(std::string message) : base::NotImplementedException(std::move(message)) {}
    explicit UnanticipatedException(std::exception_ptr inner)
        : base::NotImplementedException("Unanticipated exception case!", std::move(inner)) {}
    const char* TypeName() const noexcept override { return "Quellix.Ostrel.UnanticipatedException"; }
};

}  // namespace Quellix::Ostrel
