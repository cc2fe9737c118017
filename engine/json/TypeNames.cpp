/*
 * Turns a C++ qualified name into a dotted one in a single pass, dropping spaces.
 */
#include "engine/json/TypeNames.h"

namespace engine::json::detail {

std::string DottedName(std::string_view cppName) {
    std::string out;
    out.reserve(cppName.size());
    for (std::size_t i = 0; i < cppName.size(); ++i) {
        if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            out += '.';
            ++i;
        } else if (cppName[i] != ' ') {
            out += cppName[i];
        }
    }
    // A leading "::" leaves a dot in front: "::A::B" is ".A.B" until here.
    if (out.rfind(".", 0) == 0) out.erase(0, 1);
    return out;
}

}  // namespace engine::json::detail
