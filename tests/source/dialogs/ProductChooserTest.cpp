/*
 * Checks how an unlocked choice of a product reaches the stations of a level, from the swap
 * between two places to the card that announces it. The fixture opens a small Lua level in which
 * place 1 starts on choice 1 and place 2 on choice 2, and the tests then act through the panel,
 * the card or ApplyProductChoice directly. Results are read from the stations, from the selections
 * in the player's profile and from the shift records, which have to agree. Time is passed by hand
 * through the animation tree, so a slide or a note appears after a known number of milliseconds.
 * The tests of the notes reset the tutorial step that the fixture has set to its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/dialogs/ProductChooser.h"
#include "source/dialogs/ProductUnlockedDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"
#include "tests/source/dialogs/HintTestDialog.h"
#include "tests/source/game/shift/ShiftTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

// Tea at two places of the ward: place 1 (two stations) shows choice 1,
// place 2 shows choice 2; a third choice is unlocked but shown nowhere. The
// level has a "map" button; the choices say what they give.
constexpr const char* kTeaLevel = R"(
    local function choice(icons) return { goal = 100, images = { "station:demo" }, icons = icons } end
    productGroups = { { tea = { choice(), choice({ "speed", "mood", "tips" }), choice({}) } } }
    levelDesc = { class = "MazLevel",
        objects = {
            { class = "Object", name = "tea_1a", productGroup = "tea", productPlace = 1, x = 100, y = 100 },
            { class = "Object", name = "tea_1b", productGroup = "tea", productPlace = 1, x = 300, y = 100 },
            { class = "Object", name = "tea_2", productGroup = "tea", productPlace = 2, x = 500, y = 100 },
            { class = "Button", name = "map" },
        } }
    texts = texts or {}
    texts["PRODUCT_ward_tea-b"] = "Green tea"
    texts.PRODUCT_EFFECT_speed = "Faster"
    texts.PRODUCT_EFFECT_mood = "Calmer"
    texts.PRODUCT_EFFECT_tips = "Richer"
    dialogs = dialogs or {}
    dialogs.product_unlocked = { class = "ProductUnlockedDialog", x = 624, y = 468, width = 800, height = 600,
        children = {
        { class = "Label", name = "dialogTitle" }, { class = "Sprite", name = "productImage_Sprite" },
        { class = "Sprite", name = "bonusIcon_Sprite", x = -300 }, { class = "Label", name = "productTitle" },
        { class = "Label", name = "bonusName_Label" },
        { class = "Button", name = "use_Button", width = 300, height = 100 },
    } }
    dialogs.chooser = { class = "ProductChooser", n_closed = 0.5, offsetX_closed = 100, offsetY_closed = 50,
        children = {
            { class = "Sprite", name = "background", width = 400, height = 300 },
            { class = "Button", name = "info", y = 40, maxY = -200 },
        } }
)";

// The notes of a first unlocked choice as the demo's first day describes
// them, copied into the hint table. The day's scripts run apart, seeing only
// the functions and libraries of the state, so that they change nothing of
// the test's level.
void LoadDemoUnlockHints(LevelTest::LevelWorld& world) {
    // A name missing from demoScripts is looked up in _G: functions and plain values pass through,
    // while a table is replaced by its entry in libraries. Reading levelDesc therefore gives nil,
    // although the test's level has set it. Assignments land in demoScripts itself, since there is
    // no __newindex, and texts gets its own empty table so that the scripts can fill it.
    world.Run(R"(
        local libraries = { table = table, string = string, math = math, os = os }
        demoScripts = setmetatable({ texts = {} }, { __index = function(_, key)
            if type(_G[key]) == 'table' then return libraries[key] end
            return _G[key]
        end })
    )");
    // The scripts share one environment, so a later one sees the globals that an earlier one has
    // set.
    for (const char* script : {"content/script/Text.lua", "content/script/Customers.lua", "content/script/Floaters.lua",
                               "content/script/WardDays.lua", "content/script/levels/ward_day1.lua"}) {
        std::ifstream in(KX::Test::ScriptTestState::SourcePath(script));
        std::stringstream text;
        text << in.rdbuf();
        // The text travels through a global instead of being pasted into the chunk below, so
        // quotes and brackets in it need no escaping.
        world.State()->GetGlobals()["demoScript"] = text.str().c_str();
        // setfenv returns the function it was given, which lets the chunk be called at once inside
        // demoScripts. The assert turns a syntax error into a Lua error, and the path names the
        // chunk in its message.
        world.Run(std::string("setfenv(assert(loadstring(demoScript, '") + script + "')), demoScripts)()");
    }
    // The three entries are put into the real table by reference, so they outlive demoScripts,
    // which is dropped together with the last script's text.
    world.Run(R"(
        hintDesc = hintDesc or {}
        for i = 1, 3 do hintDesc['FIRST_PRODUCT_UNLOCK' .. i] = demoScripts.hintDesc['FIRST_PRODUCT_UNLOCK' .. i] end
        demoScripts, demoScript = nil, nil
    )");
}

// Opens the tea level for each test, with a profile whose selections match what the two places
// show.
class ProductChooserTest : public ShiftTest::ShiftFixture {
protected:
    // The base takes its script at construction, so the one with the effects has to be named here
    // and not in SetUp.
    ProductChooserTest() : ShiftFixture(CmTest::kScriptWithEffects.c_str()) {}

    // The selections, the tutorial step and the current level are set before Open, so the level
    // starts from them.
    void SetUp() override {
        ShiftFixture::SetUp();
        // The same player as the base fixture's, seen as the game's own class; the cast gives null
        // for another class, and the assert then ends the set-up.
        maz = dynamic_cast<MazPlayer*>(player);
        ASSERT_NE(maz, nullptr);
        ASSERT_TRUE(CmTest::LoadDemoEffects(world));
        maz->SetUpgradeSelection(KX::utf8string("choices_ward_tea_1"), "1", false);
        maz->SetUpgradeSelection(KX::utf8string("choices_ward_tea_2"), "2", false);
        // Step 3 is where the tutorial stands once its three notes have been shown, so the cards
        // opened by the other tests bring none up.
        maz->SetProductTutorialStep(3);
        // The numbers 1, 2, 1 are the same indices as in episodeLevels[1].shifts[2][1], the entry
        // changed in the next line.
        player->SetCurrentLevel(1, 2, 1);
        ASSERT_NE(Open(std::string(kTeaLevel) + "episodeLevels[1].shifts[2][1].skipChooser = true\n"), nullptr);
    }

    Object* Get(const char* name) { return level->GetObject(KX::utf8string(name)); }
    // Counts the sparkles hanging directly on a station; effects deeper in the tree are not seen.
    // A child that is no particle effect gives a null cast and adds 0.
    static int Fixes(Object* object) {
        int count = 0;
        for (KX::GameNode* child = object->GetFirstChild(); child; child = child->GetNextSibling()) {
            auto* effect = dynamic_cast<KX::ParticleEffect*>(child);
            count += effect && effect->GetEmitterName() == ProductChooser::kFixEmitter;
        }
        return count;
    }
    // The selection is text, so choice 2 at place 1 reads back as "2" under choices_ward_tea_1. It
    // is copied into a std::string before the profile's returned value can go away.
    std::string Selection(const char* place) {
        return maz->GetUpgradeSelection(KX::utf8string("choices_ward_tea_") + place).c_str();
    }
    // Moves the animations on without updating the scene, so whatever a test needs from a layout
    // it has to call for itself.
    void Advance(int ms) { world.App().GetAnimTree()->Advance(ms); }
    KX::Button* MapButton() { return level->FindChild<KX::Button>(KX::utf8string("map"), true); }

    // Leaves the dialog unshown, because the card has to be given its product before it is shown.
    template <class D>
    KX::SmartPtr<D> Make(const char* name) {
        return KX::SmartPtrCast<D>(scene->CreateDialog(KX::utf8string(name)));
    }

    // Points at the base fixture's player and does not own it.
    MazPlayer* maz = nullptr;
    SpriteAnimationTest::FakeResources images;
};

// Place 1 shows 1 and asks for 2, which place 2 has; place 2 must get the 1 in exchange, so that
// no choice stands at two places.
TEST_F(ProductChooserTest, ApplyingAChoiceSwapsItWithThePlaceThatShowedItAndSparklesOnlyTheSource) {
    // The swap depends on this start: if place 2 did not show 2, there would be nothing to trade.
    ASSERT_EQ(Get("tea_2")->GetProductChoice(), 2);
    ProductChooser::ApplyProductChoice(KX::SmartPtr<Object>(Get("tea_1a")), 2, true);
    // Only tea_1a is passed, but tea_1b shares its place and has to follow, with one sparkle on
    // each.
    for (const char* name : {"tea_1a", "tea_1b"}) {
        EXPECT_EQ(Get(name)->GetProductChoice(), 2) << name;
        EXPECT_EQ(Fixes(Get(name)), 1) << name;
    }
    EXPECT_EQ(Get("tea_2")->GetProductChoice(), 1);
    EXPECT_EQ(Fixes(Get("tea_2")), 0);
    EXPECT_EQ(Selection("1"), "2");
    EXPECT_EQ(Selection("2"), "1");
}

// Choice 3 stands at no place, so there is no partner for a swap and place 1 keeps its 1. The
// false leaves the sparkles out.
TEST_F(ProductChooserTest, AChoiceNoPlaceShowsChangesOnlyTheSourcesPlace) {
    ProductChooser::ApplyProductChoice(KX::SmartPtr<Object>(Get("tea_2")), 3, false);
    EXPECT_EQ(Get("tea_2")->GetProductChoice(), 3);
    EXPECT_EQ(Fixes(Get("tea_2")), 0);
    EXPECT_EQ(Get("tea_1a")->GetProductChoice(), 1);
    EXPECT_EQ(Selection("2"), "3");
    EXPECT_EQ(Selection("1"), "1");
}

// The panel holds the map button disabled while it is open and gives it back as soon as closing
// starts, not when the slide has ended.
TEST_F(ProductChooserTest, TheInfoButtonSlidesToItsTopAndBackAndClosingSlidesThePanelOutAndReleasesTheMap) {
    KX::SmartPtr<ProductChooser> chooser = Make<ProductChooser>("chooser");
    ASSERT_TRUE(chooser);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(chooser.Get()));
    // No frame has run yet, so the layout is asked for by hand; the width of 400 checked below is
    // that of the background sprite.
    chooser->Layout();
    ASSERT_NE(MapButton(), nullptr);
    EXPECT_FALSE(MapButton()->IsEnabled());
    KX::Button* info = chooser->GetInfoButton();
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(chooser->GetWidth(), 400.0f);

    // The first click takes the button from its y of 40 to its maxY of -200, the second one back
    // to 40; 300 ms are enough for either way.
    info->Click();
    Advance(300);
    EXPECT_FLOAT_EQ(info->GetY(), -200.0f);
    info->Click();
    Advance(300);
    EXPECT_FLOAT_EQ(info->GetY(), 40.0f);

    chooser->Close();
    EXPECT_TRUE(chooser->GetTable().Get("closed").ToBoolean());
    EXPECT_TRUE(MapButton()->IsEnabled());
    EXPECT_FALSE(chooser->IsSelfInputActive());
    // The slide out lasts 550 ms: after 549 the panel must still be there, and the next
    // millisecond ends it.
    Advance(549);
    EXPECT_FALSE(chooser->IsObsolete());
    Advance(1);
    // The panel may be marked for removal or already taken off its parent; either counts as gone.
    EXPECT_TRUE(chooser->IsObsolete() || !chooser->GetParent());
}

TEST_F(ProductChooserTest, TheAnnouncementShowsTheChoicesPictureNameAndOneCentredLinePerBonus) {
    // The picture is registered before the card gets its product, so that it can be found then.
    // Choice 2 goes by the letter b, in the picture's name as in the text key PRODUCT_ward_tea-b.
    images.Add("tea-b:ward_choices");
    KX::SmartPtr<ProductUnlockedDialog> dialog = Make<ProductUnlockedDialog>("product_unlocked");
    ASSERT_TRUE(dialog);
    dialog->SetProduct(KX::utf8string("tea"), 2);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));

    auto* picture = dialog->FindChild<KX::Sprite>(KX::utf8string("productImage_Sprite"), true);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImage(), images.Image("tea-b:ward_choices"));
    auto* title = dialog->FindChild<KX::Label>(KX::utf8string("productTitle"), true);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetText().c_str(), "Green tea");

    // The lines are copies of the template line, which itself stays empty.
    std::vector<std::pair<std::string, float>> lines;
    // The copies keep the template's name, so name and non-empty text together pick them out, in
    // the order of the tree.
    KX::GameNode::VisitTree(dialog.Get(), [&lines](KX::GameNode* node) {
        auto* label = dynamic_cast<KX::Label*>(node);
        if (label && label->GetName() == "bonusName_Label" && !label->GetText().IsEmpty())
            lines.emplace_back(label->GetText().c_str(), label->GetY());
        return KX::eTraverseContinue;
    });
    // The lines stand 100 apart around -30: three of them start at -30 - 100 = -130 and end at -30
    // + 100 = 70.
    EXPECT_EQ(lines,
              (std::vector<std::pair<std::string, float>>{{"Faster", -130.0f}, {"Calmer", -30.0f}, {"Richer", 70.0f}}));
}

// The limit lies between the two cases: 25 characters keep the scale 1, and 26 bring it down to
// 0.8.
TEST_F(ProductChooserTest, ALongProductNameIsScaledDown) {
    const struct {
        const char* name;
        float scale;
    } cases[] = {{"Twenty-five characters ok", 1.0f}, {"Twenty-six characters long", 0.8f}};
    for (const auto& c : cases) {
        // The text is changed before the card is made. The name goes into a Lua string in single
        // quotes, so a case must not contain an apostrophe.
        world.Run(std::string("texts['PRODUCT_ward_tea-b'] = '") + c.name + "'");
        KX::SmartPtr<ProductUnlockedDialog> dialog = Make<ProductUnlockedDialog>("product_unlocked");
        ASSERT_TRUE(dialog);
        dialog->SetProduct(KX::utf8string("tea"), 2);
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        auto* title = dialog->FindChild<KX::Label>(KX::utf8string("productTitle"), true);
        ASSERT_NE(title, nullptr);
        // Both axes shrink alike, which keeps the letters in proportion.
        EXPECT_FLOAT_EQ(title->GetScale().x, c.scale) << c.name;
        EXPECT_FLOAT_EQ(title->GetScale().y, c.scale) << c.name;
    }
}

TEST_F(ProductChooserTest, UsingAChoicePutsItAtTheLowestPlaceRecordsItAndCloses) {
    KX::SmartPtr<ProductUnlockedDialog> dialog = Make<ProductUnlockedDialog>("product_unlocked");
    ASSERT_TRUE(dialog);
    dialog->SetProduct(KX::utf8string("tea"), 3);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    // Place 1 is the lowest and takes choice 3 on both its stations. As 3 stood nowhere before,
    // place 2 is not part of a swap and keeps 2.
    dialog->UseProduct();
    EXPECT_EQ(Get("tea_1a")->GetProductChoice(), 3);
    EXPECT_EQ(Get("tea_1b")->GetProductChoice(), 3);
    EXPECT_EQ(Get("tea_2")->GetProductChoice(), 2);
    EXPECT_EQ(Selection("1"), "3");
    EXPECT_EQ(maz->GetShiftRecord(1, "tea", 3), ProductUnlockedDialog::kUsedRecord);
    EXPECT_NE(dialog->GetState(), KX::Dialog::kStateShown);

    // A group without stations: only the record.
    KX::SmartPtr<ProductUnlockedDialog> other = Make<ProductUnlockedDialog>("product_unlocked");
    other->SetProduct(KX::utf8string("soup"), 1);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(other.Get()));
    other->UseProduct();
    EXPECT_EQ(maz->GetShiftRecord(1, "soup", 1), ProductUnlockedDialog::kUsedRecord);
    EXPECT_EQ(Selection("1"), "3");
}

TEST_F(ProductChooserTest, TheFirstUnlockShowsItsThreeTipsOneAfterAnotherAndLaterUnlocksNone) {
    world.Run(DialogTest::HintTestDialog("hint"));
    maz->SetProductTutorialStep(0);
    // Gives the id of the note on show, or an empty string when there is none; a note that is
    // already closing counts as none.
    const auto openHint = [this]() -> std::string {
        const KX::SmartPtr<KX::Dialog> open = scene->FindDialog(KX::utf8string("DIALOG_HINT"));
        auto* hint = dynamic_cast<HintDialog*>(open.Get());
        if (!hint || hint->IsObsolete() || hint->GetState() != KX::Dialog::kStateShown || !hint->GetDescription())
            return "";
        return hint->GetDescription()->hintId.c_str();
    };
    // The first wait gets past the guard, and the second lets the note leave and the next one come
    // up. The assert inside returns from this lambda alone, so the test itself goes on.
    const auto closeHint = [this]() {
        const KX::SmartPtr<KX::Dialog> open = scene->FindDialog(KX::utf8string("DIALOG_HINT"));
        ASSERT_TRUE(open);
        // Past the hint's guard against early closes.
        world.App().GetAnimTree()->Advance(600);
        open->Close();
        world.App().GetAnimTree()->Advance(600);
    };
    KX::SmartPtr<ProductUnlockedDialog> dialog = Make<ProductUnlockedDialog>("product_unlocked");
    ASSERT_TRUE(dialog);
    dialog->SetProduct(KX::utf8string("tea"), 2);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    // The first note waits for the card to have popped in.
    EXPECT_EQ(openHint(), "");
    Advance(450);
    for (const char* id : {"FIRST_PRODUCT_UNLOCK1", "FIRST_PRODUCT_UNLOCK2", "FIRST_PRODUCT_UNLOCK3"}) {
        EXPECT_EQ(openHint(), id);
        closeHint();
    }
    EXPECT_EQ(openHint(), "");
    EXPECT_EQ(maz->GetProductTutorialStep(), 3);

    KX::SmartPtr<ProductUnlockedDialog> later = Make<ProductUnlockedDialog>("product_unlocked");
    later->SetProduct(KX::utf8string("tea"), 3);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(later.Get()));
    EXPECT_EQ(openHint(), "");
}

// The demo's first note on the card of a first unlocked choice comes once
// the card stands, above its "Use it", and takes no click meant for the
// card: one click on "Use it" puts the choice to use and closes the note it
// passes on its way, so that the next note follows.
TEST_F(ProductChooserTest, TheDemosFirstNoteStandsAboveUseItAndLeavesItTheFirstClick) {
    world.Run(DialogTest::HintTestDialog("hint"));
    LoadDemoUnlockHints(world);
    // Without the demo's own note the checks of its place would say nothing about the demo.
    ASSERT_TRUE(world.State()->GetGlobals().Get("hintDesc").Get("FIRST_PRODUCT_UNLOCK1").IsTable());
    maz->SetProductTutorialStep(0);
    KX::SmartPtr<ProductUnlockedDialog> dialog = Make<ProductUnlockedDialog>("product_unlocked");
    ASSERT_TRUE(dialog);
    dialog->SetProduct(KX::utf8string("tea"), 2);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    const auto openHint = [this]() -> KX::SmartPtr<HintDialog> {
        KX::SmartPtr<HintDialog> hint =
            KX::SmartPtrCast<HintDialog>(scene->FindDialog(KX::utf8string("DIALOG_HINT")).Get());
        if (!hint || hint->IsObsolete() || hint->GetState() != KX::Dialog::kStateShown) return {};
        return hint;
    };
    // Once the card has popped in, the note beside it.
    Advance(450);
    const KX::SmartPtr<HintDialog> first = openHint();
    ASSERT_TRUE(first);
    ASSERT_STREQ(first->GetDescription()->hintId.c_str(), "FIRST_PRODUCT_UNLOCK1");
    // Past the note's guard against early closes.
    first->Tick(HintDialog::kCloseGuardMs + 1);

    // "Use it" near the card's bottom edge, 260 units above it as on the
    // demo's card: the note stands above it, within reach of its arrow, with
    // its text inside its box.
    auto* use = dialog->FindChild<KX::Button>(KX::utf8string("use_Button"), true);
    ASSERT_NE(use, nullptr);
    use->SetLocation(250.0f, 340.0f);
    // Read after the button has been moved, since the note's expected place and the click both
    // follow from it.
    const float useTop = use->GetScreenY();
    const float x = use->GetScreenX() + use->GetWidth() / 2.0f;
    const float y = useTop + use->GetHeight() / 2.0f;
    const float top = first->GetScreenY(), bottom = top + first->GetHeight();
    // The note's lower edge has to lie between 100 units above the button's top and the top
    // itself.
    EXPECT_LE(bottom, useTop) << "the note over the button";
    EXPECT_GE(bottom, useTop - 100.0f) << "the note far from the button";
    KX::Label* text = first->GetTextLabel();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->GetScreenY(), top);
    EXPECT_LE(text->GetScreenY() + text->GetHeight(), bottom) << "the text runs out of the note";
    // The input as the window sends it, to the scene's listeners.
    KX::InputHandler input(nullptr, scene);
    // The pointer is moved onto the button before it is pressed, and the left flag is set only for
    // the press.
    for (const auto& [type, flags] : {std::pair<KX::eMessageType, int>{KX::eMsgMouseMove, 0},
                                      {KX::eMsgMouseLeftDown, KX::MouseMessageData::kLeft},
                                      {KX::eMsgMouseLeftUp, 0}}) {
        input.OnMessage(KX::Message(type, std::make_shared<KX::MouseMessageData>(x, y, flags)));
        input.Update(0);
    }

    // A single click has to do both: the record shows that the card received it, and the states
    // below that card and note are closing.
    EXPECT_EQ(maz->GetShiftRecord(1, "tea", 2), ProductUnlockedDialog::kUsedRecord) << "the click went to the note";
    EXPECT_NE(dialog->GetState(), KX::Dialog::kStateShown);
    EXPECT_NE(first->GetState(), KX::Dialog::kStateShown);
    Advance(600);
    const KX::SmartPtr<HintDialog> next = openHint();
    ASSERT_TRUE(next);
    EXPECT_STREQ(next->GetDescription()->hintId.c_str(), "FIRST_PRODUCT_UNLOCK2");
}

}  // namespace
