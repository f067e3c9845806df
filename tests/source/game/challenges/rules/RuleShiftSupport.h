#pragma once
// A shift played with one rule from the challenge table: the level written
// from its objects and values, opened in the game scene, its shift started
// (which makes the rule), then ticked in fixed steps with the random
// numbers seeded.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/TaskTickUpdate.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "source/cm/actors/Character.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "tests/source/dialogs/DayEndTestSupport.h"

namespace RuleShift {

class Fixture : public DayEndTest::DayEndFixture {
protected:
    void SetUp() override {
        DayEndTest::DayEndFixture::SetUp();
        // Shift 2 of episode 1 is a regular shift.
        player->SetCurrentLevel(1, 2, 1);
        KX::Random::Seed(20261216);
    }

    // The rule of the challenge description (Lua) in a level holding the
    // hero and the further objects (Lua list entries), with its values.
    void Start(const std::string& challenge, const std::string& objects = "",
               const std::string& values = "closeDelay = 100000") {
        world.Run("challenges = { { [2] = " + challenge + " } }");
        const std::string script = "levelDesc = { class = 'MazLevel', values = { " + values +
                                   " }, objects = { { class = 'Character', name = 'hero', x = 25, y = 25 }, " +
                                   objects + " }, heroId = 'hero', hasEventBar = true }\n";
        ASSERT_NE(Open(script), nullptr);
        for (int i = 0; i < 100 && level->GetShiftState() != ShiftState::Running; ++i)
            KX::TaskTickUpdate::TickTree(level, DayEndTest::kFrameMs);
        ASSERT_EQ(level->GetShiftState(), ShiftState::Running);
        manager = level->GetChallengeManager();
        ASSERT_NE(manager, nullptr);
        rule = manager->GetCurrentChallenge();
        ASSERT_NE(rule, nullptr);
        hero = level->GetHero();
        ASSERT_NE(hero, nullptr);
    }

    // Frames of stepMs as the program runs them: the level's ticks, its
    // animations, then the purge of the nodes made obsolete.
    void Play(int ms, int stepMs = 250) {
        for (int done = 0; done < ms; done += stepMs) {
            KX::TaskTickUpdate::TickTree(level, stepMs);
            Advance(stepMs);
            KX::GameNode::PurgeObsolete(level);
        }
    }

    template <class T>
    T* Rule() {
        return dynamic_cast<T*>(rule);
    }

    KX::LuaVar Global(const char* name) { return world.State()->GetGlobals().Get(name); }

    ChallengeManager* manager = nullptr;
    Challenge* rule = nullptr;
    Character* hero = nullptr;
};

}  // namespace RuleShift
