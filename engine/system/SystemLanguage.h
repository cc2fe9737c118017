#pragma once
// The engine's system languages, with the engine's values, and the reading
// of them (and of the country) from the locale settings: LC_ALL, then
// LC_MESSAGES, then LANG ("pt_BR.UTF-8"); without a usable one, English
// and "US".

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
    Hindi = 43,
};

struct LocaleFacts {
    SystemLanguage language = SystemLanguage::English;
    std::string languageCode = "en";  // lower case, two or three letters
    std::string country = "US";       // upper case
};

// From a locale name such as "pt_BR.UTF-8", "de_DE@euro", "fil_PH", "C".
LocaleFacts ReadLocale(std::string_view locale);
// From the process's locale settings.
LocaleFacts ReadLocaleFromEnvironment();

}  // namespace engine
