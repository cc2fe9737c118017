#include "framework/observing/Variables.h"

namespace Quellix {

std::string ObjectVariable::ToString() const {
    if (Value.is_null()) return "{}";
    // Text that is not UTF-8 must not make the text form throw.
    return Value.dump(-1, ' ', false, engine::json::Node::error_handler_t::replace);
}

}  // namespace Quellix
