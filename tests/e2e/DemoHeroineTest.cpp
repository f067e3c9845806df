// The heroine as the demo names and draws her: one name in every text,
// script and page, the one the game gives its first profile, and no one else
// on the staff's files in her scrubs.

#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "source/game/app/MazApp.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

// The heroine has one name: the first profile the game makes bears it, and
// every text, script and page of the demo that names her spells it alike.
TEST(DemoHeroine, TheHeroineHasOneNameEverywhere) {
    namespace fs = std::filesystem;
    const std::string name = MazApp::kFirstPlayerName;
    EXPECT_EQ(name, "Velmira");
    const fs::path root = KX::Test::ScriptTestState::SourcePath(".");
    std::vector<fs::path> files = {root / "README.md"};
    for (const auto& entry : fs::recursive_directory_iterator(root / "content"))
        if (entry.path().extension() == ".lua" || entry.path().extension() == ".py") files.push_back(entry.path());
    const std::regex spelling("Velm[a-z]+");
    int found = 0;
    for (const fs::path& file : files) {
        const std::string text = KX::Test::ReadFile(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), spelling); it != std::sregex_iterator(); ++it) {
            ++found;
            // German makes her possessive with a bare "s": "Velmiras Tablett".
            const std::string word = it->str();
            EXPECT_TRUE(word == name || word == name + "s") << word << " in " << file;
        }
    }
    EXPECT_GT(found, 10) << "the texts name her";
}

// What the player reads calls her by her name, never "the heroine": the
// pose game's help and every other text, in both languages.
TEST(DemoHeroine, ThePlayersTextsCallHerByHerName) {
    struct Language {
        const char* folder;
        const char* nameless;
    };
    for (const Language& language :
         {Language{"content/script", "heroine"}, Language{"content/de.lproj/script", "heldin"}})
        for (const char* file : {"Text.lua", "Credits.lua"}) {
            const std::string path = std::string(language.folder) + "/" + file;
            std::string text = KX::Test::ReadFile(KX::Test::ScriptTestState::SourcePath(path));
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(text.find(language.nameless), std::string::npos) << path;
        }
}

// Nobody on the staff's files wears the heroine's teal scrubs
// (content/tools/make_heroine.py): a face in them would be taken for hers.
TEST(DemoHeroine, NoStaffPortraitWearsTheHeroinesScrubs) {
    namespace fs = std::filesystem;
    int portraits = 0;
    for (const char* folder : {"content/art/cast", "content/art/abilities"})
        for (const auto& entry : fs::directory_iterator(KX::Test::ScriptTestState::SourcePath(folder))) {
            if (entry.path().extension() != ".svg") continue;
            ++portraits;
            EXPECT_EQ(KX::Test::ReadFile(entry.path()).find("#2a9d8f"), std::string::npos) << entry.path();
        }
    EXPECT_GT(portraits, 4);
}

}  // namespace
