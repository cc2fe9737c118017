#pragma once
// Markup removal for ability texts.

#include <string>
#include <string_view>

namespace DravEngine::Extensions {

class StringExtension {
public:
    // The text without its markup tags: every "<" up to the next ">" (the
    // expression "</?[^>]*>"), opening or closing. A "<" with no ">" after it stays.
    static std::string RemoveAllTags(std::string_view str);
};

}  // namespace DravEngine::Extensions
