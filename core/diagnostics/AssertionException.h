#pragma once
// The platform's assertion failure: a message, and the user's own message.

#include <string>

#include "base/Exceptions.h"

namespace Quellix::Ostrel {

class AssertionException : public base::Exception {
public:
    AssertionException(std::string message, std::string userMessage)
        : base::Exception(std::move(message)), m_UserMessage(std::move(userMessage)) {}
    const char* TypeName() const noexcept override { return "AssertionException"; }
    const std::string& UserMessage() const { return m_UserMessage; }

private:
    std::string m_UserMessage;
};

}  // namespace Quellix::Ostrel
