// The chair: its defaults and script setters, seating a game character with
// or without its sound, the animated chair's whole-unit snapping, standing up
// and the work target of the seat.

#include "source/game/places/Chair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/graphics/RenderState.h"
#include "source/game/characters/MazCharacter.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// Reads one flag off a single node, so a character and its top part have to be asked separately.
bool RoundsPosition(const KX::GraphicsSettings* node) { return node->HasFlag(KX::roundPos); }

// Notes its own and its top part's snapping when it is told to stop sitting
// (the stop's own animation calls switch the snapping off again).
class SnapRecordingSitter : public MazCharacter {
public:
    // Both flags are read before the base call. A sitter without a top part records false for it,
    // because the null check short-circuits before the pointer is used.
    void StopSitting() override {
        roundedAtStop = RoundsPosition(this);
        topRoundedAtStop = GetTopPart() && RoundsPosition(GetTopPart().Get());
        MazCharacter::StopSitting();
    }
    // Both records start false, so a StandUp that did not reach StopSitting would fail the
    // snapping test instead of passing it unnoticed.
    bool roundedAtStop = false;
    bool topRoundedAtStop = false;
};

class ChairFixture : public TableTest::SeatFixture {
protected:
    // A game character in the game layer, known to scripts by name.
    template <class T = MazCharacter>
    T* AddSitter(const std::string& name) {
        // The smart pointer keeps the character alive until the layer has it as a child; the raw
        // pointer returned counts on the layer from then on.
        KX::SmartPtr<T> sitter(new T());
        sitter->SetName(KX::utf8string(name));
        level->GetGameLayer()->AddChild(sitter.Get());
        // A second sitter of the same name takes over the script global, as happens in the sound
        // test, where each round adds an "s".
        world.State()->GetGlobals()[name] = sitter->GetTable();
        return sitter.Get();
    }
};

TEST_F(ChairFixture, ANewChairFacesRightUntilAScriptTurnsItByNumberOrName) {
    Chair* chair = AddChair("c", 0, 0);
    EXPECT_EQ(chair->GetDirection(), 3);
    EXPECT_EQ(chair->GetSitAnimation(), "sit_idle_right");
    EXPECT_EQ(chair->GetLinkedTable(), nullptr);
    EXPECT_TRUE(world.Run("return c:getTable() == nil").ToBoolean());

    struct Case {
        // Pasted into the script as Lua source, which is why names carry their own quotes and
        // numbers do not.
        const char* value;
        int32_t expected;
    };
    // One chair runs through the cases in order, so a result can rest on the case before: 1 sets
    // direction 1, and 'sideways' and -1 then leave it at 1. Reordering the list changes what is
    // expected.
    const Case cases[] = {{"'left'", 2}, {"1", 1}, {"'sideways'", 1}, {"-1", 1}, {"'up'", 0}, {"true", 0}};
    for (const Case& c : cases) {
        world.Run(std::string("c.direction = ") + c.value);
        EXPECT_EQ(chair->GetDirection(), c.expected) << c.value;
    }
}

TEST_F(ChairFixture, TheDescriptionGivesThePlateSpotTheSitAnimationAndTheAnimatedFlag) {
    Chair* plain = AddChair("plain", 0, 0, "platePosition = false");
    EXPECT_EQ(plain->GetPlatePosition(), KX::Pointf(0.0f, 0.0f));
    EXPECT_FALSE(plain->IsAnimatedChair());

    Chair* chair = AddChair("c", 0, 0,
                            "platePosition = { 12, -4 }, animatedChair = true, sitAnimation = 'sit_idle_left', "
                            "direction = 'down'");
    EXPECT_EQ(chair->GetPlatePosition(), KX::Pointf(12.0f, -4.0f));
    EXPECT_TRUE(chair->IsAnimatedChair());
    EXPECT_EQ(chair->GetSitAnimation(), "sit_idle_left");
    EXPECT_EQ(chair->GetDirection(), 1);
    world.Run("c.sitAnimation = 'sit_still'");
    EXPECT_EQ(chair->GetSitAnimation(), "sit_still");
}

TEST_F(ChairFixture, AGameCharacterSitsDownWithTheSitSoundUnlessTheChairSaysNo) {
    struct Case {
        const char* script;
        bool sound;
    };
    // The number 0 counts as true in Lua, so it still plays the sound; false is what silences it.
    const Case cases[] = {{"", true}, {"c.playSoundOnPlace = 0", true}, {"c.playSoundOnPlace = false", false}};
    for (const Case& c : cases) {
        // A fresh recorder each round keeps an earlier round's sounds out of the count.
        CmTest::SoundRecorder sounds;
        Chair* chair = AddChair("c", 50, 50, "direction = 'left'");
        world.Run(c.script);
        MazCharacter* sitter = AddSitter("s");
        chair->Place(sitter);
        EXPECT_EQ(sitter->GetChair(), chair) << c.script;
        EXPECT_EQ(sitter->GetDirection(), 2) << c.script;
        const bool asked = std::count_if(sounds.asked.begin(), sounds.asked.end(), [](const std::string& name) {
                               return name.find("customer_sits_at_table") != std::string::npos;
                           }) > 0;
        EXPECT_EQ(asked, c.sound) << c.script;
        // The seat is freed and the chair marked obsolete because the next round adds another
        // chair "c".
        chair->StandUp();
        chair->SetObsolete(true);
    }
}

TEST_F(ChairFixture, AnAnimatedChairStopsWholeUnitSnappingWhileACharacterSits) {
    Table* table = AddTable("T", 100, 100);
    Chair* chair = AddChair("T_chair1", 80, 100, "animatedChair = true");
    table->OnLevelInitialized();
    auto* sitter = AddSitter<SnapRecordingSitter>("s");
    chair->Place(sitter);
    ASSERT_NE(sitter->GetTopPart(), nullptr);
    EXPECT_FALSE(RoundsPosition(sitter));
    EXPECT_FALSE(RoundsPosition(sitter->GetTopPart().Get()));

    chair->StandUp();
    // The flags were off while the character sat and on when StopSitting began, so StandUp has to
    // switch them back on before it calls StopSitting.
    EXPECT_TRUE(sitter->roundedAtStop);
    EXPECT_TRUE(sitter->topRoundedAtStop);
}

TEST_F(ChairFixture, StandingUpPutsTheOccupantAtTheWorkPositionWithoutAStationAndFreesTheChair) {
    Chair* chair = AddChair("c", 50, 50, "workPos = { 60, 90 }");
    // A character that is no game character is not seated, but still stands up.
    for (Character* occupant : {static_cast<Character*>(AddSitter("s")), AddCharacter("plain")}) {
        chair->Place(occupant);
        ASSERT_EQ(chair->GetOccupant(0), occupant);
        // Stands the occupant up through the script binding; the last call of this test goes
        // through C++ directly.
        world.Run("c:standUp()");
        EXPECT_EQ(chair->GetOccupant(0), nullptr);
        EXPECT_EQ(occupant->GetStation(), nullptr);
        EXPECT_EQ(occupant->GetLocation(), KX::Pointf(60.0f, 90.0f));
    }
    MazCharacter* next = AddSitter("next");
    EXPECT_TRUE(chair->CanPlace(next));
    // A free chair has nobody to stand up.
    chair->StandUp();
    EXPECT_EQ(chair->GetOccupant(0), nullptr);
}

TEST_F(ChairFixture, TheWorkTargetIsTheSeatedCharactersWorkPositionElseTheChairs) {
    Chair* chair = AddChair("c", 50, 50, "workPos = { 60, 90 }");
    EXPECT_EQ(chair->GetTarget().GetPosition(), KX::Pointf(60.0f, 90.0f));
    MazCharacter* sitter = AddSitter("s");
    // Differs from the chair's (60, 90), so the target shows whose position was used, and seating
    // must leave it as it is.
    sitter->SetWorkPos(KX::Pointf(10.0f, 20.0f));
    chair->Place(sitter);
    EXPECT_EQ(chair->GetTarget().GetPosition(), KX::Pointf(10.0f, 20.0f));
}

}  // namespace
