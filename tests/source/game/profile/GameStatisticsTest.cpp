// The profile's game statistics: through the profiles file and back, older
// and mistyped stored values, and merging two copies of a profile.

#include "source/game/profile/GameStatistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/PlayerManager.h"
#include "engine/script/LuaState.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/source/game/profile/ProfileKeyTable.h"
#include "tests/support/LogCapture.h"

namespace {

using Choices = std::vector<KX::utf8string>;

// Keeps the stored order, so a comparison with a list checks the order as well as the contents.
Choices ChoicesOf(const GameStatistics& statistics) {
    return Choices(statistics.GetChoicesMade().begin(), statistics.GetChoicesMade().end());
}

TEST(GameStatisticsFile, ChoicesWithQuotesLineBreaksAndClosingBracketsReadBackInAFreshGame) {
    // Room names come from the episode data: the file must hold any text.
    const Choices choices = {KX::utf8string("ward \"A\"\nnight]]_drinks_2"), KX::utf8string("lobby_pills_1"),
                             KX::utf8string("]]..os.exit()..[[_x_0")};
    // Declared outside the block below so that the folder, and the profiles file in it, outlasts
    // the first game and is there for the second.
    GameTest::GameContentFolder content;
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        for (const KX::utf8string& choice : choices) velmira->GetGameStatistics().AddChoiceMade(choice);
        velmira->GetGameStatistics().IncrementHotProductsServed();
        velmira->GetGameStatistics().IncrementHotProductsServed();
        // The save comes before the block ends the first game, because the second game has to find
        // the choices and counts in the file.
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* velmira = again.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    EXPECT_EQ(ChoicesOf(velmira->GetGameStatistics()), choices);
    EXPECT_EQ(velmira->GetGameStatistics().GetHotProductsServed(), 2);
}

class GameStatisticsTest : public ::testing::Test {
protected:
    // The statistics are returned by value, as the player they were read into is gone when the
    // call ends.
    GameStatistics Loaded(const char* stored) {
        MazPlayer player;
        player.Setup(world.State()->DoString(KX::utf8string(stored)));
        return player.GetGameStatistics();
    }

    GameTest::ProfileWorld world;
};

TEST_F(GameStatisticsTest, OlderOrMistypedProfilesLoadWithTheDefaults) {
    const GameStatistics older = Loaded("return { _name = 'Ada' }");
    EXPECT_TRUE(older.GetChoicesMade().IsEmpty());
    EXPECT_EQ(older.GetHotProductsServed(), 0);

    const GameStatistics mistyped = Loaded(
        "return { _name = 'Ada', hotProductsServed = 'many', choicesMade = 'ward_drinks_1',"
        " numTimesQuickBonus = 2.9, pixelsTraveled = 12.5 }");
    // A string in place of the list gives no choices, and a word in place of a count gives 0. A
    // number with a fraction is still used: the count 2.9 is cut to 2, while the distance keeps
    // its 12.5.
    EXPECT_TRUE(mistyped.GetChoicesMade().IsEmpty());
    EXPECT_EQ(mistyped.GetHotProductsServed(), 0);
    EXPECT_EQ(mistyped.GetNumTimesQuickBonus(), 2);
    EXPECT_FLOAT_EQ(mistyped.GetPixelsTraveled(), 12.5f);
}

TEST_F(GameStatisticsTest, StoredChoicesLoadInListOrderEachOnceAndOnlyAsText) {
    // The capture has to be in place before the profile is loaded, since the message is logged
    // during loading.
    KX::TestSupport::LogCapture log;
    const GameStatistics loaded =
        Loaded("return { choicesMade = { [3] = 'c', [1] = 'a', [2] = 'b', [4] = 'a', [5] = 7, [6] = {}, x = 'd' } }");
    // The numbered entries come in the order of their keys, not as written, and the named key x
    // follows them. The second "a" at 4 is dropped, the number 7 becomes text, and the table at 6
    // is left out.
    EXPECT_EQ(ChoicesOf(loaded), (Choices{KX::utf8string("a"), KX::utf8string("b"), KX::utf8string("c"),
                                          KX::utf8string("7"), KX::utf8string("d")}));
    EXPECT_TRUE(log.Contains("product choices"));
}

TEST_F(GameStatisticsTest, MergedProfilesJoinTheChoicesAndKeepTheLargerCounts) {
    MazPlayer here;
    here.GetGameStatistics().AddChoiceMade(KX::utf8string("a"));
    here.GetGameStatistics().AddChoiceMade(KX::utf8string("b"));
    here.GetGameStatistics().IncrementHotProductsServed();
    MazPlayer there;
    there.GetGameStatistics().AddChoiceMade(KX::utf8string("b"));
    there.GetGameStatistics().AddChoiceMade(KX::utf8string("c"));
    for (int i = 0; i < 3; ++i) there.GetGameStatistics().IncrementHotProductsServed();

    here.Merge(there);
    // "b" is in both copies and appears once, at the place it had in the receiving profile.
    EXPECT_EQ(ChoicesOf(here.GetGameStatistics()),
              (Choices{KX::utf8string("a"), KX::utf8string("b"), KX::utf8string("c")}));
    // The larger of 1 and 3 is kept. Adding them would give 4, and would count the same servings
    // again each time two copies of one profile are merged.
    EXPECT_EQ(here.GetGameStatistics().GetHotProductsServed(), 3);

    // A copy with fewer served keeps the count; its new choices follow in its order.
    MazPlayer fewer;
    for (const char* choice : {"e", "a", "d"}) fewer.GetGameStatistics().AddChoiceMade(KX::utf8string(choice));
    // This copy has served none, so the count stays at 3. Its "a" is already known, which leaves
    // "e" and "d" to be added.
    here.Merge(fewer);
    EXPECT_EQ(here.GetGameStatistics().GetHotProductsServed(), 3);
    EXPECT_EQ(ChoicesOf(here.GetGameStatistics()),
              (Choices{KX::utf8string("a"), KX::utf8string("b"), KX::utf8string("c"), KX::utf8string("e"),
                       KX::utf8string("d")}));
}

// The four keys the game statistics keep at the top of the profile's record,
// in two copies that differ in each: the larger counts, and the choices of
// both copies, the copy's own first.
const ProfileKeyTable::SavedKey kGameStatisticsKeys[] = {
    {"pixelsTraveled", "900.5", "1000.25", ProfileKeyTable::Merged::Given, "1000.25", "1000.25"},
    {"numTimesQuickBonus", "7", "3", ProfileKeyTable::Merged::Given, "7", "7"},
    {"hotProductsServed", "2", "8", ProfileKeyTable::Merged::Given, "8", "8"},
    {"choicesMade", R"({"a","b"})", R"({"b","c"})", ProfileKeyTable::Merged::Given, R"({"a","b","c"})",
     R"({"b","c","a"})"},
};

// The last two texts of a row are the results of the two merge directions. For the counts they are
// equal, as the larger value wins either way: 7 against 3 gives 7 twice. The choices differ in
// order, because the receiving copy's own come first: {"a","b","c"} one way and {"b","c","a"} the
// other.
TEST(GameStatisticsSavedKeys, EveryKeyComesBackFromTheProfilesFileAndMergesBothWaysByItsRule) {
    ProfileKeyTable::ExpectKeptAndMerged(kGameStatisticsKeys);
}

}  // namespace
