// Stations: who may enter, what entering and leaving do to the character,
// the station's description and Lua face, and what a station that goes
// leaves behind.

#include "source/cm/objects/Station.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "source/cm/actors/Character.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// What the hooks saw; shared, so it can be read after the station is gone
// and outlives whatever the level still holds when the test ends.
struct HookLog {
    // One entry per hook, the verb and then the character's name, in the order of the calls.
    // Comparing the whole list therefore checks order as well as presence.
    std::vector<std::string> calls;
};
using HookLogPtr = std::shared_ptr<HookLog>;

// Records when the station's own hooks run. The overrides only log and do not call the base class.
class LoggingStation : public Station {
public:
    explicit LoggingStation(HookLogPtr log) : m_Log(std::move(log)) {}
    void OnPlace(Character* character) override { m_Log->calls.push_back("place " + Name(character)); }
    void OnLeave(Character* character) override { m_Log->calls.push_back("leave " + Name(character)); }

private:
    // Needs a character that is not null; the tests rely on the station calling its hooks only
    // with a real one.
    static std::string Name(Character* character) { return character->GetName().c_str(); }
    HookLogPtr m_Log;
};

// Records when the link to a station is set or cleared. Unlike the station's hooks, these
// overrides also forward to Character, because the tests read the link back through GetStation.
class LoggingCharacter : public Character {
public:
    LoggingCharacter(HookLogPtr log, const char* name) : m_Log(std::move(log)) { SetName(KX::utf8string(name)); }
    void SetStation(Station* station) override {
        m_Log->calls.push_back(std::string("link ") + GetName().c_str());
        Character::SetStation(station);
    }
    void ClearStation() override {
        m_Log->calls.push_back(std::string("unlink ") + GetName().c_str());
        Character::ClearStation();
    }

private:
    HookLogPtr m_Log;
};

// Each test starts with an empty station and two characters that write to one shared log, so the
// calls of both sides end up in a single sequence.
class StationTest : public CmTest::ObjectFixture {
protected:
    // A logging station and two logging characters in the game layer.
    StationTest()
        : station(new LoggingStation(log)),
          nurse(new LoggingCharacter(log, "nurse")),
          porter(new LoggingCharacter(log, "porter")) {
        level->GetGameLayer()->AddChild(station.Get());
        level->GetGameLayer()->AddChild(nurse.Get());
        level->GetGameLayer()->AddChild(porter.Get());
    }

    // Builds a station from a Lua description, as a level would, and returns null if the result is
    // not a Station. Scripts can then use it as st. Empty keys leave a trailing comma in the
    // table, which Lua accepts.
    Station* AddStation(const std::string& keys) {
        return dynamic_cast<Station*>(Add("{ class = 'Station', name = 'st', " + keys + " }"));
    }
    Character* AddCharacter(const std::string& name) {
        return dynamic_cast<Character*>(Add("{ class = 'Character', name = '" + name + "' }"));
    }

    // Declared ahead of the three objects because their initialisers copy this pointer, and
    // members are built in order of declaration.
    HookLogPtr log = std::make_shared<HookLog>();
    KX::SmartPtr<LoggingStation> station;
    KX::SmartPtr<LoggingCharacter> nurse;
    KX::SmartPtr<LoggingCharacter> porter;
};

// A new station has one place: with the nurse inside, the porter is refused, while the nurse is
// still accepted because she takes no further place.
TEST_F(StationTest, CanPlaceCountsPlacesLetsTheOccupantInAgainAndRefusesWhileLocked) {
    EXPECT_TRUE(station->CanPlace(nurse.Get()));
    EXPECT_FALSE(station->IsAcceptingTasks());
    station->Place(nurse.Get());
    EXPECT_FALSE(station->CanPlace(porter.Get()));
    EXPECT_TRUE(station->CanPlace(nurse.Get()));
    EXPECT_FALSE(station->CanPlace(nullptr));
    {
        // The lock lasts as long as the holder, so it ends with this block. While it is held even
        // the occupant is refused, which sets it apart from a station that is merely full.
        KX::LockHolder hold = station->Lock();
        EXPECT_FALSE(station->CanPlace(porter.Get()));
        EXPECT_FALSE(station->CanPlace(nurse.Get()));
    }
    // Fewer places than occupants removes nobody; only those inside get in.
    station->SetPlaces(2);
    station->Place(porter.Get());
    // Two occupants now share one place. The count stays at 2, the porter may still enter as one
    // of them, and a stranger may not.
    station->SetPlaces(1);
    EXPECT_EQ(station->GetOccupantCount(), 2);
    EXPECT_TRUE(station->CanPlace(porter.Get()));
    KX::SmartPtr<Character> other(new Character());
    EXPECT_FALSE(station->CanPlace(other.Get()));
}

TEST_F(StationTest, PlacingTwiceAndLeavingFromOutsideChangeNothing) {
    station->Place(nurse.Get());
    station->Place(nurse.Get());
    EXPECT_EQ(station->GetOccupantCount(), 1);
    // The second Place adds no entries. The link is set before the place hook runs, so OnPlace can
    // already rely on the character's station.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"link nurse", "place nurse"}));
    EXPECT_EQ(nurse->GetStation(), station.Get());

    log->calls.clear();
    // Someone who is not inside and a null character both get false, and no hook runs for them.
    EXPECT_FALSE(station->Leave(porter.Get()));
    EXPECT_FALSE(station->Leave(nullptr));
    EXPECT_TRUE(log->calls.empty());

    EXPECT_TRUE(station->Leave(nurse.Get()));
    // Leaving mirrors placing: the leave hook comes first and the link is cleared after it, so
    // OnLeave still sees the character linked to the station.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"leave nurse", "unlink nurse"}));
    EXPECT_EQ(nurse->GetStation(), nullptr);
    EXPECT_EQ(station->GetOccupantCount(), 0);
    EXPECT_FALSE(station->Leave(nurse.Get()));
}

// Removal closes the gap without reordering: with nurse, porter and third at 0, 1 and 2, the
// porter's leaving moves third to index 1. Indexes past the end or below zero give null.
TEST_F(StationTest, OccupantsKeepTheirOrderWhenOneLeaves) {
    KX::SmartPtr<Character> third(new Character());
    station->SetPlaces(3);
    station->Place(nurse.Get());
    station->Place(porter.Get());
    station->Place(third.Get());
    EXPECT_TRUE(station->Leave(porter.Get()));
    EXPECT_EQ(station->GetOccupant(0), nurse.Get());
    EXPECT_EQ(station->GetOccupant(1), third.Get());
    EXPECT_EQ(station->GetOccupant(2), nullptr);
    EXPECT_EQ(station->GetOccupant(-1), nullptr);
}

// Zero counts as not positive, so (0, 250) and (10, 0) leave the character at (3, 4), just as a
// negative x does. Only (10, 250) moves it.
TEST_F(StationTest, LeavingMovesToTheExitOnlyWhenBothCoordinatesArePositive) {
    struct Case {
        KX::Pointf exit;
        KX::Pointf expected;
    };
    const Case cases[] = {
        {{0.0f, 250.0f}, {3.0f, 4.0f}},
        {{-5.0f, 40.0f}, {3.0f, 4.0f}},
        {{10.0f, 0.0f}, {3.0f, 4.0f}},
        {{10.0f, 250.0f}, {10.0f, 250.0f}},
    };
    for (const Case& c : cases) {
        station->SetExitPos(c.exit);
        // Set again in each round, so that a case which should not move the character starts from
        // a known place and not from an earlier exit.
        nurse->SetLocation(3.0f, 4.0f);
        station->Place(nurse.Get());
        ASSERT_TRUE(station->Leave(nurse.Get()));
        EXPECT_EQ(nurse->GetLocation().x, c.expected.x) << c.exit.x << "," << c.exit.y;
        EXPECT_EQ(nurse->GetLocation().y, c.expected.y) << c.exit.x << "," << c.exit.y;
    }
}

// Whether the parent changes depends on characterPosRel, which is on by default. With it on,
// leaving hands the character back to the game layer; with it off, the character stays a child of
// the station.
TEST_F(StationTest, ARelativeOccupantGoesBackToTheGameLayerOnLeaving) {
    // Seated inside the station, as the seating kinds do.
    station->AddChild(nurse.Get());
    station->Place(nurse.Get());
    ASSERT_TRUE(station->Leave(nurse.Get()));
    EXPECT_EQ(nurse->GetParent(), level->GetGameLayer());

    Station* absolute = AddStation("characterPosRel = false");
    ASSERT_NE(absolute, nullptr);
    absolute->AddChild(porter.Get());
    absolute->Place(porter.Get());
    ASSERT_TRUE(absolute->Leave(porter.Get()));
    EXPECT_EQ(porter->GetParent(), absolute);
}

// The look is stored on the character under the key "station". Placing and leaving touch that key
// only if the station has an inside appearance, so the nurse's own entry survives a station
// without one.
TEST_F(StationTest, TheInsideAppearanceIsWornFromPlaceUntilLeaveAndOnlyWhenSet) {
    const KX::utf8string key("station");
    // Without one, an appearance of that name that the character had stays.
    nurse->SetAppearance(key, KX::utf8string("own"), 1);
    station->Place(nurse.Get());
    EXPECT_EQ(nurse->GetAppearance(key), KX::utf8string("own"));
    station->Leave(nurse.Get());
    EXPECT_EQ(nurse->GetAppearance(key), KX::utf8string("own"));

    station->SetInsideAppearance(KX::utf8string("gown"));
    station->Place(porter.Get());
    EXPECT_EQ(porter->GetAppearance(key), KX::utf8string("gown"));
    station->Leave(porter.Get());
    EXPECT_EQ(porter->GetAppearance(key), KX::utf8string(""));

    // Taking an occupant out alone drops the look but not the link.
    station->Place(porter.Get());
    // RemoveOccupant is narrower than Leave: the count falls to 0 and the gown goes, but the
    // porter still points to this station.
    station->RemoveOccupant(porter.Get());
    EXPECT_EQ(porter->GetAppearance(key), KX::utf8string(""));
    EXPECT_EQ(porter->GetStation(), station.Get());
    EXPECT_EQ(station->GetOccupantCount(), 0);
}

// Points may be given by place, as { 5, 6 }, or by key, as { x = 70, y = 80 }.
TEST_F(StationTest, TheDescriptionSetsPositionsSoundAndLookWithTheStationItselfAsDefaultExit) {
    Station* full = AddStation(
        "x = 30, y = 40, characterPos = { 5, 6 }, characterPosRel = false, workStartSound = 'ding', "
        "exitPos = { x = 70, y = 80 }, insideAppearance = 'gown'");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetCharacterPos(), KX::Pointf(5.0f, 6.0f));
    EXPECT_FALSE(full->IsCharacterPosRelative());
    EXPECT_EQ(full->GetWorkStartSound(), KX::utf8string("ding"));
    EXPECT_EQ(full->GetExitPos(), KX::Pointf(70.0f, 80.0f));
    EXPECT_EQ(full->GetInsideAppearance(), KX::utf8string("gown"));

    // Three values of the wrong type fall back to their defaults: the position to (0, 0), the
    // relative flag to true and the sound to none. The number 3 is not turned into a sound name.
    Station* plain = AddStation("x = 30, y = 40, characterPos = 7, characterPosRel = 'no', workStartSound = 3");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCharacterPos(), KX::Pointf(0.0f, 0.0f));
    EXPECT_TRUE(plain->IsCharacterPosRelative());
    EXPECT_TRUE(plain->GetWorkStartSound().IsEmpty());
    // Without exitPos the exit is the station's own position. As 30 and 40 are both positive,
    // leaving really moves the nurse there from (1, 1).
    EXPECT_EQ(plain->GetExitPos(), KX::Pointf(30.0f, 40.0f));
    nurse->SetLocation(1.0f, 1.0f);
    plain->Place(nurse.Get());
    plain->Leave(nurse.Get());
    EXPECT_EQ(nurse->GetLocation(), KX::Pointf(30.0f, 40.0f));
}

// Work starts with true whether or not a sound is set, so the missing sound does not hold it up.
// The recorder is shared by both stations, which is why the quiet one is checked first.
TEST_F(StationTest, WorkStartPlaysTheStationSoundOnlyWhenItHasOne) {
    CmTest::SoundRecorder sounds;
    Station* quiet = AddStation("");
    Station* loud = AddStation("workStartSound = 'ding'");
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(loud, nullptr);
    EXPECT_TRUE(quiet->OnWorkStart(nullptr));
    EXPECT_TRUE(sounds.asked.empty());
    EXPECT_TRUE(loud->OnWorkStart(nullptr));
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"ding"});
}

TEST_F(StationTest, APointOnAnOccupantHitsTheStation) {
    world.State()->GetGlobals()["nurse"] = nurse->GetTable();
    // The script function replaces the nurse's own hit test with a single point and notes what it
    // was asked, so the test does not depend on her picture or size.
    world.Run("nurse.isInside = function(self, x, y) seen = x .. ',' .. y; return x == 5 and y == 7 end");
    // Before she is placed the same point misses, so the later hit can come only from the
    // occupant.
    EXPECT_FALSE(station->IsInside(5.0f, 7.0f));
    station->Place(nurse.Get());
    EXPECT_TRUE(station->IsInside(5.0f, 7.0f));
    // The occupant is asked with the coordinates the station was given, unchanged.
    EXPECT_EQ(world.Run("return seen").ToString(), KX::utf8string("5,7"));
    EXPECT_FALSE(station->IsInside(6.0f, 7.0f));
}

// Tables that are not characters, and the number 5, are ignored by place and give false from
// canPlace and leave. Occupants are counted from 0 in Lua too, so getOccupant(0) is c and
// getOccupant(1) is nil.
TEST_F(StationTest, ScriptsPlaceReadAndReleaseOccupants) {
    ASSERT_NE(AddStation("characterPos = { 5, 6 }"), nullptr);
    ASSERT_NE(AddCharacter("c"), nullptr);
    // The results are kept as strings because a nil stored in a Lua list would leave a hole and
    // the next note would overwrite that place.
    world.Run(R"(
        results = {}
        local function note(v) results[#results + 1] = tostring(v) end
        note(st.isStation)
        note(st:canPlace(c))
        st:place(c)
        st:place({})
        st:place(5)
        note(st:getOccupant(0) == c)
        note(st:getOccupant(1))
        note(st:canPlace({}))
        note(c.station == st)
        note(st:leave({}))
        note(st:leave(c))
        note(c.station)
        note(st.isCharacterPosRelative)
    )");
    const std::vector<std::string> expected = {"true", "true",  "true", "nil", "false",
                                               "true", "false", "true", "nil", "true"};
    // Lua lists start at 1, hence i + 1 for the entry that belongs to expected[i].
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(world.Run("return results[" + std::to_string(i + 1) + "]").ToString(),
                  KX::utf8string(expected[i].c_str()))
            << "result " << i + 1;
    }
}

// Reading a point hands out a new table each time, so writing 99 to p.x leaves the station at 5
// until p is assigned back. A script that changes only the table it read has no effect on the
// station.
TEST_F(StationTest, PointPropertiesReadAsFreshTablesAndChangeOnlyWhenAssigned) {
    ASSERT_NE(AddStation("characterPos = { 5, 6 }, exitPos = { 7, 8 }, insideAppearance = 'gown'"), nullptr);
    world.Run(R"(
        local p = st.characterPos
        p.x = 99
        same = rawequal(p, st.characterPos)
        before = st.characterPos.x
        st.characterPos = p
        after = st.characterPos.x
        st.exitPos = { x = 1, y = 2 }
        exitY = st.exitPos.y
        st.insideAppearance = 'robe'
    )");
    EXPECT_FALSE(world.Run("return same").ToBoolean());
    EXPECT_EQ(world.Run("return before").ToNumber(), 5.0);
    EXPECT_EQ(world.Run("return after").ToNumber(), 99.0);
    EXPECT_EQ(world.Run("return exitY").ToNumber(), 2.0);
    EXPECT_EQ(world.Run("return st.insideAppearance").ToString(), KX::utf8string("robe"));
}

TEST_F(StationTest, AStationThatGoesLeavesItsOccupantsWithNoStationWhereTheyStand) {
    KX::SmartPtr<LoggingStation> next(new LoggingStation(log));
    // Both coordinates are positive, so an ordinary Leave would move the nurse here. That makes
    // her unchanged position at the end meaningful.
    station->SetExitPos(KX::Pointf(10.0f, 250.0f));
    nurse->SetLocation(3.0f, 4.0f);
    station->SetPlaces(2);
    station->Place(nurse.Get());
    station->Place(porter.Get());
    // The porter moved on without leaving; its link is to the next station now.
    next->Place(porter.Get());
    log->calls.clear();

    // The fixture's reference is dropped before the purge, so that it does not keep the station
    // alive past its removal from the layer.
    station->SetObsolete(true);
    station = nullptr;
    KX::GameNode::PurgeObsolete(level->GetGameLayer());

    // One entry only: the nurse is unlinked without the leave hook, and the porter is not touched
    // because his link names another station.
    EXPECT_EQ(log->calls, std::vector<std::string>{"unlink nurse"});
    EXPECT_EQ(nurse->GetStation(), nullptr);
    EXPECT_EQ(porter->GetStation(), next.Get());
    EXPECT_EQ(nurse->GetLocation(), KX::Pointf(3.0f, 4.0f));
    // What used to read through the link still works (and reads nothing freed).
    EXPECT_EQ(nurse->GetTarget().GetKind(), Target::Point);
    // With no station and no value of its own for walkSpeed, the character gives back the default
    // passed in.
    EXPECT_FLOAT_EQ(nurse->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 600.0f);
}

}  // namespace
