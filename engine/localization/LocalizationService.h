#pragma once
// The localisation package: the available languages, the current one, and
// its terms, read from the language's text resource when it becomes
// current. A term missing from the current language answers the term
// itself (and is logged once as a warning); a text whose format does not
// fit its arguments answers the text unformatted. `LanguageChanged` gets
// the new code after every change of the current language.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/localization/LanguageEntry.h"

namespace engine {

class LogService;
class ResourceStore;

class LocalizationService {
public:
    LocalizationService(ResourceStore& resources, LogService& log) : resources_(resources), log_(log) {}

    // Makes `current` the current language (added to the list when missing).
    void Initialize(const LanguageEntry& current, std::vector<LanguageEntry> available);
    const std::vector<LanguageEntry>& languages() const { return languages_; }

    // "" before Initialize.
    const std::string& currentLanguage() const { return current_.code; }
    // A code of the available languages (exactly as configured); any other
    // is refused with a warning and changes nothing. Answers whether it is
    // now current.
    bool SetCurrentLanguage(std::string_view code);

    template <class... Args>
    std::string GetTermTranslation(std::string_view term, const Args&... args) {
        const std::string& text = Text(term);
        if constexpr (sizeof...(Args) == 0) {
            return text;
        } else {
            try {
                return base::Format(text, args...);
            } catch (const base::FormatException&) {
                ReportBadFormat(term);
                return text;
            }
        }
    }

    base::Event<const std::string&> LanguageChanged;

private:
    const std::string& Text(std::string_view term);
    void Load(const LanguageEntry& entry);
    void ReportBadFormat(std::string_view term);

    ResourceStore& resources_;
    LogService& log_;
    std::vector<LanguageEntry> languages_;
    LanguageEntry current_;
    std::map<std::string, std::string, std::less<>> terms_;
    std::set<std::string, std::less<>> reported_;
    std::string missing_;
};

// The static facade over the running engine's package.
class Localization {
public:
    static void Initialize(const LanguageEntry& current, std::vector<LanguageEntry> available);
    static const std::string& CurrentLanguage();
    static bool SetCurrentLanguage(std::string_view code);
    template <class... Args>
    static std::string GetTermTranslation(std::string_view term, const Args&... args) {
        return Service().GetTermTranslation(term, args...);
    }
    static base::Event<const std::string&>& LanguageChanged() { return Service().LanguageChanged; }

private:
    static LocalizationService& Service();
};

}  // namespace engine
