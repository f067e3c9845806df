/*
 * Checks how language codes are normalised, mapped to folder names through the scripts'
 * languageNameFromLCID table, and accepted or refused as keys. The setting source is global, so
 * the test that installs one also clears it.
 */
#include <gtest/gtest.h>

#include "engine/core/Language.h"
#include "tests/support/ScriptTestState.h"

using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

TEST(Language, NormalisedCodes) {
    struct Case {
        const char* code;
        const char* expected;
    };
    // Codes come out in lower case with underscores. A region is dropped in en-US and after a
    // script in sr-Latn-RS, but kept in pt_BR. For Chinese, Hans, CN and SG give zh_hans, while TW
    // and the bare code give zh_hant.
    for (const Case& c : {Case{"en-US", "en"}, Case{"sr-Latn-RS", "sr_latn"}, Case{"pt_BR", "pt_br"}, Case{"DE", "de"},
                          Case{"zh_CN", "zh_hans"}, Case{"zh-TW", "zh_hant"}, Case{"zh", "zh_hant"},
                          Case{"zh-Hans-HK", "zh_hans"}, Case{"zh_SG", "zh_hans"}, Case{"", ""}, Case{"-", ""}})
        EXPECT_EQ(KX::NormaliseLanguageCode(c.code), c.expected) << c.code;
}

TEST(Language, NamesComeFromTheScriptsTable) {
    KX::SetLanguageSettingSource(nullptr);
    EXPECT_EQ(KX::GetLanguage(), "en.lproj");
    ScriptTestState lua(false);
    lua.Run(
        "languageNameFromLCID = { de = 'de.lproj', fr = 'fr.lproj', zh_hans = 'zh-Hans.lproj' }\n"
        "language = 'fr-FR'");
    EXPECT_EQ(KX::LanguageNameFor("de-AT"), "de.lproj");
    EXPECT_EQ(KX::LanguageNameFor("zh_CN"), "zh-Hans.lproj");
    EXPECT_EQ(KX::LanguageNameFor(""), "en.lproj");
    // The script's language 'fr-FR' is reduced to fr before the table is read.
    EXPECT_EQ(KX::GetDefaultLanguage(), "fr.lproj");

    utf8string setting;
    // Captured by reference, so later assignments to setting take effect without installing the
    // source again.
    KX::SetLanguageSettingSource([&setting]() { return setting; });
    EXPECT_EQ(KX::GetLanguage(), "fr.lproj") << "an empty setting falls back to the default language";
    setting = "de";
    EXPECT_EQ(KX::GetLanguage(), "de.lproj");
    setting = "xx";
    EXPECT_EQ(KX::GetLanguage(), "en.lproj") << "an unknown setting is not the default language";
    // The source refers to a local variable, so it must be removed before that variable goes out
    // of scope.
    KX::SetLanguageSettingSource(nullptr);
}

// Only a key the scripts offer, shaped like a language tag, may name the
// language folders; English, the default, always may.
TEST(Language, OnlyOfferedTagShapedKeysAreAccepted) {
    ScriptTestState lua(false);
    lua.Run(
        "languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj', zh_hans = 'zh-Hans.lproj', "
        "['../../x'] = 'x.lproj', ['de/..'] = 'y.lproj' }");
    struct Case {
        const char* code;
        bool offered;
        const char* key;
    };
    // An accepted key keeps its spelling and loses only the .lproj suffix, so zh-Hans stays
    // zh-Hans; a refused one becomes "en". The keys "../../x" and "de/.." are in the table, yet
    // their shape rules them out.
    for (const Case& c :
         {Case{"de", true, "de"}, Case{"de.lproj", true, "de"}, Case{"en", true, "en"},
          Case{"zh-Hans", true, "zh-Hans"}, Case{"zh_hans.lproj", true, "zh_hans"}, Case{"fr", false, "en"},
          Case{"../../x", false, "en"}, Case{"de/..", false, "en"}, Case{"d", false, "en"}, Case{"deu_", false, "en"},
          Case{"de_x_y", false, "en"}, Case{"", false, "en"}, Case{"de\\x", false, "en"}}) {
        EXPECT_EQ(KX::IsOfferedLanguage(c.code), c.offered) << c.code;
        EXPECT_EQ(KX::OfferedLanguageKey(c.code), c.key) << c.code;
    }
    lua.Run("languageNameFromLCID = nil");
    EXPECT_TRUE(KX::IsOfferedLanguage("en.lproj"));
    EXPECT_FALSE(KX::IsOfferedLanguage("de"));
}

}  // namespace
