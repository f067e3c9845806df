// The level's sum of its bought mood modifiers, and the cash-register total
// it takes once.

#include <gtest/gtest.h>

#include <string>

#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

class MoodModifierSum : public CmTest::ObjectFixture {
protected:
    // The class name makes the base fixture build a MazLevel, so maz is the same object as level,
    // only seen as its own class.
    MoodModifierSum() : CmTest::ObjectFixture("MazLevel") {
        maz = dynamic_cast<MazLevel*>(level);
        // The text '0.5' counts as the number 0.5, while the empty table counts as 0.
        world.Run("moodModifiers = { plant = 0.25, radio = 0.125, music = '0.5', nothing = {} }");
    }

    // keys: the Lua text of the description's own keys.
    MoodModifier* Modifier(const std::string& name, const std::string& keys, bool bought) {
        auto* modifier =
            dynamic_cast<MoodModifier*>(Add("{ class = 'MoodModifier', name = '" + name + "', " + keys + " }"));
        // Set after the description is read, so it overrides an upgradeMark among the keys. A test
        // of that key has to use Add directly.
        modifier->SetUpgradeMark(bought);
        return modifier;
    }

    MazLevel* maz = nullptr;
};

TEST_F(MoodModifierSum, ADescriptionSetsTheScriptValuesAndTheModifierTakesNoClicks) {
    MoodModifier* plain = Modifier("plain", "tableUsed = 'table1'", false);
    EXPECT_EQ(plain->GetQuePosition(), 0);
    EXPECT_FALSE(plain->IsGlobal());
    EXPECT_FALSE(plain->IsClickable());
    // quePosition loses its fraction, 2.7 becoming 2, and the flags accept 1 and 'yes' as true.
    MoodModifier* set =
        Modifier("set", "moodId = 'plant', quePosition = 2.7, isGlobal = 1, isCashRegister = 'yes'", false);
    EXPECT_EQ(std::string(set->GetMoodId().c_str()), "plant");
    EXPECT_EQ(set->GetQuePosition(), 2);
    EXPECT_TRUE(set->IsGlobal());
    EXPECT_TRUE(set->IsCashRegister());
    EXPECT_TRUE(world.Run("return plain.tableUsed == 'table1' and set.quePosition == 2").ToBoolean());
}

TEST_F(MoodModifierSum, OnlyBoughtGlobalModifiersCountAndABuyingCountsFromTheNextCall) {
    MoodModifier* plant = Modifier("plant", "moodId = 'plant', isGlobal = true", false);
    Modifier("plant2", "moodId = 'plant', isGlobal = true", true);
    Modifier("music", "moodId = 'music', isGlobal = true", true);
    Modifier("unknown", "moodId = 'missing', isGlobal = true", true);
    Modifier("odd", "moodId = 'nothing', isGlobal = true", true);
    Modifier("local", "moodId = 'radio'", true);
    // Bought and global are plant2 with 0.25 and music with 0.5. The missing id and the one
    // without a number add 0, and the radio is not global.
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.75f);
    plant->SetUpgradeMark(true);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 1.0f);
    // The values are looked up anew on each call: two plants at 0.5 and music at 0.5 make 1.5.
    world.Run("moodModifiers.plant = 0.5");
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 1.5f);
}

TEST_F(MoodModifierSum, ADescriptionOrAScriptMayMarkAModifierBought) {
    Add("{ class = 'MoodModifier', name = 'marked', moodId = 'plant', isGlobal = true, upgradeMark = true }");
    Modifier("plain", "moodId = 'radio', isGlobal = true", false);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.25f);
    // The script's mark reaches the same flag as SetUpgradeMark, so the radio joins the sum: 0.25
    // + 0.125 = 0.375.
    world.Run("plain.upgradeMark = true");
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.375f);
    EXPECT_TRUE(world.Run("return marked.upgradeMark == true").ToBoolean());
}

TEST_F(MoodModifierSum, TheCashRegisterTotalIsTakenOnceOnTheFirstCall) {
    Modifier("register", "moodId = 'radio', isCashRegister = true", true);
    // With both flags set, a modifier counts in both sums: 0.25 in the global one, and 0.125 +
    // 0.25 = 0.375 in the cash-register total.
    Modifier("both", "moodId = 'plant', isCashRegister = true, isGlobal = true", true);
    MoodModifier* late = Modifier("late", "moodId = 'plant', isCashRegister = true", false);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.25f);
    EXPECT_FLOAT_EQ(maz->GetMoodModifierTotal(), 0.375f);
    // Bought after the total was taken, so it no longer changes it; without isGlobal it stays out
    // of the other sum too.
    late->SetUpgradeMark(true);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.25f);
    EXPECT_FLOAT_EQ(maz->GetMoodModifierTotal(), 0.375f);
}

TEST_F(MoodModifierSum, TheModifiersAreCollectedOnceTheLevelHasAny) {
    // An empty result is not kept, so the next call looks for modifiers again.
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.0f);
    Modifier("first", "moodId = 'plant', isGlobal = true", true);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.25f);
    // The list was fixed when the first modifier was found, so this one stays out although it is
    // bought and global.
    Modifier("second", "moodId = 'radio', isGlobal = true", true);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.25f);
}

TEST_F(MoodModifierSum, TwoBoughtQuarterModifiersHalveTheDropAndAPurgedOneDropsOut) {
    Modifier("plant", "moodId = 'plant', isGlobal = true", true);
    MoodModifier* second = Modifier("plant2", "moodId = 'plant', isGlobal = true, isCashRegister = true", true);
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.5f);
    EXPECT_FLOAT_EQ(maz->GetMoodModifierTotal(), 0.25f);
    // Drops the script's own reference first, so that the global does not keep hold of the purged
    // modifier.
    world.Run("plant2 = nil");
    second->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    EXPECT_FLOAT_EQ(maz->GetGlobalMoodModifier(), 0.25f);
    // The global sum loses the purged modifier, but the total keeps the 0.25 it took from it
    // earlier.
    EXPECT_FLOAT_EQ(maz->GetMoodModifierTotal(), 0.25f);
}

}  // namespace
