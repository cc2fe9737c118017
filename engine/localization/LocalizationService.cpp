/*
 * Keeps one language's terms in memory and answers lookups from them. Initialize and
 * SetCurrentLanguage both switch through Load, which replaces the terms and then raises
 * LanguageChanged. Text serves lookups and remembers which missing terms it has logged. The static
 * Localization functions forward to the running engine's service.
 */
#include "engine/localization/LocalizationService.h"

#include <nlohmann/json.hpp>

#include "engine/log/LogService.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"

namespace engine {

void LocalizationService::Initialize(const LanguageEntry& current, std::vector<LanguageEntry> available) {
    languages_ = std::move(available);
    bool listed = false;
    // Entries are matched by code alone. Load below still uses the entry passed in, even if the
    // listed one differs in other fields.
    for (const LanguageEntry& entry : languages_) listed = listed || entry.code == current.code;
    if (!listed) languages_.push_back(current);
    Load(current);
}

bool LocalizationService::SetCurrentLanguage(std::string_view code) {
    for (const LanguageEntry& entry : languages_) {
        if (entry.code != code) continue;
        // Choosing the current language again answers true without a reload or an event.
        if (entry.code != current_.code) Load(entry);
        return true;
    }
    log_.Write(LogType::Warning, LogOption::NoStacktrace,
               "Localization: the language \"" + std::string(code) + "\" is not available");
    return false;
}

void LocalizationService::Load(const LanguageEntry& entry) {
    // The old state goes first, so after a failed load the new language is current with no terms
    // and lookups answer the term itself. Clearing reported_ lets missing terms be logged again
    // for the new language.
    terms_.clear();
    reported_.clear();
    current_ = entry;
    const Ref<TextAsset> asset = resources_.Load<TextAsset>(entry.resource);
    if (!asset) {
        log_.Write(LogType::Error, LogOption::NoStacktrace,
                   "Localization: the terms of \"" + entry.code + "\" (" + entry.resource + ") were not found");
    } else {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object and lands in the error branch.
        const nlohmann::json terms = nlohmann::json::parse(asset->text(), nullptr, false);
        if (!terms.is_object()) {
            log_.Write(LogType::Error, LogOption::NoStacktrace,
                       "Localization: the terms of \"" + entry.code + "\" are not a JSON object of texts");
        } else {
            for (const auto& [term, text] : terms.items()) {
                // Values that are not texts are skipped and later count as missing terms.
                if (text.is_string()) terms_.emplace(term, text.get<std::string>());
            }
        }
    }
    // Raised last, and after a failed load too, so listeners already see the new terms.
    LanguageChanged.Invoke(current_.code);
}

// The reference is good until the next Load or, for a missing term, until the next missing one.
// GetTermTranslation copies or formats it at once.
const std::string& LocalizationService::Text(std::string_view term) {
    const auto found = terms_.find(term);
    if (found != terms_.end()) return found->second;
    // emplace reports true just for the first insertion, which limits the warning to one per term
    // and load.
    if (reported_.emplace(term).second) {
        log_.Write(LogType::Warning, LogOption::NoStacktrace,
                   "Localization: no text for \"" + std::string(term) + "\" in \"" + current_.code + "\"");
    }
    // Stored in a member because the returned reference must outlive this call.
    missing_ = term;
    return missing_;
}

void LocalizationService::ReportBadFormat(std::string_view term) {
    log_.Write(LogType::Warning, LogOption::NoStacktrace,
               "Localization: the text of \"" + std::string(term) + "\" does not fit its arguments");
}

void Localization::Initialize(const LanguageEntry& current, std::vector<LanguageEntry> available) {
    Service().Initialize(current, std::move(available));
}
const std::string& Localization::CurrentLanguage() { return Service().currentLanguage(); }
bool Localization::SetCurrentLanguage(std::string_view code) { return Service().SetCurrentLanguage(code); }
// Looked up on each call, so no reference to an earlier engine is kept.
LocalizationService& Localization::Service() { return Engine::Current().localization(); }

}  // namespace engine
