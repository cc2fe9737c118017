#pragma once
// The exception kinds the original's runtime threw, with its default texts.
// `what()` is the exception's message; `ToString()` gives "TypeName: message"
// followed by the inner exceptions, the form logs print.

#include <exception>
#include <string>
#include <string_view>

namespace base {

class Exception : public std::exception {
public:
    explicit Exception(std::string message = "Exception of type 'System.Exception' was thrown.",
                       std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    const std::exception_ptr& InnerException() const noexcept { return inner_; }
    virtual const char* TypeName() const noexcept { return "System.Exception"; }

    // "TypeName: message", then " ---> " and the inner exception's text for each level.
    std::string ToString() const;

private:
    std::string message_;
    std::exception_ptr inner_;
};

// "TypeName: message" of any exception: base kinds print their type name,
// other standard exceptions their what().
std::string DescribeException(const std::exception& e);
std::string DescribeException(const std::exception_ptr& e);

#define VORNAK_BASE_EXCEPTION(Name, Parent, FullName, DefaultMessage)                           \
    class Name : public Parent {                                                                \
    public:                                                                                     \
        explicit Name(std::string message = DefaultMessage, std::exception_ptr inner = nullptr) \
            : Parent(std::move(message), std::move(inner)) {}                                   \
        const char* TypeName() const noexcept override { return FullName; }                     \
    };

VORNAK_BASE_EXCEPTION(SystemException, Exception, "System.SystemException", "System error.")
VORNAK_BASE_EXCEPTION(InvalidOperationException, SystemException, "System.InvalidOperationException",
                      "Operation is not valid due to the current state of the object.")
VORNAK_BASE_EXCEPTION(NotSupportedException, SystemException, "System.NotSupportedException",
                      "Specified method is not supported.")
VORNAK_BASE_EXCEPTION(NotImplementedException, SystemException, "System.NotImplementedException",
                      "The method or operation is not implemented.")
VORNAK_BASE_EXCEPTION(InvalidCastException, SystemException, "System.InvalidCastException",
                      "Specified cast is not valid.")
VORNAK_BASE_EXCEPTION(NullReferenceException, SystemException, "System.NullReferenceException",
                      "Object reference not set to an instance of an object.")
VORNAK_BASE_EXCEPTION(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException",
                      "Index was outside the bounds of the array.")
VORNAK_BASE_EXCEPTION(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException",
                      "The given key was not present in the dictionary.")
VORNAK_BASE_EXCEPTION(FormatException, SystemException, "System.FormatException",
                      "One of the identified items was in an invalid format.")
VORNAK_BASE_EXCEPTION(OverflowException, SystemException, "System.OverflowException",
                      "Arithmetic operation resulted in an overflow.")
VORNAK_BASE_EXCEPTION(IOException, SystemException, "System.IO.IOException", "I/O error occurred.")
VORNAK_BASE_EXCEPTION(TimeoutException, SystemException, "System.TimeoutException", "The operation has timed out.")
// The file kinds. Other I/O failures are plain IOExceptions whose message
// says what happened ("Disk full. ...", "Sharing violation on path ...").
VORNAK_BASE_EXCEPTION(FileNotFoundException, IOException, "System.IO.FileNotFoundException",
                      "Unable to find the specified file.")
VORNAK_BASE_EXCEPTION(DirectoryNotFoundException, IOException, "System.IO.DirectoryNotFoundException",
                      "Attempted to access a path that is not on the disk.")
VORNAK_BASE_EXCEPTION(DriveNotFoundException, IOException, "System.IO.DriveNotFoundException",
                      "Attempted to access a drive that is not available.")
VORNAK_BASE_EXCEPTION(PathTooLongException, IOException, "System.IO.PathTooLongException",
                      "The specified file name or path is too long, or a component of the specified path is too long.")
VORNAK_BASE_EXCEPTION(UnauthorizedAccessException, SystemException, "System.UnauthorizedAccessException",
                      "Attempted to perform an unauthorized operation.")
VORNAK_BASE_EXCEPTION(SecurityException, SystemException, "System.Security.SecurityException", "Security error.")

#undef VORNAK_BASE_EXCEPTION

// Argument errors carry the argument's name; the message then ends in
// " (Parameter 'name')".
class ArgumentException : public SystemException {
public:
    explicit ArgumentException(std::string message = "Value does not fall within the expected range.",
                               std::string paramName = {}, std::exception_ptr inner = nullptr);
    const std::string& ParamName() const noexcept { return paramName_; }
    const char* TypeName() const noexcept override { return "System.ArgumentException"; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName = {}, std::string message = "Value cannot be null.")
        : ArgumentException(std::move(message), std::move(paramName)) {}
    const char* TypeName() const noexcept override { return "System.ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName = {}, std::string message = "Specified argument was out of the range of valid values.")
        : ArgumentException(std::move(message), std::move(paramName)) {}
    const char* TypeName() const noexcept override { return "System.ArgumentOutOfRangeException"; }
};

// Adding a key that is already present.
class DuplicateKeyException : public ArgumentException {
public:
    // The runtime's text: "An item with the same key has already been added. Key: {key}".
    explicit DuplicateKeyException(std::string_view keyText);
    const char* TypeName() const noexcept override { return "System.ArgumentException"; }
};

// Malformed JSON or a JSON value that does not fit its target. Carries the
// path of the member and, for text errors, the line and column (1-based; 0
// where unknown).
class JsonException : public Exception {
public:
    explicit JsonException(std::string message, std::string path = {}, int lineNumber = 0, int linePosition = 0,
                           std::exception_ptr inner = nullptr);
    const std::string& Path() const noexcept { return path_; }
    int LineNumber() const noexcept { return lineNumber_; }
    int LinePosition() const noexcept { return linePosition_; }
    const char* TypeName() const noexcept override { return "Newtonsoft.Json.JsonException"; }

private:
    std::string path_;
    int lineNumber_;
    int linePosition_;
};

}  // namespace base
