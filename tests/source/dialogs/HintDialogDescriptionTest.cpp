// A hint's description read from the script's hint table: the flag words
// found in any text, the pointer names, the node names looked up in the
// active scene (the helper roles among them), and the parent rule.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/dialogs/DialogTestSupport.h"

namespace {

// Checks how a hint description is filled from a Lua table, both from inline entries and from the
// global hintDesc table by key. Place puts named sprites into the active scene, and it has to run
// before the read, because names are resolved to nodes while the table is being read. Read turns
// the text of one entry into a new description, so cases do not affect each other. The tests then
// compare flags, pointer type, resolved nodes and layer choice with expected values.
class HintDialogDescriptionTest : public DialogTest::DialogWorld {
protected:
    // A sprite of the name in the active scene.
    KX::Sprite* Place(const char* name) {
        // The local pointer is released on return, so the sprite has to hang in the scene tree by
        // then for the raw pointer handed back to stay usable.
        KX::SmartPtr<KX::Sprite> sprite(new KX::Sprite());
        sprite->SetName(KX::utf8string(name));
        Active()->GetComponents()->AddChild(sprite.Get());
        return sprite.Get();
    }
    // The entry is the source text of a Lua table; the added "return " makes the chunk yield that
    // table.
    HintDialogDescription Read(const std::string& entry) {
        HintDialogDescription description;
        description.ReadFromLua(world.Run("return " + entry));
        return description;
    }
};

// Words are matched as substrings, so separators do not matter: ShowButton (0x1) and
// CloseOnClickAnywhere (0x40) give 0x41 even when run together. Text without a known word yields 0
// rather than the default 318 (0x13E).
TEST_F(HintDialogDescriptionTest, FlagWordsCountWhereverTheyStandAndReplaceTheDefault) {
    EXPECT_EQ(HintDialogDescription().flags, 318u);
    struct Case {
        const char* flags;
        uint32_t expected;
    };
    const Case cases[] = {
        {"ShowButton", 0x1},
        {"HintAnytime", 0x3E},
        {"HintAnytime|CloseOnClickAnywhere", 0x7E},
        {"ShowButton CloseOnClickAnywhere", 0x41},
        {"ShowButtonCloseOnClickAnywhere", 0x41},
        {"DoSubjectTick,DoDarkenBackground,HintShowMultipleTimes", 0x2C00},
        {"nothing known", 0x0},
        {"", 318},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(std::string("{ flags = '") + c.flags + "' }").flags, c.expected) << c.flags;
    EXPECT_EQ(Read("{ flags = 5 }").flags, 318u) << "a number is no flag text";
}

// Corners are tried before Auto, which is why "AutoTopRight" gives 1 and not 4; text matching
// nothing gives 5.
TEST_F(HintDialogDescriptionTest, PointerNamesTakeTheFirstCornerFoundElseAutoElseCentred) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"TopLeft", 0}, {"TopRight", 1}, {"BottomLeft", 2}, {"xxBottomRightyy", 3},
                          {"Auto", 4},    {"middle", 5},   {"", 4},           {"AutoTopRight", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Read(std::string("{ pointerType = '") + c.text + "' }").pointerType, c.expected) << c.text;
}

TEST_F(HintDialogDescriptionTest, NamesAreLookedUpInTheActiveSceneAndSubjectsOnlyAdd) {
    KX::Sprite* bed = Place("bed");
    KX::Sprite* chair = Place("chair");
    KX::Sprite* frame = Place("frame");
    // The entry carries a differing hintId and a subject that names no node, to show that the key
    // wins and that unresolved names are dropped.
    world.Run(
        "hintDesc = { BED_TIP = { hintId = 'OTHER', subjects = { 'bed', 'nowhere', 'chair' }, target = 'bed',"
        " parent = 'frame', inDialogLayer = false, targetAnchor = 'center', targetOffset = { 3, 4 },"
        " dialog = 'hint_wide' } }");
    HintDialogDescription description;
    description.Load(KX::utf8string("BED_TIP"));
    EXPECT_EQ(description.hintId, "BED_TIP") << "the key, not the entry's own id";
    EXPECT_EQ(description.dialog, "hint_wide");
    ASSERT_EQ(description.subjects.Count(), 2);
    EXPECT_EQ(description.subjects[0].Lock().Get(), bed);
    EXPECT_EQ(description.subjects[1].Lock().Get(), chair);
    EXPECT_EQ(description.target.Lock().Get(), static_cast<KX::GameNode*>(bed));
    EXPECT_EQ(description.parent.Get(), static_cast<KX::GameNode*>(frame));
    EXPECT_FALSE(description.inDialogLayer);
    EXPECT_EQ(description.targetAnchor.kind, KX::AnchorPoint::Center);
    EXPECT_EQ(description.targetOffset, KX::Pointf(3.0f, 4.0f));

    // Reading appends to the subjects instead of clearing them, so the two found before become
    // four. A description meant to be read afresh has to be a new one.
    description.ReadFromLua(world.Run("return hintDesc.BED_TIP"));
    EXPECT_EQ(description.subjects.Count(), 4) << "read twice, listed twice";

    HintDialogDescription unknown;
    unknown.Load(KX::utf8string("NO_SUCH_TIP"));
    EXPECT_TRUE(unknown.hintId.IsEmpty());
    EXPECT_EQ(Read("{ subjects = 'bed' }").subjects.Count(), 0) << "a name is no list";
}

// A parent name that finds no node counts as no parent, so inDialogLayer turns false only once
// "frame" resolves.
TEST_F(HintDialogDescriptionTest, WithoutAParentTheHintAlwaysGoesIntoTheDialogLayer) {
    Place("frame");
    EXPECT_TRUE(Read("{ inDialogLayer = false }").inDialogLayer);
    EXPECT_TRUE(Read("{ parent = 'nowhere' }").inDialogLayer);
    EXPECT_FALSE(Read("{ parent = 'frame' }").inDialogLayer);
}

// The entertainer is added first, so finding the cleaner proves a match by role, while the second
// cleaner proves that the earlier child wins.
TEST_F(HintDialogDescriptionTest, AHelperRoleInCapitalsFindsTheFirstHelperOfThatRole) {
    KX::SmartPtr<StationaryCharacter> waiter(new StationaryCharacter());
    waiter->SetHelperType(KX::utf8string("entertainer"));
    KX::SmartPtr<StationaryCharacter> cleaner(new StationaryCharacter());
    cleaner->SetHelperType(KX::utf8string("cleaner"));
    KX::SmartPtr<StationaryCharacter> second(new StationaryCharacter());
    second->SetHelperType(KX::utf8string("cleaner"));
    for (StationaryCharacter* helper : {waiter.Get(), cleaner.Get(), second.Get()})
        Active()->GetComponents()->AddChild(helper);

    EXPECT_EQ(Read("{ target = 'CLEANER' }").target.Lock().Get(), static_cast<KX::GameNode*>(cleaner.Get()));
    EXPECT_EQ(Read("{ target = 'ENTERTAINER' }").target.Lock().Get(), static_cast<KX::GameNode*>(waiter.Get()));
    EXPECT_TRUE(Read("{ target = 'cleaner' }").target.Lock().IsNull()) << "only a node name in lower case";
    EXPECT_TRUE(Read("{ target = 'RESTOCKER' }").target.Lock().IsNull());
}

}  // namespace
