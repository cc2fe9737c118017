#pragma once
// The analytics client's own error: "ZelkorCloud (package) client errored: "
// followed by the reporter's readable type name, a point and the context in
// double quotation marks ("LogQueue.Receive"); without a context, the type
// name alone.

#include <string>
#include <string_view>
#include <typeinfo>

#include "base/Exceptions.h"

namespace Quellix::ZTR {

class ZTRClientException : public base::Exception {
public:
    static constexpr std::string_view PREFIX = "ZelkorCloud (package) client errored: ";

    ZTRClientException(const std::type_info& reporter, std::string_view context);
    template <class T>
    ZTRClientException(const T& reporter, std::string_view context) : ZTRClientException(typeid(reporter), context) {}

    const char* TypeName() const noexcept override { return "Quellix.ZTR.ZTRClientException"; }

    static std::string MakeMessage(const std::type_info& reporter, std::string_view context);
};

}  // namespace Quellix::ZTR
