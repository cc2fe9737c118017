#pragma once
// Numbers for the in-match HUD and the leaderboards: whole numbers with a
// space between groups of three digits ("1 234 567", "-1 234").

#include <string>

namespace DravEngine::Extensions {

class IntExtension {
public:
    static std::string FormatWithSpaces(int number);
};

}  // namespace DravEngine::Extensions
