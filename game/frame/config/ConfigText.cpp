/*
 * Reads configuration texts and runs their parsers, turning failures of either step into
 * exceptions that carry the resource path.
 */
#include "game/frame/config/ConfigText.h"

#include "base/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <exception>

namespace Vornak::Config {

std::string LoadConfigText(std::string_view resourcePath) {
    const engine::Ref<engine::TextAsset> text = engine::Resources::Load<engine::TextAsset>(resourcePath);
    if (!text) {
        throw base::FileNotFoundException("The configuration text '" + std::string(resourcePath) + "' was not found.");
    }
    // Returns a separate copy, so the result does not depend on the asset reference, which ends
    // here.
    return std::string(text->text());
}

void ParseConfigText(std::string_view resourcePath, const std::function<void()>& parse) {
    try {
        // Only a JsonException is rewrapped; anything else the callback throws passes through
        // unchanged.
        parse();
    } catch (const base::JsonException& e) {
        // The reader's text already ends with the path and the position.
        throw base::JsonException(
            "The configuration text '" + std::string(resourcePath) + "' is malformed: " + e.what(), {}, 0, 0,
            std::current_exception());
    }
}

}  // namespace Vornak::Config
