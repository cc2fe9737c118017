/*
 * Cuts a text into views without copying, so the text must outlive the pieces.
 */
#include "framework/ambit/TextSplit.h"

namespace Quellix::Ambit {

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator, SplitOptions options) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    for (;;) {
        // An empty separator never matches, giving the whole text as one piece.
        const std::size_t next = separator.empty() ? std::string_view::npos : text.find(separator, at);
        const std::string_view piece =
            text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        // "a,,b" gives "a", "", "b", or just "a", "b" with RemoveEmptyEntries.
        if (!piece.empty() || options == SplitOptions::None) pieces.push_back(piece);
        if (next == std::string_view::npos) return pieces;
        at = next + separator.size();
    }
}

}  // namespace Quellix::Ambit
