// The demo's staff files, help pages and more-games page drawn in a real
// window with their own pictures and fonts, and read back as a player sees
// them: every button shows its picture and no text lies under one, every
// text stands inside its box (the file's sheet, the page's paper, the
// list's width), and the file's buttons leave the open file uncovered.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollPanel.h"
#include "engine/widgets/Slider.h"
#include "source/dialogs/CastDialog.h"
#include "source/dialogs/HowToPlayDialog.h"
#include "source/dialogs/MenuDialog.h"
#include "source/utils/BiggerButton.h"
#include "source/utils/SwipeSprite.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

using DemoDraw::Rgb;
using DemoDraw::ScreenPlaceOf;
using DemoDraw::ScreenRect;

// The panel's paper and band (art/dialog_panel.svg), the file's sheet
// (make_help_pages.py).
constexpr Rgb kPagesPaper = 0xFBF8F1;
constexpr Rgb kPagesBand = 0x3D8FD1;
constexpr Rgb kFileSheet = 0xFFFDF5;

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::string Show(const ScreenRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", r.left, r.top, r.right, r.bottom);
    return text;
}

class FrontEndPagesDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
    // Input as the window sends it, delivered over the scene by an input
    // handler (the windowed game here has none of its own).
    void Send(KX::eMessageType type, float x, float y, int flags) {
        if (!m_Input) m_Input = std::make_unique<KX::InputHandler>(nullptr, Scene());
        m_Input->OnMessage(KX::Message(type, std::make_shared<KX::MouseMessageData>(x, y, flags)));
        m_Input->Update(0);
    }
    std::unique_ptr<KX::InputHandler> m_Input;
    void Advance(int ms) {
        for (int done = 0; done < ms; done += 20) world.App().GetAnimTree()->Advance(20);
    }

    // The button's picture is drawn: its middle is not the colour around it.
    void ExpectPictureOn(KX::Sprite* button, Rgb around) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->GetName().c_str());
        ASSERT_TRUE(button->GetImage()) << "a picture";
        const ScreenRect place = ScreenPlaceOf(button);
        EXPECT_GT(Count(place.left, place.top, place.right, place.bottom, [around](Rgb p) { return !Near(p, around); }),
                  Count(place.left, place.top, place.right, place.bottom, [](Rgb) { return true; }) / 2)
            << "at " << Show(place);
    }
    // No label of the list that shows lies on any of the buttons; a label
    // shows only while it and every node it hangs in are visible and not
    // wholly transparent.
    static bool Shows(KX::GameNode* node) {
        for (; node; node = node->GetParent()) {
            auto* sprite = dynamic_cast<KX::Sprite*>(node);
            if (!node->IsVisible() || (sprite && sprite->GetColor().alpha <= 0.0f)) return false;
        }
        return true;
    }
    static void ExpectNothingUnder(const std::vector<KX::Sprite*>& buttons, const std::vector<KX::Label*>& labels) {
        for (KX::Sprite* button : buttons)
            for (KX::Label* label : labels)
                if (Shows(label) && !label->GetText().IsEmpty()) {
                    EXPECT_FALSE(Overlap(ScreenPlaceOf(label), ScreenPlaceOf(button)))
                        << label->GetName().c_str() << " under " << button->GetName().c_str();
                }
    }
};

TEST_F(FrontEndPagesDrawTest, TheStaffsFilesShowEveryFaceAndTheOpenFileKeepsItsTextsOnItsSheet) {
    KX::SmartPtr<CastDialog> files = CreateDialogOf<CastDialog>(Scene(), KX::utf8string("cast"));
    ASSERT_TRUE(files);
    files->doShowAnimation = false;
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(files.Get()));
    Draw(Scene());
    auto* box = files->FindChild<KX::Sprite>(KX::utf8string("box_bg"), true);
    ASSERT_NE(box, nullptr);
    // The members the row shows: Quib in the middle, Dolven and Quenby
    // beside him.
    std::vector<KX::Sprite*> buttons;
    for (const KX::SmartPtr<KX::Button>& button : files->GetCharacterButtons())
        if (button->GetParent()->IsVisible()) buttons.push_back(button.Get());
    buttons.push_back(files->FindChild<KX::Button>(KX::utf8string("close"), true));
    ASSERT_EQ(buttons.size(), 4u);
    std::vector<KX::Label*> labels;
    KX::GameNode::VisitTree(files.Get(), [&labels](KX::GameNode* node) {
        if (auto* label = dynamic_cast<KX::Label*>(node)) labels.push_back(label);
        return KX::eTraverseContinue;
    });
    const auto expectWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        const ScreenRect frame = ScreenPlaceOf(box);
        for (KX::Sprite* button : buttons) {
            ExpectPictureOn(button, kPagesPaper);
            EXPECT_TRUE(Inside(ScreenPlaceOf(button), frame)) << button->GetName().c_str();
        }
        // The names of the members the row does not show are not drawn.
        const auto shown = [&files](KX::GameNode* node) {
            for (; node && node != files.Get(); node = node->GetParent())
                if (!node->IsVisible()) return false;
            return true;
        };
        for (KX::Label* label : labels)
            if (shown(label)) {
                EXPECT_TRUE(Inside(ScreenPlaceOf(label), frame)) << label->GetName().c_str();
            }
        // The title in the band.
        const ScreenRect title = ScreenPlaceOf(files->FindChild<KX::Sprite>(KX::utf8string("dialog_title"), true));
        EXPECT_TRUE(Near(At(title.left - 20.0f, title.MiddleY()), kPagesBand)) << Show(title);
    };
    expectWhole("before a click");
    ExpectNothingUnder(buttons, labels);

    files->GetCharacterButtons()[3]->Click();
    Advance(700);
    Draw(Scene());
    expectWhole("with Holbrin's file open");
    ExpectNothingUnder(buttons, labels);
    // The file's texts on its sheet, the sheet's paper between them and the
    // buttons, the buttons clear of the folder.
    auto* folder = files->FindChild<KX::Sprite>(KX::utf8string("folder_bg"), true);
    const ScreenRect file = ScreenPlaceOf(folder);
    const ScreenRect sheet{file.left + 70.0f, file.top + 110.0f, file.left + 1300.0f, file.top + 790.0f};
    for (const char* name :
         {"name_title", "name_desc", "function_title", "function_desc", "personality_title", "personality_desc1",
          "personality_desc2", "history_title", "history_desc", "notes_title", "notes_desc"}) {
        auto* label = files->FindChild<KX::Label>(KX::utf8string(name), true);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->GetText().IsEmpty()) << name;
        EXPECT_TRUE(Inside(ScreenPlaceOf(label), sheet)) << name << " at " << Show(ScreenPlaceOf(label));
    }
    EXPECT_TRUE(Near(At(sheet.right - 40.0f, sheet.bottom - 40.0f), kFileSheet));
    for (KX::Sprite* button : buttons) EXPECT_FALSE(Overlap(ScreenPlaceOf(button), file)) << button->GetName().c_str();
    // The photo fills its place on the sheet.
    const ScreenRect photo = ScreenPlaceOf(files->GetPhoto());
    EXPECT_TRUE(Inside(photo, sheet)) << Show(photo);
    EXPECT_FALSE(Near(At(photo.MiddleX(), photo.MiddleY()), kFileSheet));
}

// The members' row as a player meets it: one member in the middle with a
// neighbour on each side, wholly on the card, from the start; a throw, an arrow and a dot
// bring the others; the open file leaves the row, its arrows and dots clear.
TEST_F(FrontEndPagesDrawTest, TheStaffsRowShowsAMemberWithHisNeighboursAndBringsTheOthersIn) {
    KX::SmartPtr<CastDialog> files = CreateDialogOf<CastDialog>(Scene(), KX::utf8string("cast"));
    ASSERT_TRUE(files);
    files->doShowAnimation = false;
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(files.Get()));
    auto* row = files->FindChild<SwipeSprite>(KX::utf8string("cast_row"), true);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetItemCount(), 4);
    auto* box = files->FindChild<KX::Sprite>(KX::utf8string("box_bg"), true);
    const auto frames = [&](int ms) {
        for (int done = 0; done < ms; done += 20) row->Tick(20);
    };
    std::vector<KX::Sprite*> dots;
    for (KX::GameNode::ChildIterator child(row); child; ++child)
        if (child->GetName() == "dot") dots.push_back(dynamic_cast<KX::Sprite*>(*child));
    ASSERT_EQ(dots.size(), 4u);
    // Shown: the members drawn (each wholly on the card, its name below it
    // and nothing over it), the arrows with their pictures, the dots.
    const auto expectRow = [&](const char* when, int active, std::vector<int> shown) {
        SCOPED_TRACE(when);
        frames(700);
        Draw(Scene());
        const ScreenRect card = ScreenPlaceOf(box);
        EXPECT_EQ(row->GetActiveItem(), active);
        std::vector<int> drawn;
        std::vector<KX::Sprite*> parts;
        for (int i = 0; i < 4; ++i) {
            KX::Button* button = files->GetCharacterButtons()[i].Get();
            if (!button->GetParent()->IsVisible()) continue;
            drawn.push_back(i);
            parts.push_back(button);
            ExpectPictureOn(button, kPagesPaper);
            EXPECT_TRUE(Inside(ScreenPlaceOf(button), card)) << i << " at " << Show(ScreenPlaceOf(button));
            EXPECT_TRUE(Inside(ScreenPlaceOf(dynamic_cast<KX::Sprite*>(button->GetFirstChild())), card)) << "name";
        }
        EXPECT_EQ(drawn, shown);
        // The middle one stands in the middle of the card.
        EXPECT_NEAR(ScreenPlaceOf(files->GetCharacterButtons()[active].Get()).MiddleX(), card.MiddleX(), 1.0f);
        for (BiggerButton* arrow : {row->GetLeftButton(), row->GetRightButton()}) {
            const bool wanted = arrow == row->GetLeftButton() ? active > 0 : active < 3;
            EXPECT_EQ(arrow->IsVisible(), wanted) << arrow->GetName().c_str();
            if (!wanted) continue;
            ExpectPictureOn(arrow, kPagesPaper);
            EXPECT_TRUE(Inside(ScreenPlaceOf(arrow), card)) << arrow->GetName().c_str();
            for (KX::Sprite* part : parts) EXPECT_FALSE(Overlap(ScreenPlaceOf(arrow), ScreenPlaceOf(part)));
        }
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_EQ(dots[i]->GetFrame(), int(i) == active ? 1 : 0) << i;
            EXPECT_TRUE(Inside(ScreenPlaceOf(dots[i]), card));
        }
    };
    // The row opens full: Quib with Dolven on his left and Quenby on his
    // right.
    expectRow("at first", 1, {0, 1, 2});

    // A quick drag to the left, from Quib himself, throws the row on to
    // Quenby without opening Quib's file.
    const ScreenRect quib = ScreenPlaceOf(files->GetCharacterButtons()[1].Get());
    Send(KX::eMsgMouseLeftDown, quib.MiddleX(), quib.MiddleY(), KX::MouseMessageData::kLeft);
    for (int step = 1; step <= 5; ++step) {
        Send(KX::eMsgMouseMove, quib.MiddleX() - 30.0f * step, quib.MiddleY(), KX::MouseMessageData::kLeft);
        row->Tick(20);
    }
    Send(KX::eMsgMouseLeftUp, quib.MiddleX() - 150.0f, quib.MiddleY(), 0);
    expectRow("thrown to Quenby", 2, {1, 2, 3});
    EXPECT_FALSE(files->IsFolderShown());
    row->GetRightButton()->Click();
    expectRow("the right arrow to Holbrin", 3, {2, 3});
    dynamic_cast<KX::Button*>(dots[0])->Click();
    expectRow("the first dot to Dolven", 0, {0, 1});

    // A click on him opens his file over the card; the row makes way for it.
    const ScreenRect dolven = ScreenPlaceOf(files->GetCharacterButtons()[0].Get());
    Send(KX::eMsgMouseLeftDown, dolven.MiddleX(), dolven.MiddleY(), KX::MouseMessageData::kLeft);
    Send(KX::eMsgMouseLeftUp, dolven.MiddleX(), dolven.MiddleY(), 0);
    EXPECT_TRUE(files->IsFolderShown());
    Advance(700);
    expectRow("with Dolven's file open", 0, {0, 1});
    const ScreenRect file = ScreenPlaceOf(files->FindChild<KX::Sprite>(KX::utf8string("folder_bg"), true));
    for (KX::Sprite* part : {static_cast<KX::Sprite*>(files->GetCharacterButtons()[0].Get()),
                             static_cast<KX::Sprite*>(files->GetCharacterButtons()[1].Get()),
                             static_cast<KX::Sprite*>(row->GetRightButton()), dots[3]})
        EXPECT_FALSE(Overlap(ScreenPlaceOf(part), file)) << part->GetName().c_str();
}

TEST_F(FrontEndPagesDrawTest, TheMenusHelpAndMoreGamesPagesKeepTheirTextsInsideTheirPaper) {
    KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(Scene(), KX::utf8string("main_menu"));
    ASSERT_TRUE(menu);
    menu->SetupMapButtons();
    menu->skipShowAnimation = true;
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));

    menu->HandleCommand(KX::utf8string("howtoplay"), nullptr);
    const KX::SmartPtr<KX::Dialog> helpPage = menu->GetSubDialog();
    auto* help = dynamic_cast<HowToPlayDialog*>(helpPage.Get());
    ASSERT_NE(help, nullptr);
    Advance(1000);
    Draw(Scene());
    const ScreenRect page = ScreenPlaceOf(help);
    EXPECT_GE(page.left, -1.0f) << "whole on the screen";
    KX::ScrollPanel* list = help->GetScrollPanel();
    const ScreenRect window = ScreenPlaceOf(list);
    EXPECT_TRUE(Inside(window, page)) << Show(window) << " in " << Show(page);
    const ScreenRect title = ScreenPlaceOf(help->FindChild<KX::Sprite>(KX::utf8string("title"), true));
    EXPECT_TRUE(Near(At(title.left - 20.0f, title.MiddleY()), kPagesBand)) << Show(title);
    int items = 0;
    for (KX::GameNode* item = list->GetScrollArea()->GetFirstChild(); item; item = item->GetNextSibling(), ++items) {
        SCOPED_TRACE(item->GetName().c_str());
        const ScreenRect picture = ScreenPlaceOf(item->FindChild<KX::Sprite>(KX::utf8string("image"), true));
        const ScreenRect text = ScreenPlaceOf(item->FindChild<KX::Sprite>(KX::utf8string("text"), true));
        // Across: inside the list, clear of its bar.
        EXPECT_GE(picture.left, window.left);
        EXPECT_LE(picture.right, window.right - 40.0f);
        EXPECT_GE(text.left, picture.left);
        EXPECT_LE(text.right, picture.right);
        EXPECT_GT(text.top, picture.bottom);
    }
    EXPECT_EQ(items, 4);
    // The row of pictures and the bar beside them stands in the middle of
    // the panel.
    const ScreenRect firstPicture =
        ScreenPlaceOf(list->GetScrollArea()->GetFirstChild()->FindChild<KX::Sprite>(KX::utf8string("image"), true));
    const ScreenRect track = ScreenPlaceOf(list->GetVerticalScroll());
    EXPECT_NEAR(firstPicture.left - page.left, page.right - track.right, 24.0f)
        << Show(firstPicture) << " and " << Show(track) << " in " << Show(page);
    // The first picture shows at the list's top, its frame's blue.
    const ScreenRect first =
        ScreenPlaceOf(list->GetScrollArea()->GetFirstChild()->FindChild<KX::Sprite>(KX::utf8string("image"), true));
    EXPECT_TRUE(Near(At(first.MiddleX(), first.top + 6.0f), 0x2F5D8A, 24));
    ExpectPictureOn(list->GetVerticalScroll()->GetButton(), 0xD6E3F0);
    // The scroll bar's knob stays on its track at the list's top and bottom.
    KX::Slider* bar = list->GetVerticalScroll();
    for (float value : {bar->GetMinValue(), bar->GetMaxValue()}) {
        SCOPED_TRACE(value);
        bar->SetValue(value);
        const ScreenRect track = ScreenPlaceOf(bar);
        const ScreenRect knob = ScreenPlaceOf(bar->GetButton());
        EXPECT_GE(knob.top, track.top - 0.5f) << Show(knob) << " on " << Show(track);
        EXPECT_LE(knob.bottom, track.bottom + 0.5f) << Show(knob) << " on " << Show(track);
        EXPECT_GE(knob.left, track.left - 0.5f) << Show(knob) << " on " << Show(track);
        EXPECT_LE(knob.right, track.right + 0.5f) << Show(knob) << " on " << Show(track);
    }
    bar->SetValue(bar->GetMinValue());

    menu->HandleCommand(KX::utf8string("more_games_map"), nullptr);
    Advance(1000);
    KX::SmartPtr<KX::Dialog> more = menu->GetSubDialog();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->GetName(), "more_games");
    Draw(Scene());
    const ScreenRect paper = ScreenPlaceOf(more.Get());
    auto* visit = more->FindChild<KX::Button>(KX::utf8string("moregames"), true);
    ASSERT_NE(visit, nullptr);
    ExpectPictureOn(visit, kPagesPaper);
    ExpectPictureOn(more->FindChild<KX::Sprite>(KX::utf8string("picture"), true), kPagesPaper);
    std::vector<KX::Label*> texts;
    for (const char* name : {"message", "dialogTitle"}) {
        auto* label = more->FindChild<KX::Label>(KX::utf8string(name), true);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_TRUE(Inside(ScreenPlaceOf(label), paper)) << name;
        texts.push_back(label);
    }
    ExpectNothingUnder({visit, more->FindChild<KX::Sprite>(KX::utf8string("picture"), true)}, texts);
    // Each of the picture's three games shows its title on its light bar
    // (art/front_end/more_games_card.svg, 700 x 360: bars 160 x 40 at y 250).
    const ScreenRect card = ScreenPlaceOf(more->FindChild<KX::Sprite>(KX::utf8string("picture"), true));
    const float unit = (card.right - card.left) / 700.0f;
    for (float bar : {40.0f, 270.0f, 500.0f}) {
        SCOPED_TRACE(bar);
        const int ink = Count(card.left + (bar + 10.0f) * unit, card.top + 256.0f * unit,
                              card.left + (bar + 150.0f) * unit, card.top + 284.0f * unit, [](DemoDraw::Rgb p) {
                                  return (p >> 16) < 0x70 && ((p >> 8) & 0xFF) < 0x70 && (p & 0xFF) < 0x70;
                              });
        EXPECT_GT(ink, 20) << "a blank title bar";
    }
    EXPECT_TRUE(Inside(ScreenPlaceOf(visit->GetLabel().Get()), ScreenPlaceOf(visit))) << "the caption on its button";
}

}  // namespace
