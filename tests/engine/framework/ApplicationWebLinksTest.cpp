// Links to the maker's site: the page address with the installation's query,
// opening it in the browser, and the site notification that only logs.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInOpener.h"

namespace KX {
namespace {

using test::ContentFolder;

// Runs the tests against an application that has already started. The constructor body sets the
// globals the address is built from, after the application has its Lua state, and a test may
// overwrite them before it asks for an address.
class ApplicationWebLinks : public ::testing::Test {
protected:
    ApplicationWebLinks() {
        application.GetLuaState()->DoString(
            "onlineGameName = 'Maz \xC3\xA9'\n"
            "onlinePartnerName = 42\n"
            "siteURL = 'site.example:8080/go'\n"
            "languageNameFromLCID = { zh_hans = 'zh-hans.lproj', de = 'de', pt_br = 'pt-BR' }\n");
    }
    void SetLanguage(const char* code) { application.GetLuaState()->GetGlobals()["language"] = code; }

    // Declared before the application, because its constructor makes the content folder the
    // current one and the application starts from there. Destruction runs the other way, so the
    // folder outlives the application.
    ContentFolder content;
    Application application{"script/Application.lua"};
};

TEST_F(ApplicationWebLinks, ThePageAddressCarriesTheInstallationsQuery) {
    const struct {
        const char* language;
        // An empty id leaves the whole id parameter out, whereas an empty partner or udid is still
        // sent with nothing after the equals sign.
        const char* itemId;
        std::vector<const char*> replacements;
        const char* address;
    } cases[] = {
        {"",
         "",
         {},
         "http://site.example:8080/go?ac=like&lang=en-US&game=Maz%20%C3%A9&partner=&pf=win&udid=&mobredir=0"},
        {"zh_CN",
         "7",
         {},
         "http://site.example:8080/go?ac=like&lang=zh-HANS&game=Maz%20%C3%A9&id=7&partner=&pf=win&udid=&mobredir=0"},
        {"de", "", {}, "http://site.example:8080/go?ac=like&game=Maz%20%C3%A9&partner=&pf=win&udid=&mobredir=0"},
        {"pt_BR",
         "",
         {"a b", "\xE2\x82\xAC"},
         "http://site.example:8080/go?ac=like&lang=pt-BR&game=Maz%20%C3%A9&partner=&pf=win&udid=&mobredir=0"
         "&replace1=a%20b&replace2=%E2%82%AC"},
    };
    // Take pt_BR: its table entry gives lang=pt-BR, and the two replacements follow all the other
    // parameters, numbered from 1, with the space as %20 and the three-byte euro sign as
    // %E2%82%AC.
    for (const auto& c : cases) {
        SetLanguage(c.language);
        KXVector<utf8string> replacements;
        for (const char* text : c.replacements) replacements.PushBack(text);
        EXPECT_EQ(application.BuildSiteUrl("siteURL", "like", c.itemId, replacements), c.address) << c.language;
    }

    // A partner given as text is sent; a base with a scheme keeps it.
    application.GetLuaState()->DoString("onlinePartnerName = 'p'; siteURL = 'https://s.example/'");
    // An empty language falls back to en-US, and an empty action still writes ac= with no value.
    SetLanguage("");
    EXPECT_EQ(application.BuildSiteUrl("siteURL", "", "", {}),
              "https://s.example/?ac=&lang=en-US&game=Maz%20%C3%A9&partner=p&pf=win&udid=&mobredir=0");
}

TEST_F(ApplicationWebLinks, OpeningStartsTheBrowserWithTheAddressAsItsOnlyArgument) {
    KX::Test::StandInOpener opener;
    application.GetLuaState()->DoString("siteURL = 'https://s.example/go'");
    EXPECT_TRUE(application.OpenInBrowser("siteURL", "up", "", {}));
    // The ampersands are the reason for counting arguments: a shell would cut the address at the
    // first one, but the record shows it arriving whole, as one argument.
    EXPECT_EQ(opener.WaitForRecord(2),
              "argc=1\n[https://s.example/go?ac=up&lang=en-US&game=Maz%20%C3%A9&partner=&pf=win&udid=&mobredir=0]\n");
    // Without a browser to start the caller hears so, to tell the player.
    opener.Remove();
    EXPECT_FALSE(application.OpenInBrowser("siteURL", "up", "", {}));
}

TEST_F(ApplicationWebLinks, AMissingBaseOpensNothingAndSaysSo) {
    KX::Test::StandInOpener opener;
    KX::TestSupport::LogCapture log;
    EXPECT_FALSE(application.OpenInBrowser("noSuchGlobal", "up", "", {}));
    // Checked besides the return value, as a false result alone would not prove that no browser
    // was started.
    EXPECT_EQ(opener.SettledRecord(), "");
    EXPECT_NE(log.Text().find("noSuchGlobal"), std::string::npos) << log.Text();
}

TEST_F(ApplicationWebLinks, TheSiteNotificationOnlyLogs) {
    KX::TestSupport::LogCapture log;
    application.SendToSite(3, "hello");
    // Null text is accepted and logged as an empty pair of quotes.
    application.SendToSite(4, nullptr);
    EXPECT_NE(log.Text().find("SendToSite: (3) 'hello'"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("SendToSite: (4) ''"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace KX
