// The localisation package over the terms in assets/: initialisation,
// switching languages with its notification, formatted terms, and missing
// terms, languages and resources.

#include "engine/localization/LocalizationService.h"
#include "engine/runtime/Engine.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Points the headless engine at the assets of the source tree, so both tests read the project's
// own term files and their expected texts must follow those files.
HeadlessEngine::Options ProjectAssets() {
    HeadlessEngine::Options options;
    options.assetsPath = testing::SourceDir() / "assets";
    return options;
}

// The third field is the code that SetCurrentLanguage takes and CurrentLanguage returns.
const LanguageEntry kEnglish{"English", "Localization/en", "en", "en.json"};
const LanguageEntry kGerman{"Deutsch", "Localization/de", "de", "de.json"};
const LanguageEntry kRussian{"Русский", "Localization/ru", "ru", "ru.json"};

TEST(LocalizationTest, TermsFollowTheCurrentLanguage) {
    HeadlessEngine h(ProjectAssets());
    std::vector<std::string> changes;
    // Added before Initialize, because Initialize notifies too: its "en" is the first entry
    // expected in changes.
    Localization::LanguageChanged().Add([&](const std::string& code) { changes.push_back(code); });
    Localization::Initialize(kEnglish, {kEnglish, kGerman, kRussian});
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(Localization::GetTermTranslation("Play"), "Play");
    // The arguments fill the placeholders by position: 3 and 20 give "3 of 20".
    EXPECT_EQ(Localization::GetTermTranslation("Place", 3, 20), "3 of 20");

    EXPECT_TRUE(Localization::SetCurrentLanguage("de"));
    EXPECT_EQ(Localization::GetTermTranslation("Play"), "Spielen");
    EXPECT_EQ(Localization::GetTermTranslation("Mass", 1250), "Masse: 1250");
    EXPECT_TRUE(Localization::SetCurrentLanguage("ru"));
    EXPECT_EQ(Localization::GetTermTranslation("Settings"), "Настройки");
    EXPECT_TRUE(Localization::SetCurrentLanguage("ru"));  // already current: no notification
    // Initialize and three switches make four settings but three notifications, since the second
    // "ru" changes nothing and yet returns true.
    EXPECT_EQ(changes, (std::vector<std::string>{"en", "de", "ru"}));
    EXPECT_TRUE(h.logged().empty());
}

TEST(LocalizationTest, MissingPiecesFallBackAndAreLoggedOnce) {
    HeadlessEngine h(ProjectAssets());
    LocalizationService& package = h.engine().localization();
    package.Initialize(kGerman, {kEnglish});
    EXPECT_EQ(package.languages().size(), 2u);  // the current one joins the list

    // Neither code is in the list. "DE-at" does not fall back to "de", and a refused switch leaves
    // the current language as it was.
    EXPECT_FALSE(package.SetCurrentLanguage("DE-at"));
    EXPECT_FALSE(package.SetCurrentLanguage("ja"));
    EXPECT_EQ(package.currentLanguage(), "de");

    EXPECT_EQ(package.GetTermTranslation("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(package.GetTermTranslation("NoSuchTerm"), "NoSuchTerm");
    // A text whose placeholders the arguments do not fill stays as it is.
    EXPECT_EQ(package.GetTermTranslation("Place", 1), "{0} von {1}");
    const std::vector<std::string> warnings = h.LoggedMessages(LogType::Warning);
    // One warning for each refused language, one for NoSuchTerm although it was asked for twice,
    // and one for the text left unfilled.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[1].find("\"ja\""), std::string::npos);
    EXPECT_NE(warnings[2].find("NoSuchTerm"), std::string::npos);

    // Empties the log so that the error count below belongs to the next Initialize alone.
    h.ClearLog();
    package.Initialize({"Klingon", "Localization/tlh", "tlh", ""}, {});
    // The language becomes current even though its terms cannot be loaded. Lookups then return the
    // key, so "Play" here is the term's name and not an English text.
    EXPECT_EQ(package.currentLanguage(), "tlh");
    EXPECT_EQ(package.GetTermTranslation("Play"), "Play");
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
