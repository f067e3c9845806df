// The staff's files: the row of character buttons up to its first gap, each
// filling the file with its own photo and texts, and the file's entrance on
// the first click only: the box grows, the title rises, each button slides
// up or down at its own pace and the file fades in.

#include "source/dialogs/CastDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/math/Random.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "tests/source/dialogs/CardTestSupport.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using DialogTest::DialogWorld;

// Buttons 0 to 3 (two above the middle, one on it, one below), none of
// index 4, one of index 5; the file's parts start out invisible. Every
// member's text is its own id, so a label shows which id it was given.
const char* const kCastLayout = R"(
local children = {
    { class = 'BorderSprite', name = 'box_bg', width = 1000, height = 1200 },
    { class = 'Label', name = 'dialog_title', x = 40, y = -520 },
    { class = 'Sprite', name = 'folder_bg', alpha = 0 },
    { class = 'Sprite', name = 'folder_photo', alpha = 0 },
}
for _, name in ipairs({ 'name_title', 'name_desc', 'function_title', 'function_desc', 'personality_title',
                        'personality_desc1', 'personality_desc2', 'history_title', 'history_desc', 'notes_title',
                        'notes_desc' }) do
    children[#children + 1] = { class = 'Label', name = name, alpha = 0 }
end
for index, y in pairs({ [0] = -200, [1] = -1, [2] = 0, [3] = 150, [5] = 300 }) do
    children[#children + 1] = { class = 'Button', name = 'button' .. index, x = 100 * index, y = y, width = 80,
                                height = 80 }
end
dialogs.cast_test = { class = 'CastDialog', name = 'cast_test', width = 1200, height = 1200, children = children }
for _, id in ipairs({ 'NAME_ID', 'FUNCTION_ID', 'PERSONALITY_ID', 'HISTORY_ID', 'NOTES_ID' }) do texts[id] = id end
for i = 0, 9 do
    for _, prefix in ipairs({ 'NAME_ID_', 'FUNCTION_DESCRIPTION_ID_', 'PERSONALITY_DESCRIPTION_01_ID_',
                              'PERSONALITY_DESCRIPTION_02_ID_', 'HISTORY_DESCRIPTION_ID_', 'NOTES_DESCRIPTION_ID_' }) do
        texts[prefix .. i] = prefix .. i
    end
end
)";

const char* const kTextLabels[] = {"name_desc",         "function_desc", "personality_desc1",
                                   "personality_desc2", "history_desc",  "notes_desc"};
const char* const kTextPrefixes[] = {"NAME_ID_",
                                     "FUNCTION_DESCRIPTION_ID_",
                                     "PERSONALITY_DESCRIPTION_01_ID_",
                                     "PERSONALITY_DESCRIPTION_02_ID_",
                                     "HISTORY_DESCRIPTION_ID_",
                                     "NOTES_DESCRIPTION_ID_"};

class CastDialogTest : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        world.Run(kCastLayout);
        dialog = CreateDialogOf<CastDialog>(Active(), KX::utf8string("cast_test"));
        ASSERT_TRUE(dialog);
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
    template <class T = KX::Sprite>
    T* Part(const std::string& name) {
        return dialog->FindChild<T>(KX::utf8string(name.c_str()), true);
    }
    std::string LabelText(const char* name) { return Part<KX::Label>(name)->GetText().Bytes(); }

    KX::SmartPtr<CastDialog> dialog;
};

TEST_F(CastDialogTest, TheRowEndsAtItsFirstGapAndEachButtonFillsTheFileWithItsOwnIds) {
    ASSERT_EQ(dialog->GetCharacterButtons().Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog->GetCharacterButtons()[i].Get(), Part<KX::Button>("button" + std::to_string(i)));
    EXPECT_FALSE(Part<KX::Button>("button5")->GetClickHandler().Value().HasValue()) << "beyond the gap";
    EXPECT_EQ(LabelText("name_title"), "NAME_ID");
    EXPECT_EQ(LabelText("notes_title"), "NOTES_ID");

    CardTest::NamedPictures pictures({"character0:ui", "character3:ui", "character7:ui"});
    // Index 7 has no button here; the ids are composed all the same.
    for (const int index : {3, 0, 7}) {
        SCOPED_TRACE(index);
        if (index < 4)
            Part<KX::Button>("button" + std::to_string(index))->Click();
        else
            dialog->OnCharacterClick(index);
        const std::string photo = "character" + std::to_string(index) + ":ui";
        EXPECT_EQ(dialog->GetPhoto()->GetImage(), pictures[photo.c_str()]);
        for (size_t i = 0; i < std::size(kTextLabels); ++i)
            EXPECT_EQ(LabelText(kTextLabels[i]), kTextPrefixes[i] + std::to_string(index));
    }
}

TEST_F(CastDialogTest, TheFirstClickOpensTheFileWithItsSlidesAndLaterClicksOnlySwapIt) {
    KX::Random::Get().SetSeed(20);
    std::map<std::string, float> startY;
    for (const char* name : {"button0", "button1", "button2", "button3", "dialog_title"})
        startY[name] = Part(name)->GetY();
    const float boxWidth = Part("box_bg")->GetWidth();

    Part<KX::Button>("button2")->Click();
    EXPECT_TRUE(dialog->IsFolderShown());
    // Every button's y over time, to find when its slide ended.
    const std::map<std::string, float> endY = {{"button0", -550.0f},
                                               {"button1", -351.0f},
                                               {"button2", 280.0f},
                                               {"button3", 430.0f},
                                               {"dialog_title", startY["dialog_title"] - 150.0f}};
    std::map<std::string, int> lastMoving;
    for (int ms = DialogTest::kStepMs; ms <= 800; ms += DialogTest::kStepMs) {
        Step(DialogTest::kStepMs);
        for (const auto& [name, y] : endY)
            if (Part(name)->GetY() != y) lastMoving[name] = ms;
        if (ms == 256) {
            // Halfway through the file's fade, linear.
            EXPECT_NEAR(Part("folder_bg")->GetColor().alpha, 0.5f, 0.05f);
            EXPECT_NEAR(Part("notes_desc")->GetColor().alpha, 0.5f, 0.05f);
        }
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = "button" + std::to_string(i);
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(Part(name)->GetY(), endY.at(name));
        EXPECT_FLOAT_EQ(Part(name)->GetX(), 100.0f * i);
        // The slide ends between 300 and 500 ms in (to the step).
        EXPECT_GE(lastMoving[name] + DialogTest::kStepMs, 300);
        EXPECT_LE(lastMoving[name], 500);
    }
    EXPECT_FLOAT_EQ(Part("dialog_title")->GetY(), endY.at("dialog_title"));
    EXPECT_FLOAT_EQ(Part("dialog_title")->GetX(), 40.0f);
    EXPECT_LE(lastMoving["dialog_title"], 300);
    EXPECT_FLOAT_EQ(Part("box_bg")->GetHeight(), 1500.0f);
    EXPECT_FLOAT_EQ(Part("box_bg")->GetWidth(), boxWidth);
    EXPECT_FLOAT_EQ(Part("folder_photo")->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(Part("history_title")->GetColor().alpha, 1.0f);

    // A later click changes the file at once and moves nothing again.
    Part<KX::Button>("button1")->Click();
    EXPECT_EQ(LabelText("name_desc"), "NAME_ID_1");
    Step(600);
    for (const char* name : {"button0", "button1", "button2", "button3", "dialog_title"})
        EXPECT_FLOAT_EQ(Part(name)->GetY(), endY.at(name)) << name;
    EXPECT_FLOAT_EQ(Part("box_bg")->GetHeight(), 1500.0f);
}

// A layout without its file's parts says which, and the buttons still work.
TEST_F(CastDialogTest, ALayoutWithoutItsFileSaysWhatIsMissingAndStillAnswersClicks) {
    world.Run(
        "dialogs.bare_cast = { class = 'CastDialog', name = 'bare_cast', children = {"
        " { class = 'Button', name = 'button0' }, { class = 'Sprite', name = 'box_bg' } } }");
    KX::TestSupport::LogCapture log;
    KX::SmartPtr<CastDialog> bare = CreateDialogOf<CastDialog>(Active(), KX::utf8string("bare_cast"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(log.Contains("\"box_bg\"")) << "a plain sprite is not the box: " << log.Text();
    EXPECT_TRUE(log.Contains("\"notes_desc\"")) << log.Text();
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(bare.Get()));
    ASSERT_NE(bare->FindChild<KX::Button>(KX::utf8string("button0"), true), nullptr);
    bare->FindChild<KX::Button>(KX::utf8string("button0"), true)->Click();
    Step(600);
    EXPECT_TRUE(bare->IsFolderShown());
    ASSERT_NE(bare->FindChild(KX::utf8string("button0"), true), nullptr);
    EXPECT_FLOAT_EQ(bare->FindChild(KX::utf8string("button0"), true)->GetY(), 280.0f);
}

}  // namespace

namespace {

// The demo offers the files on its abilities screen: its files button opens
// the demo's "cast" as the files' class, with every part the class looks for,
// and its close button leads back to the abilities.
class DemoStaffFilesTest : public DialogWorld {};

TEST_F(DemoStaffFilesTest, TheAbilitiesScreensButtonOpensThemWholeAndTheirCloseLeadsBack) {
    RunCheckoutFile("content/script/Minigames.lua");
    KX::TestSupport::LogCapture log;
    KX::SmartPtr<KX::Dialog> abilities = Active()->CreateDialog(KX::utf8string("abilitiesDialog"));
    ASSERT_TRUE(abilities);
    Active()->ShowDialog(abilities);
    auto* button = abilities->FindChild<KX::Button>(KX::utf8string("cast_files"), true);
    ASSERT_NE(button, nullptr);
    button->Click();
    KX::SmartPtr<CastDialog> files = KX::SmartPtrCast<CastDialog>(Active()->FindDialog(KX::utf8string("cast")));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->GetState(), KX::Dialog::kStateShown);
    EXPECT_EQ(files->GetCharacterButtons().Count(), 4);
    EXPECT_EQ(log.Count("goes without"), 0) << log.Text();
    files->GetCharacterButtons()[2]->Click();
    ASSERT_NE(files->FindChild<KX::Label>(KX::utf8string("name_desc"), true), nullptr);
    EXPECT_EQ(files->FindChild<KX::Label>(KX::utf8string("name_desc"), true)->GetText(), KX::utf8string("Quenby"));
    ASSERT_NE(files->FindChild<KX::Button>(KX::utf8string("close"), true), nullptr);
    files->FindChild<KX::Button>(KX::utf8string("close"), true)->Click();
    EXPECT_NE(files->GetState(), KX::Dialog::kStateShown);
    EXPECT_EQ(abilities->GetState(), KX::Dialog::kStateShown) << "back on the abilities screen";
}

}  // namespace
