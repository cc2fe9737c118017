#pragma once
// The text of the preference file:
//
//   VornakPrefs<TAB>1
//   i<TAB>key<TAB>-12            32-bit integer, decimal
//   f<TAB>key<TAB>0.1            32-bit float, shortest round-trip form (also inf, -inf, nan)
//   s<TAB>key<TAB>text
//   end<TAB>3                    the number of entries
//
// Every line ends in a line feed. Keys and texts are kept byte for byte:
// backslash, tab, line feed, carriage return and the other control bytes
// are escaped (\\ \t \n \r \xHH); every other byte stands as it is, UTF-8 or
// not. The closing line makes a truncated file detectable.

#include "engine/prefs/PrefValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefsFile {
public:
    static std::string Write(const PrefEntries& entries);
    // The entries, or none for text that is not in the form above (with the
    // reason in `error`).
    static std::optional<PrefEntries> Read(std::string_view text, std::string& error);
};

}  // namespace engine
