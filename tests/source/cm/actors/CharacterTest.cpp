// Characters: the state hooks and the drawing flag they keep, the facing as
// scripts read and write it, walk frame times worked out from the walk speed,
// a turn that keeps the walk cycle's place, set-up from character types,
// value modifiers of the station and the queue place, the queue link, and
// the loop sound's presence in the play area.

#include "source/cm/actors/Character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/RenderState.h"
#include "engine/sound/SoundNode.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/objects/Station.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"

namespace {

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() : level(world.MakeLevel()), character(new Character()) {
        character->SetName(KX::utf8string("nurse"));
        world.State()->GetGlobals()["c"] = character->GetTable();
    }
    ~CharacterTest() override {
        character = nullptr;
        ReleaseLevel(level);
    }

    KX::LuaVar Run(const std::string& code) { return world.Run(code); }
    std::string RunString(const std::string& code) { return Run(code).ToString().c_str(); }

    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<Character> character;
};

TEST_F(CharacterTest, StateChangesCallTheHooksAndWalkingDrawsAtExactPositions) {
    Run(R"(
        log = {}
        local leave, enter = c.onStateLeave, c.onStateEnter
        function c:onStateLeave(s, n) log[#log + 1] = 'leave ' .. s .. '>' .. n; leave(self, s, n) end
        function c:onStateEnter(s, p) log[#log + 1] = 'enter ' .. s .. '<' .. p; enter(self, s, p) end
    )");
    auto log = [&] { return RunString("local t = table.concat(log, ', '); log = {}; return t"); };

    EXPECT_TRUE(character->HasFlag(KX::roundPos));
    Run("c:setState('idle')");
    EXPECT_EQ(log(), "enter idle<");
    Run("c.state = 'walking'");
    EXPECT_EQ(log(), "leave idle>walking, enter walking<idle");
    EXPECT_FALSE(character->HasFlag(KX::roundPos));
    // Walking again restores the flag on leaving and clears it on entering,
    // so leaving later still restores the flag from before the walk.
    Run("c:setState('walking')");
    EXPECT_EQ(log(), "leave walking>walking, enter walking<walking");
    Run("c:setState('idle')");
    EXPECT_TRUE(character->HasFlag(KX::roundPos));
    log();
    Run("c:setState('')");
    EXPECT_EQ(log(), "leave idle>");
    EXPECT_EQ(RunString("return c:getState()"), "");
}

TEST_F(CharacterTest, DirectionReadsAsANameAndOnlyInRangeValuesAddALayer) {
    struct Case {
        const char* set;
        const char* read;  // "nil" for nil
        int stored;
    };
    const Case cases[] = {
        {"'left'", "left", 2}, {"0", "up", 0},
        {"3.9", "right", 3},   {"'sideways'", "right", 3},  // not a name: nothing changes
        {"7", "nil", 7},                                    // stored, but reads as nil and adds no layer
        {"-1", "nil", 7},                                   // below 0: nothing changes
    };
    for (const Case& c : cases) {
        Run(std::string("c.direction = ") + c.set);
        EXPECT_EQ(RunString("return tostring(c.direction)"), c.read) << c.set;
        EXPECT_EQ(character->GetDirection(), c.stored) << c.set;
    }
    SpriteExt::AnimationLayerList layers;
    character->CollectAnimationLayers(KX::utf8string("walk"), layers);
    for (const SpriteExt::AnimationLayer& layer : layers.layers) EXPECT_NE(layer.weight, Character::DirectionLayer);

    Run("c.direction = 'down'");
    SpriteExt::AnimationLayerList facing;
    character->CollectAnimationLayers(KX::utf8string("walk"), facing);
    ASSERT_FALSE(facing.layers.IsEmpty());
    EXPECT_EQ(std::string(facing.layers[facing.layers.Count() - 1].name.c_str()), "down");
    EXPECT_EQ(facing.layers[facing.layers.Count() - 1].weight, Character::DirectionLayer);
}

TEST_F(CharacterTest, WalkFrameTimesFollowDistancePerFrameAndWalkSpeed) {
    struct Case {
        const char* setup;
        const char* animation;
        int frameTime;
    };
    const Case cases[] = {
        {"c.direction = 'right'; c.walkFrameDistanceHor = 10; c.walkSpeed = 500", "walk", 20},
        // 8 x 1000 / (600 x 0.5), truncated
        {"c.direction = 'down'; c.walkFrameDistanceVer = 8", "walk_fast", 26},
        {"c.direction = 'left'; c.walkFrameDistanceHor = 10; c.emotion = 'RUN'; "
         "c.walkFrameDistanceList = { RUN = 16 }",
         "walk", 26},
        {"c.direction = 'up'; c.walkFrameDistanceVer = 8; c.emotion = 'RUN'; "
         "c.walkFrameDistanceList = { RUN = 16 }",
         "walk", 26},
        {"c.direction = 'left'; c.walkFrameDistanceHor = 10; c.emotion = 'RUN'; "
         "c.walkFrameDistanceList = { RUN = 'far' }",
         "walk", 16},
        // The speed never falls below 1.
        {"c.direction = 'right'; c.walkFrameDistanceHor = 1; c.walkSpeed = 0", "walk", 1000},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<Character> fresh(new Character());
        fresh->SetVerticalWalkMultiplier(0.5f);
        world.State()->GetGlobals()["c"] = fresh->GetTable();
        Run(c.setup);
        EXPECT_EQ(fresh->GetFrameTimeFor(KX::utf8string(c.animation)), c.frameTime) << c.setup;
    }
    // Not a walk: the default animation's frame time.
    character->GetDefaultAnimation().frameTime = 70;
    EXPECT_EQ(character->GetFrameTimeFor(KX::utf8string("idle")), 70);
}

TEST_F(CharacterTest, ATurningWalkerKeepsItsPlaceInTheWalkCycle) {
    SpriteAnimationTest::FakeResources resources;
    for (const char* name :
         {"nurse:ward", "nurse_walk_left:ward", "nurse_walk_up:ward", "nurse_wave_left:ward", "nurse_wave_up:ward"}) {
        resources.Add(name, 11);
    }
    character->SetDefaultSection("ward");
    character->SetAppearanceEntry("base", "nurse", 0);
    character->SetDirection(Character::DirectionLeft);
    character->PlayAnimationByName("walk", -1, Animation::kStay, 50, Animation::kPlayDefault, false,
                                   Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    ASSERT_EQ(character->GetFrameCount(), 11);
    character->SetFrame(6);
    character->SetDirection(Character::DirectionUp);
    EXPECT_EQ(std::string(character->GetAnimationFull().c_str()), "nurse_walk_up");
    EXPECT_EQ(character->GetFrame(), 6);

    // Any other animation shows the frame the replay chose.
    character->PlayAnimationByName("wave", -1, Animation::kStay, 50, Animation::kPlayDefault, false,
                                   Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    character->SetFrame(6);
    character->SetDirection(Character::DirectionLeft);
    EXPECT_EQ(std::string(character->GetAnimationFull().c_str()), "nurse_wave_left");
    EXPECT_EQ(character->GetFrame(), 0);
}

TEST_F(CharacterTest, CharacterTypesApplyDefaultThenTraitsThenTheDescription) {
    Run(R"(
        characterTypes = {
            default = { walkSpeed = 100, tag = 1, verticalWalkMultiplier = 0.25 },
            porter = { walkSpeed = 200, tag = 2 },
        }
        made = root:addChild({ class = 'Character', traits = 'porter', tag = 3 })
        plain = root:addChild({ class = 'Character', traits = 42 })
    )");
    EXPECT_EQ(RunString("return made.name"), "porter");
    EXPECT_EQ(Run("return made.walkSpeed").ToNumber(), 200.0);
    EXPECT_EQ(Run("return made.tag").ToNumber(), 3.0);
    EXPECT_EQ(Run("return plain.tag").ToNumber(), 1.0);
    auto* made = dynamic_cast<Character*>(Run("return made").ToLuaObject());
    ASSERT_NE(made, nullptr);
    made->SetDirection(Character::DirectionUp);
    EXPECT_FLOAT_EQ(made->GetWalkSpeed(), 50.0f);
    EXPECT_GE(made->GetLoopPitchFactor(), 0.9f);
    EXPECT_LT(made->GetLoopPitchFactor(), 1.3f);
}

TEST_F(CharacterTest, StationAndQueuePlaceObjectsScaleThenAddToValues) {
    KX::SmartPtr<Station> station(new Station());
    world.State()->GetGlobals()["st"] = station->GetTable();
    KX::SmartPtr<Object> desk(new Object());
    world.State()->GetGlobals()["desk"] = desk->GetTable();
    Run(R"(
        c.walkSpeed = 100
        st.valueMultipliers = { walkSpeed = 2 }
        st.valueAdders = { walkSpeed = 5, other = 'x' }
        desk.valueMultipliers = { walkSpeed = 0.5 }
    )");
    EXPECT_FLOAT_EQ(character->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 100.0f);
    character->SetStation(station.Get());
    EXPECT_FLOAT_EQ(character->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 205.0f);
    EXPECT_EQ(Run("return c.station").ToLuaObject(), station.Get());

    auto place = std::make_shared<QueuePosition>(Target(desk.Get(), true));
    character->SetQueuePosition(place);
    EXPECT_FLOAT_EQ(character->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 102.5f);
    character->ClearStation();
    EXPECT_FLOAT_EQ(character->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 50.0f);
    EXPECT_TRUE(Run("return c.station == nil").ToBoolean());
}

TEST_F(CharacterTest, TheQueueStationHoldingTheQueuePlaceAlsoScalesThenAddsToValues) {
    auto addStation = [&](KX::GameNode* parent, const std::string& name, const std::string& modifiers) {
        KX::GameNode* node = parent->AddChildFromDescription(
            Run("return { class = 'QueueStation', name = '" + name + "', " + modifiers +
                ", queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} } } } }"));
        auto* station = dynamic_cast<QueueStation*>(node);
        if (station) station->OnLevelInitialized();
        return station;
    };
    KX::GameNode* layer = level->GetGameLayer();
    // Only the game layer's own children count, and only the one whose
    // queue holds the place.
    KX::SmartPtr<SpriteExt> shelf(new SpriteExt());
    layer->AddChild(shelf.Get());
    QueueStation* nested = addStation(shelf.Get(), "nested", "valueMultipliers = { walkSpeed = 7 }");
    QueueStation* other = addStation(layer, "other", "valueMultipliers = { walkSpeed = 5 }");
    QueueStation* holding =
        addStation(layer, "holding", "valueMultipliers = { walkSpeed = 3 }, valueAdders = { walkSpeed = 1 }");
    ASSERT_TRUE(nested && other && holding);
    Run("c.walkSpeed = 100");

    const std::shared_ptr<QueuePosition> place = holding->GetQueue()->GetLines()[0][1];
    EXPECT_EQ(level->FindQueueStationHolding(place.get()), holding);
    EXPECT_EQ(level->FindQueueStationHolding(nullptr), nullptr);
    character->SetQueuePosition(place);
    EXPECT_FLOAT_EQ(character->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 301.0f);

    const std::shared_ptr<QueuePosition> nestedPlace = nested->GetQueue()->GetLines()[0][0];
    EXPECT_EQ(level->FindQueueStationHolding(nestedPlace.get()), nullptr);
    character->SetQueuePosition(nestedPlace);
    EXPECT_FLOAT_EQ(character->CalcValue(KX::utf8string("walkSpeed"), 600.0f), 100.0f);
}

TEST_F(CharacterTest, LeavingTheQueueRearrangesOnceUntilTheLinkIsReset) {
    auto queue = std::make_shared<Queue>();
    queue->Setup(Run("return { positions = { { {0, 0}, {10, 0} } } }"));
    queue->CreatePositions();
    queue->SetCollapse(true);
    const auto& line = queue->GetLines()[0];
    KX::SmartPtr<Character> front(new Character());
    front->SetQueuePosition(line[0]);
    character->SetLocation(10.0f, 0.0f);
    character->SetQueuePosition(line[1]);

    front->ResetQueueLink(false);
    character->LeaveQueuePosition();
    EXPECT_EQ(character->GetQueuePosition(), line[0]);
    // Used up: back on the second place, a second call does not move it up.
    character->SetQueuePosition(line[1]);
    character->LeaveQueuePosition();
    EXPECT_EQ(character->GetQueuePosition(), line[1]);

    Run("c:resetQueueLink(false)");
    EXPECT_EQ(character->GetQueuePosition(), nullptr);
    EXPECT_TRUE(line[0]->IsFree());
    // Without a link there is nothing to leave, and the call is not used up.
    character->LeaveQueuePosition();
    character->SetQueuePosition(line[1]);
    character->LeaveQueuePosition();
    EXPECT_EQ(character->GetQueuePosition(), line[0]);
}

TEST_F(CharacterTest, ScreenPresenceFadesAtTheEdgesOfThePlayArea) {
    SpriteAnimationTest::RecordingSounds sounds;
    KX::SmartPtr<KX::SoundNode> loop(new KX::SoundNode());
    character->SetLoopSound(loop);
    struct Case {
        float x, y, presence;
    };
    const Case cases[] = {
        {500, 400, 1.0f}, {30, 30, 1.0f},   {994, 738, 1.0f},  {-60, 400, 0.0f},  {1084, 400, 0.0f},
        {500, 828, 0.0f}, {-15, 400, 0.5f}, {1039, 400, 0.5f}, {-15, 783, 0.25f},
    };
    for (const Case& c : cases) {
        character->SetLocation(c.x, c.y);
        character->Tick(16);
        EXPECT_NEAR(character->GetScreenPresence(), c.presence, 1e-5f) << c.x << "," << c.y;
    }
    character->PauseLoopSound(true);
    EXPECT_EQ(character->GetLoopSound(), nullptr);
    EXPECT_TRUE(loop->IsObsolete());
}

}  // namespace
