#pragma once
// An exception raised on the Java side of the bridge. Its message is the
// Java exception's text: "<java class>: <message>".

#include "base/Exceptions.h"

namespace platform {

class AndroidJavaException : public base::Exception {
public:
    using base::Exception::Exception;
    const char* TypeName() const noexcept override { return "AndroidJavaException"; }
};

}  // namespace platform
