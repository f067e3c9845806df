/*
 * Tests a dialog that lays two large choice buttons over a dimmed window and answers a choice by
 * asking the level's task system for an animation by name. The fixture opens a level, builds the
 * chooser from a Lua description through the object factory and adds it to the active scene; the
 * tests then drive it with pointer messages, scene frames or direct calls. The script's
 * createAnimation is replaced by one that writes to the hook log, which is where the tests read
 * which animation was asked for. That replacement has to run before the level makes its task
 * system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/game/metagame/OptionChooseDialog.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"
#include "tests/source/dialogs/DrawTestSupport.h"
#include "tests/source/game/shift/ShiftTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The task systems made after it log each animation asked of them.
constexpr const char* kLogAnimations = R"(
    local tasks = getClass("TaskSystem")
    function tasks:createAnimation(name) log("animation " .. name) end
)";

// `texts or {}` keeps a text table that already exists and adds the two labels to it. The
// chooser's photo_choise fields hold these keys, and its buttons show the texts behind them.
constexpr const char* kChooserLevel = R"(
    levelDesc = { class = "MazLevel", objects = {} }
    episodeLevels[1].shifts[2][1].skipChooser = true
    texts = texts or {}
    texts.CHOICE_TOUR = "Show me round"
    texts.CHOICE_TEA = "Tea first"
)";

// The game with its window (1024 x 768 units): the chooser covers it.
class OptionChooseDialogTest : private DialogDrawTest::TurnFirst, public ShiftTest::ShiftFixture {
protected:
    // Bases are constructed in the order they are listed, so TurnFirst is complete before
    // ShiftFixture receives the windowed game's script.
    OptionChooseDialogTest() : ShiftFixture(DialogDrawTest::kWindowedGame.c_str()) {}
    void SetUp() override {
        ShiftFixture::SetUp();
        images.Add("button:ui");
    }

    // A chooser between the tour and tea, in the scene, over a level whose
    // shift is not running.
    OptionChooseDialog* Show(const std::string& fields = "") {
        player->SetCurrentLevel(1, 2, 1);
        // The logging function stands in front of the level script so that it is in place when the
        // level's task system is made.
        if (!Open(std::string(kLogAnimations) + kChooserLevel)) return nullptr;
        // A running shift would make the chooser leave on its first tick, before a test could
        // click it.
        level->SetShiftState(ShiftState::None);
        // Drops what opening the level logged, so the tests see entries from the chooser's own
        // time.
        world.Run("hookLog = {}");
        return Make(fields);
    }
    // `fields` must begin with a comma. Its keys follow the defaults, so a repeated key replaces
    // one: ", photo_choise_2 = ''" empties the second text. The result is null if the factory
    // makes no OptionChooseDialog.
    OptionChooseDialog* Make(const std::string& fields) {
        const KX::LuaVar description = world.Run(
            "return { class = 'OptionChooseDialog', name = 'choice', photo_choise_1 = 'CHOICE_TOUR',"
            " photo_choise_2 = 'CHOICE_TEA', anim_name_1 = 'tour', anim_name_2 = 'tea'" +
            fields + " }");
        chooser = KX::SmartPtrCast<OptionChooseDialog>(
            world.App().GetObjectFactory()->CreateObjectFromDescription(description));
        if (!chooser) return nullptr;
        if (KX::Scene* active = Scenes()->GetActiveScene().Get()) active->AddChild(chooser.Get());
        return chooser.Get();
    }
    // A press and a release at the button's centre, as the pointer gives them.
    void Click(int index) {
        KX::Button* button = chooser->GetButton(index);
        const KX::Pointf at = button->LocalToGlobal(0.0f, 0.0f, true);
        button->OnMouseLeftDown(KX::MouseMessageData(at.x, at.y, 0));
        button->OnMouseLeftUp(KX::MouseMessageData(at.x, at.y, 0));
    }
    // Frames of the scene, its animations included.
    void SceneFrames(int count) {
        // The tree and the animations get the same step, so a number of frames is also an amount
        // of fade time: 32 frames of 16 ms are 512 ms.
        for (int i = 0; i < count; ++i) {
            KX::TaskTickUpdate::TickTree(scene, ShiftTest::kFrameMs);
            world.App().GetAnimTree()->Advance(ShiftTest::kFrameMs);
        }
    }
    std::vector<std::string> Animations() {
        std::vector<std::string> started;
        // Searching backwards from position 0 can match only at the start of an entry, so this is
        // a prefix test; the order of the log is kept.
        for (const std::string& entry : Log())
            if (entry.rfind("animation ", 0) == 0) started.push_back(entry);
        return started;
    }

    SpriteAnimationTest::FakeResources images;
    // Holds a reference, so a test can still ask the chooser whether it is obsolete after it has
    // left the scene.
    KX::SmartPtr<OptionChooseDialog> chooser;
};

TEST_F(OptionChooseDialogTest, TheChooserDimsTheWholeWindowAndLabelsTwoButtonsSideBySide) {
    ASSERT_NE(Show(), nullptr);
    const auto& window = world.App().GetGameWindow();
    ASSERT_TRUE(window);
    const float w = window->GetUnitWidth(), h = window->GetUnitHeight();
    auto* backdrop = dynamic_cast<KX::Sprite*>(chooser->GetFirstChild());
    ASSERT_NE(backdrop, nullptr);
    const KX::Pointf scene = Scenes()->GetActiveScene()->GetLocation();
    // The backdrop is placed relative to the scene, so the scene's own offset is taken off again
    // to start at the window's corner.
    EXPECT_FLOAT_EQ(backdrop->GetX(), -scene.x);
    EXPECT_FLOAT_EQ(backdrop->GetY(), -scene.y);
    EXPECT_FLOAT_EQ(backdrop->GetWidth(), w);
    EXPECT_FLOAT_EQ(backdrop->GetHeight(), h);
    EXPECT_EQ(backdrop->GetDrawKind(), KX::eDrawColor);
    EXPECT_FLOAT_EQ(backdrop->GetColor().alpha, 0.7f);

    // Buttons are placed by their centres. At 1024 units wide these are 256 and 768, each button
    // 384 wide, so they span 64 to 448 and 576 to 960 with a gap of 128.
    const struct {
        int index;
        float x;
        const char* text;
    } options[] = {{0, 0.25f * w, "Show me round"}, {1, 0.75f * w, "Tea first"}};
    for (const auto& option : options) {
        SCOPED_TRACE(option.text);
        KX::Button* button = chooser->GetButton(option.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetParent(), chooser.Get());
        EXPECT_FLOAT_EQ(button->GetX(), option.x);
        EXPECT_FLOAT_EQ(button->GetY(), 0.5f * h);
        EXPECT_FLOAT_EQ(button->GetWidth(), 0.375f * w);
        EXPECT_FLOAT_EQ(button->GetHeight(), 0.6f * h);
        auto* label = dynamic_cast<KX::Label*>(button->GetFirstChild());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), KX::utf8string(option.text));
    }
    // The members are the script's properties both ways.
    chooser->GetTable()["anim_name_2"].AssignString("coffee");
    // A value assigned in the script's table arrives in the C++ member; the next line reads a
    // member's value back through the table.
    EXPECT_EQ(chooser->secondAnimation, KX::utf8string("coffee"));
    EXPECT_EQ(chooser->GetTable().Get("photo_choise_1").ToString(), KX::utf8string("CHOICE_TOUR"));
}

TEST_F(OptionChooseDialogTest, AButtonKeepsItsSizeWhenThePointerLightsItUp) {
    // The picture's normal, highlighted and pressed frames.
    images.Add("button:ui", 3);
    ASSERT_NE(Show(), nullptr);
    KX::Button* button = chooser->GetButton(1);
    const float width = button->GetWidth(), height = button->GetHeight();
    // Measured from the centre, half of each size is the button's corner, so the outermost point
    // of the stretched button has to light it up too.
    const KX::Pointf at = button->LocalToGlobal(button->GetWidth() / 2.0f, button->GetHeight() / 2.0f, true);
    button->OnMouseMove(KX::MouseMessageData(at.x, at.y, 0));
    ASSERT_EQ(button->GetFrame(), 1);
    EXPECT_FLOAT_EQ(button->GetWidth(), width);
    EXPECT_FLOAT_EQ(button->GetHeight(), height);
}

TEST_F(OptionChooseDialogTest, OnlyTheFirstClickStartsItsAnimationAndTheChooserLeavesAfterItsFade) {
    ASSERT_NE(Show(), nullptr);
    Click(0);
    EXPECT_EQ(Animations(), std::vector<std::string>{"animation tour"});
    // Still half shown, so both buttons take clicks: neither counts.
    SceneFrames(2);
    EXPECT_LT(chooser->GetColor().alpha, 1.0f);
    EXPECT_GE(chooser->GetColor().alpha, 0.5f);
    Click(1);
    Click(0);
    EXPECT_EQ(Animations(), std::vector<std::string>{"animation tour"});

    // 500 ms after the click: 31 frames are 496 ms, the 32nd ends the fade.
    SceneFrames(29);
    // The 2 frames before the extra clicks count as well, 2 + 29 = 31, which also shows that the
    // ignored clicks did not start the fade afresh.
    EXPECT_FALSE(chooser->IsObsolete());
    SceneFrames(1);
    EXPECT_TRUE(chooser->IsObsolete());
}

TEST_F(OptionChooseDialogTest, TheSecondButtonStartsTheSecondAnimation) {
    ASSERT_NE(Show(", photo_choise_2 = ''"), nullptr);
    // An empty text gives an empty label; the button still works.
    EXPECT_EQ(dynamic_cast<KX::Label*>(chooser->GetButton(1)->GetFirstChild())->GetText(), KX::utf8string());
    Click(1);
    EXPECT_EQ(Animations(), std::vector<std::string>{"animation tea"});
}

TEST_F(OptionChooseDialogTest, WhileTheShiftRunsTheChooserLeavesOnItsFirstTick) {
    ASSERT_NE(Show(), nullptr);
    chooser->Tick(ShiftTest::kFrameMs);
    EXPECT_FALSE(chooser->IsObsolete());
    // The state is looked at on the tick, so a shift that starts after the chooser was shown still
    // sends it away.
    level->SetShiftState(ShiftState::Running);
    chooser->Tick(ShiftTest::kFrameMs);
    EXPECT_TRUE(chooser->IsObsolete());
}

TEST_F(OptionChooseDialogTest, OutsideAShiftControllersLevelTheChooserStaysAndAChoiceUsesTheLevelsTasks) {
    world.Run(kLogAnimations);
    Level* plain = world.MakeLevel();
    ASSERT_NE(plain, nullptr);
    // A level that is no MazLevel has no shift state to offer, so the tick has nothing that would
    // make the chooser leave.
    ASSERT_EQ(dynamic_cast<MazLevel*>(plain), nullptr);
    plain->CreateTaskSystem();
    ASSERT_NE(Make(""), nullptr);
    chooser->Tick(ShiftTest::kFrameMs);
    EXPECT_FALSE(chooser->IsObsolete());
    chooser->OnChoice1();
    EXPECT_EQ(Animations(), std::vector<std::string>{"animation tour"});
}

TEST_F(OptionChooseDialogTest, WithoutALevelAChoiceIsLoggedAndStartsNothing) {
    ASSERT_EQ(GetCurrentLevel(), nullptr);
    world.Run(kLogAnimations);
    ASSERT_NE(Make(""), nullptr);
    KX::TestSupport::LogCapture log;
    chooser->Tick(ShiftTest::kFrameMs);
    // Called directly, since the handler needs no pointer or button to make the choice.
    chooser->OnChoice2();
    EXPECT_TRUE(log.Contains("no level task system")) << log.Text();
    EXPECT_TRUE(Animations().empty());
    // The choice counts as made even though no animation could be started.
    EXPECT_TRUE(chooser->HasChosen());
}

}  // namespace
