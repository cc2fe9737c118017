#pragma once

#include <string>

namespace engine {

// One language of the localisation package: its terms are the text
// resource `resource` (a JSON object of term to text under assets/).
struct LanguageEntry {
    std::string name;            // shown to the player ("Deutsch")
    std::string resource;        // "Localization/de"
    std::string code;            // "de"
    std::string remoteFileName;  // kept for configuration; nothing downloads it
    friend bool operator==(const LanguageEntry&, const LanguageEntry&) = default;
};

}  // namespace engine
