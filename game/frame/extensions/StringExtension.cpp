/*
 * Copies the text between tags in one left-to-right pass.
 */
#include "game/frame/extensions/StringExtension.h"

namespace DravEngine::Extensions {

std::string StringExtension::RemoveAllTags(std::string_view str) {
    std::string result;
    result.reserve(str.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = str.find('<', from);
        const std::size_t close = open == std::string_view::npos ? open : str.find('>', open + 1);
        // For "a<1>b<2" the first round appends "a" and resumes at "b"; no ">" follows the second
        // "<", so the final append keeps "b<2".
        if (close == std::string_view::npos) break;
        result.append(str.substr(from, open - from));
        from = close + 1;
    }
    result.append(str.substr(from));
    return result;
}

}  // namespace DravEngine::Extensions
