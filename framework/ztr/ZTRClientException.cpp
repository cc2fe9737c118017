/*
 * Composes the exception's text from the reporter's type and a context; MakeMessage is static
 * because it runs for the base class's constructor, before this object's own part exists.
 */
#include "framework/ztr/ZTRClientException.h"

#include "core/text/TypeMembers.h"

namespace Quellix::ZTR {

ZTRClientException::ZTRClientException(const std::type_info& reporter, std::string_view context)
    : base::Exception(MakeMessage(reporter, context)) {}

std::string ZTRClientException::MakeMessage(const std::type_info& reporter, std::string_view context) {
    std::string message(PREFIX);
    message += '"';
    message += Ostrel::TypeMembers::NiceName(reporter);
    if (!context.empty()) {
        message += '.';
        message += context;
    }
    message += '"';
    return message;
}

}  // namespace Quellix::ZTR
