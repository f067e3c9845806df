/*
 * Checks how surprise box states are merged between two profile tables, kept in memory for the
 * current profile and written back. Profiles are Lua tables whose sbstate list holds entries with
 * a pair e and i and a state s. The first test merges bare tables with no profile current, the
 * second goes through a PlayerManager with two players, and the third loads, queries, changes and
 * saves the entries directly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/PlayerManager.h"
#include "engine/io/SurpriseBoxState.h"
#include "tests/engine/io/ProfileTestSupport.h"

using KX::LuaVar;
using KX::SurpriseBoxState;
using KX::utf8string;
using KX::Test::TestPlayer;

namespace {

class SurpriseBoxStateTest : public KX::Test::SaveFolderFixture {
protected:
    // Each call runs the text anew and so returns a fresh table. Merge writes into the tables it
    // is given, so sharing one would carry results from case to case.
    LuaVar Profile(const std::string& sbstate) { return lua.Run("return { sbstate = " + sbstate + " }"); }
};

TEST_F(SurpriseBoxStateTest, MergeRule) {
    struct Case {
        const char* kept;
        const char* incoming;
        const char* result;
    };
    // A state only moves forward, from closed to available to spent, whichever side holds the
    // later one. A word outside these three, such as opened, does not replace available.
    const std::vector<Case> cases = {
        {"closed", "available", "available"}, {"available", "spent", "spent"}, {"spent", "available", "spent"},
        {"available", "closed", "available"}, {"spent", "closed", "spent"},    {"closed", "spent", "spent"},
        {"available", "opened", "available"}, {"closed", "closed", "closed"},
    };
    SurpriseBoxState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + " + " + c.incoming);
        LuaVar kept = Profile(std::string("{ { e = 1, i = 2, s = '") + c.kept + "' } }");
        LuaVar incoming = Profile(std::string("{ { e = 1, i = 2, s = '") + c.incoming + "' } }");
        state.Merge(kept, incoming);
        // Lua lists start at 1, so this is the single box of the profile.
        EXPECT_EQ(kept.Get("sbstate").Get(1).Get("s").ToString(), utf8string(c.result));
    }
    // Boxes only the kept copy has are handed to the incoming one; boxes only
    // the incoming copy has are not taken.
    LuaVar kept = Profile("{ { e = 1, i = 1, s = 'spent' } }");
    LuaVar incoming = Profile("{ { e = 2, i = 2, s = 'available' } }");
    state.Merge(kept, incoming);
    EXPECT_TRUE(DeepEqual(kept.Get("sbstate"), lua.Run("return { { e = 1, i = 1, s = 'spent' } }")));
    // The handed over box goes behind the entries that the incoming copy already had.
    EXPECT_TRUE(DeepEqual(incoming.Get("sbstate"),
                          lua.Run("return { { e = 2, i = 2, s = 'available' }, { e = 1, i = 1, s = 'spent' } }")));
    EXPECT_TRUE(state.GetEntries().IsEmpty()) << "no profile is current: memory is untouched";
}

TEST_F(SurpriseBoxStateTest, MemoryOfTheCurrentProfileOnly) {
    KX::PlayerManager manager(lua.State(), true);
    auto current = std::dynamic_pointer_cast<TestPlayer>(factory.CreateSharedObjectFromDescription(
        lua.Run("return { class = 'TestPlayer', _name = 'Cur', sbstate = { { e = 1, i = 1, s = 'available' } } }")));
    auto other = std::dynamic_pointer_cast<TestPlayer>(factory.CreateSharedObjectFromDescription(
        lua.Run("return { class = 'TestPlayer', _name = 'Other', sbstate = { { e = 5, i = 5, s = 'closed' } } }")));
    manager.AddPlayer(current, false);
    manager.AddPlayer(other, false);
    // Selecting Other first and then Cur shows that a switch replaces the boxes in memory. If they
    // piled up, the count below would be 2 instead of 1.
    manager.SelectPlayerByName(utf8string("Other"));
    manager.SelectPlayerByName(utf8string("Cur"));
    SurpriseBoxState& boxes = *manager.GetSurpriseBoxState();
    ASSERT_EQ(boxes.GetEntries().Count(), 1);

    // Merging into another profile never mixes its boxes into the current one's.
    boxes.Merge(other->GetTable(), Profile("{ { e = 5, i = 5, s = 'spent' } }"));
    ASSERT_EQ(boxes.GetEntries().Count(), 1);
    EXPECT_EQ(boxes.GetState(1, 1), utf8string("available"));

    // Merging into the current profile reaches the memory, which is what the
    // next save writes.
    boxes.Merge(current->GetTable(), Profile("{ { e = 1, i = 1, s = 'spent' } }"));
    // The new state is visible at once, with no need to select the profile again.
    EXPECT_EQ(boxes.GetState(1, 1), utf8string("spent"));
    manager.SavePlayers(false);
    // Saving into an empty table shows that the state comes from what the player writes and not
    // from an old entry already there.
    LuaVar saved = lua.State()->NewTable();
    current->Save(saved);
    EXPECT_EQ(saved.Get("sbstate").Get(1).Get("s").ToString(), utf8string("spent"));
}

TEST_F(SurpriseBoxStateTest, StatesInMemory) {
    KX::PlayerManager manager(lua.State(), true);
    SurpriseBoxState& boxes = *manager.GetSurpriseBoxState();
    // Numbers and numeric strings name the same box, so e = '1' meets e = 1 and the later state x
    // wins. A state given as the number 4 is read as text.
    boxes.Load(Profile("{ { e = 1, i = 1, s = 'available' }, { e = '1', i = 1, s = 'x' }, { e = 2, i = 3, s = 4 } }"));
    ASSERT_EQ(boxes.GetEntries().Count(), 2) << "the pair given twice is one entry";
    EXPECT_EQ(boxes.GetState(1, 1), utf8string("x"));
    EXPECT_EQ(boxes.GetState(2, 3), utf8string("4"));

    EXPECT_EQ(boxes.GetState(7, 8), utf8string("closed"));
    // Asking for an unknown pair also stores it with the default state, so the count grows from 2
    // to 3.
    EXPECT_EQ(boxes.GetEntries().Count(), 3);
    EXPECT_TRUE(Logged("SurpriseBoxState for ep 7 and index 8, not found! Used default \"closed\""));
    EXPECT_FALSE(Exists("players.dtt")) << "GetState does not save";

    // A pair that occurs twice in a file changes in both places.
    LuaVar profile = Profile("{ { e = 4, i = 4, s = 'closed' }, false, { e = 4, i = 4, s = 'closed' } }");
    // The pair 4, 4 is not in memory yet, so SetState adds it as well as saving.
    boxes.SetState(4, 4, utf8string("spent"));
    EXPECT_TRUE(Exists("players.dtt")) << "SetState saves";
    // Memory now holds the pairs 1, 1 and 2, 3 and 7, 8 and 4, 4. Both entries for 4, 4 become
    // spent, and the pair 1, 1 takes the place of the false between them.
    boxes.Save(profile);
    // The first new pair fills the gap, so the one behind it is reached too.
    EXPECT_EQ(profile.Get("sbstate").Get(2).Get("e").ToNumber(), 1.0);
    EXPECT_EQ(profile.Get("sbstate").Get(1).Get("s").ToString(), utf8string("spent"));
    EXPECT_EQ(profile.Get("sbstate").Get(3).Get("s").ToString(), utf8string("spent"));

    // Clearing drops the entries but not the name under which they are stored.
    boxes.Clear();
    EXPECT_TRUE(boxes.GetEntries().IsEmpty());
    EXPECT_EQ(boxes.GetName(), utf8string("sbstate"));
}

}  // namespace
