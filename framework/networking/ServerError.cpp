/*
 * Recognises the services' error line at the start of a reply and splits it into code and message.
 */
#include "framework/networking/ServerError.h"

#include "base/NumberParse.h"
#include "framework/ambit/TextSplit.h"

namespace Quellix {

std::optional<ServerError> ServerError::Create(std::string_view responseString) {
    using Ambit::SplitOptions;
    const auto lines = Ambit::SplitText(responseString, ";;;", SplitOptions::RemoveEmptyEntries);
    if (lines.empty() || !lines.front().starts_with("Error::")) return std::nullopt;
    // "Error::12::Busy;;;more" gives code 12 and message "Busy". Empty parts are dropped, so
    // "Error::12::" has only two and gives none.
    const auto parts = Ambit::SplitText(lines.front(), "::", SplitOptions::RemoveEmptyEntries);
    if (parts.size() < 3) return std::nullopt;
    std::int32_t code = 0;
    if (!base::TryParseNumber(parts[1], code)) return std::nullopt;
    return ServerError{code, std::string(parts[2])};
}

}  // namespace Quellix
