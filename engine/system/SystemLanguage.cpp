/*
 * Turns a locale name into a language, a language code and a country. ReadLocaleFromEnvironment
 * picks the variable and ReadLocale splits its value, looks the language up in a fixed table and
 * then refines Chinese by country. Parts that can't be used leave the defaults of LocaleFacts in
 * place.
 */
#include "engine/system/SystemLanguage.h"

#include <cstdlib>
#include <utility>

namespace engine {
namespace {

struct Code {
    std::string_view code;
    SystemLanguage language;
};

// Several codes may share a language, such as "nb", "nn" and "no" for Norwegian. Codes must be
// lower case, because the lookup compares them with the lowered name, and distinct, because its
// loop runs on after a match and a later duplicate would win.
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},       {"fil", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

// Plain ASCII ranges keep the answer independent of the C locale. Empty text is refused, so a
// missing language or territory counts as unusable.
bool IsLetters(std::string_view text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return !text.empty();
}

std::string Cased(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

LocaleFacts ReadLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    LocaleFacts facts;
    // "C", "C.UTF-8" and "POSIX" (five letters) name no language and end here with English and
    // "US".
    if (!IsLetters(language) || language.size() > 3 || Cased(language, false) == "c") return facts;
    facts.languageCode = Cased(language, false);
    // From here the name is well formed, so a code missing from the table reports Unknown instead
    // of the English default, with its code kept.
    facts.language = SystemLanguage::Unknown;
    for (const Code& code : kCodes) {
        if (code.code == facts.languageCode) facts.language = code.language;
    }
    // A bare "de" or a numeric territory as in "es_419" leaves the country at "US".
    if (IsLetters(territory) && territory.size() <= 3) facts.country = Cased(territory, true);
    // The script follows the country: "zh_SG" becomes ChineseSimplified and "zh_HK"
    // ChineseTraditional. A bare "zh" has the default country "US" and stays Chinese.
    if (facts.language == SystemLanguage::Chinese) {
        if (facts.country == "CN" || facts.country == "SG") facts.language = SystemLanguage::ChineseSimplified;
        if (facts.country == "TW" || facts.country == "HK" || facts.country == "MO") {
            facts.language = SystemLanguage::ChineseTraditional;
        }
    }
    return facts;
}

LocaleFacts ReadLocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with text decides, even if its value is unusable: LC_ALL=C hides
        // LANG=de_DE and gives English.
        if (value != nullptr && *value != '\0') return ReadLocale(value);
    }
    return LocaleFacts{};
}

}  // namespace engine
