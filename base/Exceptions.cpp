/*
 * Builds the message and log text of the exception kinds. Constructors add a parameter name or
 * JSON position before the base class stores the message, so what() already includes them.
 * ToString and DescribeException call each other to walk the chain of inner exceptions, outermost
 * first.
 */
#include "base/Exceptions.h"

#include <utility>

namespace base {

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

std::string Exception::ToString() const {
    std::string text = std::string(TypeName()) + ": " + message_;
    if (inner_) text += " ---> " + DescribeException(inner_);
    return text;
}

std::string DescribeException(const std::exception& e) {
    // The dynamic type decides: own kinds go through ToString, which brings in their inner
    // exceptions, while others give only what().
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->ToString();
    return std::string("std::exception: ") + e.what();
}

std::string DescribeException(const std::exception_ptr& e) {
    if (!e) return {};
    // An exception_ptr can be inspected only by rethrowing it.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& caught) {
        return DescribeException(caught);
    } catch (...) {
        return "unknown exception";
    }
}

namespace {

std::string WithParamName(std::string message, const std::string& paramName) {
    if (!paramName.empty()) message += " (Parameter '" + paramName + "')";
    return message;
}

std::string WithPosition(std::string message, const std::string& path, int line, int position) {
    if (line <= 0 && path.empty()) return message;
    if (!message.empty() && message.back() != '.') message += '.';
    message += " Path '" + path + "'";
    if (line > 0) {
        message += ", line " + std::to_string(line) + ", position " + std::to_string(position);
    }
    message += '.';
    return message;
}

}  // namespace

// The base is initialised before paramName_, so paramName is still intact when the message reads
// it.
ArgumentException::ArgumentException(std::string message, std::string paramName, std::exception_ptr inner)
    : SystemException(WithParamName(std::move(message), paramName), std::move(inner)),
      paramName_(std::move(paramName)) {}

DuplicateKeyException::DuplicateKeyException(std::string_view keyText)
    : ArgumentException("An item with the same key has already been added. Key: " + std::string(keyText)) {}

JsonException::JsonException(std::string message, std::string path, int lineNumber, int linePosition,
                             std::exception_ptr inner)
    : Exception(WithPosition(std::move(message), path, lineNumber, linePosition), std::move(inner)),
      path_(std::move(path)),
      lineNumber_(lineNumber),
      linePosition_(linePosition) {}

}  // namespace base
