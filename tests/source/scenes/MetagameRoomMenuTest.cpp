// The decoratable room as the scene manager shows it: its slot list built
// from the description's prototypes for twelve items, the product and colour
// panels with their previews, buying and applying with diamonds, the diamond
// counter's pulse, the back button's guard and what the screenshots need.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SafeFileWriter.h"
#include "engine/math/Rectangle_t.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/Level.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/GameScene.h"
#include "source/scenes/MetagameScene.h"
#include "source/scenes/SwipeSpriteLight.h"
#include "tests/source/scenes/MetagameMenuFixture.h"
#include "tests/source/scenes/MetagameRoomSupport.h"

namespace {

using namespace MetagameMenuFixture;

// The step by which Frames moves the animations and the level's tasks.
constexpr int kFrameMs = 10;
// Waits are written as multiples of this, so 6 * kFadeMs is 600 ms, or 60 steps of Frames.
constexpr int kFadeMs = 100;

// Fixture that enters the room from descriptions it writes itself, so the positions, prices and
// names the tests expect come from there and not from the game's content. A test that wants
// another player state or description sets it before Enter, because the menu is built on entry.
class MetagameRoomMenuTest : public RoomTest::RoomWorld {
protected:
    void SetUp() override {
        RoomWorld::SetUp();
        if (HasFatalFailure()) return;
        StartOnSecondDay();
        // The base fixture keeps the player under another type; the cast gives null if it is not a
        // MazPlayer, and the diamond helpers below cannot work without one.
        mazPlayer = dynamic_cast<MazPlayer*>(player);
        ASSERT_NE(mazPlayer, nullptr);
        WriteRoomDescription(TwelveItems());
        std::filesystem::create_directories("script/levels");
        std::filesystem::create_directories("script/animations");
        // Level and animations are written under the names MetagameScene itself defines, so the
        // scene finds them when it is entered.
        GameTest::WriteWholeFile(MetagameScene::kRoomLevelFile, RoomLevel());
        GameTest::WriteWholeFile(MetagameScene::kRoomAnimationsFile, kReaction);
        world.Run(kRoomScene);
        const char* source = std::getenv("KX_SOURCE_DIR");
        // The one script taken from the checkout here; without KX_SOURCE_DIR it is looked for
        // under the current folder.
        world.Run(GameTest::ReadWholeFile(std::string(source ? source : ".") + "/content/script/StoryAnimations.lua"));
        // Pictures are asked for later by name and section, such as s1_p2_c2:metagame for the item
        // and icon_s1_p2_c3:metagame_ui for the product's button, so each must be filed in the
        // section where it is looked up.
        AddPictures({{"s1_p2_c1", "metagame"},
                     {"s1_p2_c2", "metagame"},
                     {"s1_p2_c3", "metagame"},
                     {"icon_s1_p2_c3", "metagame_ui"}});
        player->SetLevelFile(KX::utf8string("script/levels/e1_ward.lua"));
        // Tests start with nothing to spend; those that buy set their own amount.
        SetDiamonds(0);
        // The menu's own behaviour, without the first visit's tutorial.
        for (const char* id : kTutorialHints) player->SetNeverShowHint(KX::utf8string(id));
    }

    // Pictures beside the room's own, in their sections.
    void AddPictures(const std::vector<std::pair<std::string, std::string>>& pictures) {
        // Reopens the resource list by cutting it at its last closing brace, appends an entry for
        // each picture and closes it again.
        std::string list = GameTest::ReadWholeFile("script/Resources.lua");
        list = list.substr(0, list.rfind('}'));
        for (const auto& [name, section] : pictures) {
            const std::string file = "art/" + name + ".png";
            // A plain 4 by 4 picture: 48 bytes of pixel data, three for each of the 16 pixels.
            KX::TestSupport::PngLayout layout(4, 4, 2, 8, false, std::vector<uint8_t>(4 * 4 * 3, 140));
            // A failure leaves the function before the list is written, so Resources.lua stays as
            // it was.
            ASSERT_TRUE(KX::TestSupport::WriteFile(file, KX::TestSupport::EncodePng(layout)));
            list += "{ class = 'Image', id = '" + name + "', file = '" + file + "', sections = '" + section + "' },\n";
        }
        GameTest::WriteWholeFile("script/Resources.lua", list + "}\n");
        // The new entries exist just in the file until the resources are read again.
        Resources()->Reload();
    }

    void SetDiamonds(int amount) {
        // AddCurrency takes a difference, so going from 25 to 3 adds -22 and the amount held
        // before does not matter.
        mazPlayer->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), amount - mazPlayer->GetDiamonds());
    }
    // For the DIAMOND_ names the tests meet 0 for not owned, 2 for owned and 3 for in use; SEEN_
    // names go to 1 once the slot has been opened.
    int Status(const std::string& name) { return player->GetUpgradeStatus(KX::utf8string(name.c_str())); }

    KX::SceneManager* Scenes() { return world.App().GetSceneManager().get(); }
    KX::Scene* Active() { return Scenes()->GetActiveScene().Get(); }
    // Updates the scene manager until the room is active, at most 10 times, and then plays 400 ms
    // so that its opening fades can end. If a room is already active the loop does nothing and
    // that same room comes back, so a test has to leave for the map before it enters a second
    // time. Null when the room did not come up.
    MetagameScene* Enter() {
        Scenes()->GotoScene(KX::utf8string("metagame"), 0, 0);
        for (int frame = 0; frame < 10 && !dynamic_cast<MetagameScene*>(Active()); ++frame) Scenes()->Update(16);
        auto* room = dynamic_cast<MetagameScene*>(Active());
        if (room) Frames(*room, 4 * kFadeMs);
        return room;
    }
    // Moves animations and level tasks, but not the scene manager: a scene change asked for by a
    // click happens in Scenes()->Update, which tests call on their own.
    void Frames(MetagameScene& room, int ms) {
        for (int done = 0; done < ms; done += kFrameMs) {
            world.App().GetAnimTree()->Advance(kFrameMs);
            if (room.GetLevel()) KX::TaskTickUpdate::TickTree(room.GetLevel(), kFrameMs);
        }
    }
    // Looks a node up by name through the room's tree. The result is null when nothing is found,
    // so tests assert it before reading from it.
    template <class T = KX::GameNode>
    static T* Node(MetagameScene& room, const std::string& name) {
        return room.FindChild<T>(KX::utf8string(name.c_str()), true);
    }
    // The assertion ends this helper and not the test, which goes on after a missing button with
    // the failure recorded.
    static void Click(MetagameScene& room, const std::string& name) {
        auto* button = Node<KX::Button>(room, name);
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }
    // Both the node's own input and that of its children must be on; a null listener counts as
    // off.
    static bool InputOn(KX::iInputListener* listener) {
        return listener && listener->IsSelfInputActive() && listener->IsChildrenInputActive();
    }

    // In units, like the nodes' positions: hud_slot has this y when the slot list is in its place.
    float WindowHeight() { return world.App().GetGameWindow()->GetUnitHeight(); }

    MazPlayer* mazPlayer = nullptr;
};

// Checks that the order of creation and the order on screen are separate things: children follow
// the map's text order, where s10 comes before s2, while their positions follow the numbers.
TEST_F(MetagameRoomMenuTest, TwelveSlotsStandLeftToRightInAScrollerSizedByTheirWidthAndSpacing) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    SwipeSpriteLight* scroller = room->GetScroller();
    ASSERT_NE(scroller, nullptr);
    // Built in the map's order, s10 before s2...
    std::vector<std::string> order;
    for (KX::GameNode::ChildIterator child(scroller); child; ++child) order.push_back((*child)->GetName().Bytes());
    EXPECT_EQ(order.front(), "slotP_s1");
    EXPECT_EQ(order[1], "slotP_s10");
    ASSERT_EQ(order.size(), 12u);
    // ...and laid out s1 to s12 from left to right, the first beside the
    // left arrow.
    EXPECT_FLOAT_EQ(scroller->GetWidth(), 660.0f);
    ASSERT_NE(Node(*room, "scrollLeft"), nullptr);
    // The arrows stand half the scroller's width to either side of its middle: 660 / 2 = 330.
    EXPECT_FLOAT_EQ(Node(*room, "scrollLeft")->GetX(), -330.0f);
    ASSERT_NE(Node(*room, "scrollRight"), nullptr);
    EXPECT_FLOAT_EQ(Node(*room, "scrollRight")->GetX(), 330.0f);
    for (int n = 1; n <= 12; ++n) {
        ASSERT_NE(Node(*room, "slotP_s" + std::to_string(n)), nullptr);
        // The first slot stands 75 in from the left end and the others follow 170 apart: s1 at
        // -255, s2 at -85, s12 at -255 + 11 * 170 = 1615, far beyond the right arrow at 330.
        EXPECT_FLOAT_EQ(Node(*room, "slotP_s" + std::to_string(n))->GetX(), -330.0f + 75.0f + (n - 1) * 170.0f) << n;
    }
    // The prototypes are gone.
    EXPECT_EQ(Node(*room, "slotP"), nullptr);
    EXPECT_EQ(Node(*room, "slot_lock"), nullptr);
    // At the first stop only the right arrow shows.
    ASSERT_NE(Node(*room, "scrollLeft"), nullptr);
    EXPECT_FALSE(Node(*room, "scrollLeft")->IsVisible());
    ASSERT_NE(Node(*room, "scrollRight"), nullptr);
    EXPECT_TRUE(Node(*room, "scrollRight")->IsVisible());
    EXPECT_EQ(room->GetFirstSlotButton(), Node<KX::Button>(*room, "slotP_s1"));
}

// Compares three slots: s12 is locked until day 2, s1 is open and not yet seen, and s2 is open and
// was seen before the visit.
TEST_F(MetagameRoomMenuTest, ALockedSlotShowsItsDayAndIgnoresClicksAnOpenedSlotLosesItsNewMarker) {
    // Set before Enter, because the marker is decided when the slots are built: s2 gets no
    // slot_new node at all.
    player->SetUpgradeStatus("SEEN_s2", 1);
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    auto* locked = Node<KX::Button>(*room, "slotP_s12");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->IsEnabled());
    ASSERT_NE(Node<KX::Label>(*room, "slot_button_level_label_s12"), nullptr);
    EXPECT_EQ(Node<KX::Label>(*room, "slot_button_level_label_s12")->GetText(), "Day 2");
    EXPECT_NE(Node(*room, "slot_lock_s12"), nullptr);
    EXPECT_EQ(Node(*room, "slot_button_edit_s12"), nullptr);
    ASSERT_NE(Node<KX::Sprite>(*room, "slot_icon_s12"), nullptr);
    // A locked slot's icon is dimmed to half.
    EXPECT_FLOAT_EQ(Node<KX::Sprite>(*room, "slot_icon_s12")->GetColor().alpha, 0.5f);

    // Unlocked: the edit button, and the new marker until the slot is seen.
    auto* s1 = Node<KX::Button>(*room, "slotP_s1");
    ASSERT_NE(s1, nullptr);
    EXPECT_TRUE(s1->IsEnabled());
    EXPECT_NE(Node(*room, "slot_button_edit_s1"), nullptr);
    EXPECT_NE(s1->FindChild(KX::utf8string("slot_new"), true), nullptr);
    ASSERT_NE(Node<KX::Button>(*room, "slotP_s2"), nullptr);
    EXPECT_EQ(Node<KX::Button>(*room, "slotP_s2")->FindChild(KX::utf8string("slot_new"), true), nullptr);

    s1->Click();
    // The slot counts as seen as soon as it is opened, although its marker stays up until the list
    // is refreshed.
    EXPECT_EQ(Status("SEEN_s1"), 1);
    EXPECT_EQ(room->GetSelectedSlot(), "s1");
    ASSERT_NE(s1->FindChild(KX::utf8string("slot_new"), true), nullptr);
    EXPECT_TRUE(s1->FindChild(KX::utf8string("slot_new"), true)->IsVisible()) << "kept until the next refresh";
    // Time for the product panel to take the list's place before its close button is clicked; the
    // wait after the click brings the list back.
    Frames(*room, 6 * kFadeMs);
    Click(*room, "button_close");
    Frames(*room, 4 * kFadeMs);
    EXPECT_TRUE(room->GetSelectedSlot().IsEmpty());
    ASSERT_NE(s1->FindChild(KX::utf8string("slot_new"), true), nullptr);
    // Here the marker's node is still there and just hidden, unlike s2's, which was not made.
    EXPECT_FALSE(s1->FindChild(KX::utf8string("slot_new"), true)->IsVisible());
}

// Opens a slot with something already in use, so that the selection starts on it, and then follows
// the preview from colour to colour and back to the colour in use on closing.
TEST_F(MetagameRoomMenuTest, OpeningASlotLaysOutItsProductsAndPreviewsTheChosenColourInAGroupOfItsName) {
    // The second product's second colour is the one in use.
    for (const char* owned : {"DIAMOND_s1_p2", "DIAMOND_s1_p2_c2"}) player->SetUpgradeStatus(owned, 3);
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Click(*room, "slotP_s1");
    // Counted from 0, so 1 is s1_p2: the slot opens on the product in use and not on the first
    // one.
    EXPECT_EQ(room->GetSelectedProductIndex(), 1);
    EXPECT_EQ(room->GetSelectedColour(), "s1_p2_c2");
    auto* first = Node<KX::Button>(*room, "product_s1_p1");
    auto* second = Node<KX::Button>(*room, "product_s1_p2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(first->GetX(), 40.0f);
    // Products are 100 wide, 10 apart and 40 in from the side, so the second stands at 40 + 100 +
    // 10 = 150 and the panel is 80 + 200 + 10 = 290 wide.
    EXPECT_FLOAT_EQ(second->GetX(), 150.0f);
    ASSERT_NE(Node<KX::Sprite>(*room, "product_selector"), nullptr);
    EXPECT_FLOAT_EQ(Node<KX::Sprite>(*room, "product_selector")->GetWidth(), 2 * 40 + 2 * 100 + 10);
    // The price shows on what the player does not own.
    EXPECT_NE(first->FindChild(KX::utf8string("product_price"), false), nullptr);
    EXPECT_EQ(second->FindChild(KX::utf8string("product_price"), false), nullptr);
    ASSERT_NE(first->FindChild<KX::Label>(KX::utf8string("product_price"), false), nullptr);
    EXPECT_EQ(first->FindChild<KX::Label>(KX::utf8string("product_price"), false)->GetText(), "25");
    ASSERT_NE(second->FindChild(KX::utf8string("product_selector_highlight"), false), nullptr);
    EXPECT_TRUE(second->FindChild(KX::utf8string("product_selector_highlight"), false)->IsVisible());
    ASSERT_NE(first->FindChild(KX::utf8string("product_selector_highlight"), false), nullptr);
    EXPECT_FALSE(first->FindChild(KX::utf8string("product_selector_highlight"), false)->IsVisible());
    // The colour frame: three buttons of 60 with 8 between and 12 aside.
    KX::GameNode* frame = room->GetColourSelector();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetName(), "color_selector_s1_p2");
    EXPECT_FLOAT_EQ(dynamic_cast<KX::Sprite*>(frame)->GetWidth(), 3 * 60 + 2 * 8 + 2 * 12);
    ASSERT_NE(Node(*room, "s1_p2_c1"), nullptr);
    EXPECT_FLOAT_EQ(Node(*room, "s1_p2_c1")->GetX(), 12.0f);
    ASSERT_NE(Node(*room, "s1_p2_c3"), nullptr);
    // Each colour starts 60 + 8 = 68 after the one before, so the third stands at 12 + 136 = 148;
    // with its 60 and the 12 aside, the frame is 220 wide.
    EXPECT_FLOAT_EQ(Node(*room, "s1_p2_c3")->GetX(), 12.0f + 2 * 68.0f);
    // The colour in use has nothing to buy: no OK.
    auto* ok = Node<KX::Button>(*room, "button_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->IsVisible());

    Frames(*room, 6 * kFadeMs);
    Click(*room, "s1_p2_c3");
    EXPECT_EQ(room->GetSelectedColour(), "s1_p2_c3");
    // The third colour is not the one in use, so there is something to confirm and OK appears.
    EXPECT_TRUE(ok->IsVisible());
    // The product's button takes on the icon of the colour being tried, where one exists under the
    // icon_ name.
    EXPECT_EQ(second->GetImage(), Resources()->GetImage(KX::utf8string("icon_s1_p2_c3:metagame_ui")));
    const std::shared_ptr<KX::ModifierRoot>& tree = room->GetAnimRoot();
    // The group carries the colour's name, and that name is what the next choice uses to find and
    // cancel it.
    ASSERT_NE(tree->FindByName(KX::utf8string("s1_p2_c3")), nullptr) << "the preview runs in a group of its name";
    const RoomItem& item = room->GetRoomItems().at("s1");
    EXPECT_TRUE(item.sprite->IsVisible());
    EXPECT_EQ(KX::Pointf(item.effectNode->GetX(), item.effectNode->GetY()), KX::Pointf(5.0f, 6.0f));

    // Another colour cancels the running preview, which reaches the group in
    // the scene's own animations.
    Click(*room, "s1_p2_c1");
    EXPECT_EQ(tree->FindByName(KX::utf8string("s1_p2_c3")), nullptr);
    ASSERT_NE(tree->FindByName(KX::utf8string("s1_p2_c1")), nullptr);
    // Closing undoes the preview: the item shows what is in use again.
    Click(*room, "button_close");
    Frames(*room, 4 * kFadeMs);
    EXPECT_EQ(item.sprite->GetImage(), Resources()->GetImage(KX::utf8string("s1_p2_c2:metagame")));
}

// Walks through three uses of OK: a purchase one diamond short, the same purchase with the exact
// price, and a change back to something owned. Statuses, diamonds, saves and reactions are
// compared after each.
TEST_F(MetagameRoomMenuTest, OkBuysOnlyWhatThePlayerCanPaySavesOnceAndBringsTheListBackAfterTheReaction) {
    // s1_p1 and its first colour are in use.
    for (const char* used : {"DIAMOND_s1_p1", "DIAMOND_s1_p1_c1"}) player->SetUpgradeStatus(used, 3);
    // One less than the price of 25, the closest case that must be refused.
    SetDiamonds(24);
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Click(*room, "slotP_s1");
    Frames(*room, 6 * kFadeMs);
    Click(*room, "product_s1_p2");
    Frames(*room, 3 * kFadeMs);
    Click(*room, "s1_p2_c2");
    ASSERT_EQ(room->GetSelectedProductIndex(), 1);

    // One diamond short: the dialog, and nothing changes.
    Click(*room, "button_ok");
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("no_diamonds")));
    EXPECT_EQ(mazPlayer->GetDiamonds(), 24);
    for (const char* name : {"DIAMOND_s1_p2", "DIAMOND_s1_p2_c2"}) EXPECT_EQ(Status(name), 0) << name;
    EXPECT_EQ(Status("DIAMOND_s1_p1"), 3);
    // The slot stays open after the refusal with the choice still in it, so OK can be clicked
    // again once there are enough diamonds.
    EXPECT_EQ(room->GetSelectedSlot(), "s1");

    // Exactly the price: bought, all in one save.
    SetDiamonds(25);
    int saves = 0;
    // Counts the renames that put the player's file in place, one for each finished save. Other
    // files written meanwhile are left out by the name check.
    KX::SafeFileWriter::SetStepHook([&saves](KX::SafeFileWriter::Step step, const KX::utf8string& path) {
        if (step == KX::SafeFileWriter::Step::Renamed && path.Find(KX::utf8string(KX::PlayerManager::kFileName)) >= 0)
            ++saves;
        return true;
    });
    Click(*room, "button_ok");
    // The hook is kept outside the test and refers to the local saves, so it has to be removed
    // before that variable goes away.
    KX::SafeFileWriter::SetStepHook(nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(mazPlayer->GetDiamonds(), 0);
    // The name is the product's, without the colour that was chosen with it.
    EXPECT_EQ(room->GetPendingScreenshotName(), "s1_p2");
    // What was in use falls from 3 to 2 and stays owned. The new product and its chosen colour
    // become 3, and its two other colours become 2, so one payment of 25 brings the product with
    // its three colours.
    const std::vector<std::pair<std::string, int>> statuses = {{"DIAMOND_s1_p1", 2},    {"DIAMOND_s1_p1_c1", 2},
                                                               {"DIAMOND_s1_p2", 3},    {"DIAMOND_s1_p2_c2", 3},
                                                               {"DIAMOND_s1_p2_c1", 2}, {"DIAMOND_s1_p2_c3", 2}};
    for (const auto& [name, status] : statuses) EXPECT_EQ(Status(name), status) << name;
    ASSERT_NE(Node<KX::Button>(*room, "hud_diamond"), nullptr);
    ASSERT_NE(Node<KX::Button>(*room, "hud_diamond")->FindChild<KX::Label>(KX::utf8string("label"), true), nullptr);
    EXPECT_EQ(Node<KX::Button>(*room, "hud_diamond")->FindChild<KX::Label>(KX::utf8string("label"), true)->GetText(),
              "0");

    // The reaction plays; the back button waits for its end, and the slot
    // list comes back then.
    EXPECT_EQ(world.Run("return #reactions").ToNumber(), 1);
    KX::Button* back = room->GetBackButton();
    EXPECT_FALSE(InputOn(back));
    Frames(*room, 150);
    // After 150 ms the reaction is still running and leaving stays blocked; the 1000 ms that
    // follow are enough for it to end.
    EXPECT_FALSE(InputOn(back));
    Frames(*room, 10 * kFadeMs);
    EXPECT_TRUE(InputOn(back));
    EXPECT_TRUE(room->GetSelectedSlot().IsEmpty());
    ASSERT_NE(Node(*room, "hud_slot"), nullptr);
    EXPECT_FLOAT_EQ(Node(*room, "hud_slot")->GetY(), WindowHeight()) << "the slot list is back";
    EXPECT_EQ(room->GetRoomItems().at("s1").sprite->GetImage(),
              Resources()->GetImage(KX::utf8string("s1_p2_c2:metagame")));

    // Applying what is owned spends nothing and plays no reaction.
    SetDiamonds(3);
    Click(*room, "slotP_s1");
    Frames(*room, 6 * kFadeMs);
    Click(*room, "product_s1_p1");
    Frames(*room, 3 * kFadeMs);
    Click(*room, "s1_p1_c2");
    Click(*room, "button_ok");
    EXPECT_EQ(mazPlayer->GetDiamonds(), 3);
    EXPECT_EQ(world.Run("return #reactions").ToNumber(), 1);
    EXPECT_EQ(room->GetPendingScreenshotName(), "s1_p2") << "applying buys nothing to picture";
    // Using something owned swaps the two statuses: the chosen colour goes from 2 to 3, and the
    // product used so far goes back from 3 to 2.
    EXPECT_EQ(Status("DIAMOND_s1_p1_c2"), 3);
    EXPECT_EQ(Status("DIAMOND_s1_p2"), 2);
    Frames(*room, 6 * kFadeMs);
    ASSERT_NE(Node(*room, "hud_slot"), nullptr);
    EXPECT_FLOAT_EQ(Node(*room, "hud_slot")->GetY(), WindowHeight());

    // The ward's story part played in the room shows the bought colour.
    room->HandleCommand(KX::utf8string("closeScreenshotPreview"), nullptr);
    GameTest::WriteWholeFile("script/levels/e1_metagameroom_story.lua", RoomLevel());
    // The level file must be set before the GameScene is shown, since it is what tells the scene
    // which level to play.
    player->SetLevelFile(KX::utf8string("script/levels/e1_metagameroom_story.lua"));
    KX::SmartPtr<GameScene> ward(new GameScene());
    world.Root()->AddChild(ward.Get());
    ward->Show();
    // The item must wear the colour applied last, s1_p1_c2, and not the one bought before it; the
    // statuses kept by the player are what carries the choice from one scene to the other.
    ExpectDressed("s1", "s1_p1_c2", "s1_p1_shadow");
}

// Follows two things that outlast a visit: leaving, which works only with the back button fully
// shown, and the mark that the player has seen the message about having no diamonds.
TEST_F(MetagameRoomMenuTest, TheBackButtonLeavesOnlyOnceFadedInAndTheCounterStopsThePulse) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    // No diamonds: the counter pulses.
    ASSERT_NE(room->GetDiamondPulse(), nullptr);
    EXPECT_TRUE(room->GetDiamondPulse()->HasContents());
    EXPECT_FALSE(room->GetDiamondPulse()->IsDoneFlag());
    ASSERT_NE(room->GetAnimRoot()->FindByName(KX::utf8string("diamondParticles")), nullptr);

    Click(*room, "hud_diamond");
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("no_diamonds")));
    // Opening the dialog from the counter ends the pulse and removes its particles, and sets the
    // mark the next visit reads.
    EXPECT_TRUE(room->GetDiamondPulse()->IsDoneFlag());
    EXPECT_EQ(room->GetAnimRoot()->FindByName(KX::utf8string("diamondParticles")), nullptr);
    EXPECT_TRUE(mazPlayer->GetNoDiamondsSeen());

    // A slot open: back fades out and is ignored.
    Click(*room, "slotP_s3");
    Frames(*room, 2 * kFadeMs);
    Click(*room, "back");
    // A change of scene would take effect in an update, so one is run before checking that the
    // room is still active.
    Scenes()->Update(16);
    EXPECT_EQ(Active(), room);
    Click(*room, "button_close");
    // 100 ms is too short for the back button to return, so the click after it is still ignored;
    // after another 1000 ms it works.
    Frames(*room, 100);
    Click(*room, "back");
    Scenes()->Update(16);
    EXPECT_EQ(Active(), room) << "still fading in";
    Frames(*room, 1000);
    Click(*room, "back");
    for (int frame = 0; frame < 5; ++frame) Scenes()->Update(16);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetName(), "map");

    // Seen with none: the next visit does not pulse; with one it clears.
    MetagameScene* again = Enter();
    ASSERT_NE(again, nullptr);
    // No pulse is made at all when the player has seen the message and still has no diamonds.
    EXPECT_EQ(again->GetDiamondPulse(), nullptr);
    SetDiamonds(1);
    // Changing the player's amount does not touch the label by itself; this command makes the
    // counter read it again.
    again->HandleCommand(KX::utf8string("update_diamonds"), nullptr);
    ASSERT_NE(Node<KX::Button>(*again, "hud_diamond"), nullptr);
    ASSERT_NE(Node<KX::Button>(*again, "hud_diamond")->FindChild<KX::Label>(KX::utf8string("label"), true), nullptr);
    EXPECT_EQ(Node<KX::Button>(*again, "hud_diamond")->FindChild<KX::Label>(KX::utf8string("label"), true)->GetText(),
              "1");
    Click(*again, "back");
    for (int frame = 0; frame < 5; ++frame) Scenes()->Update(16);
    // The mark is looked at after one more entry, made with a diamond in hand, which is when it is
    // cleared.
    ASSERT_NE(Enter(), nullptr);
    EXPECT_FALSE(mazPlayer->GetNoDiamondsSeen());
}

TEST_F(MetagameRoomMenuTest, ScreenshotsFindTheWatermarkThePendingNameThePreviewAndAnOnScreenTest) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(Node<KX::Label>(*room, "link"), nullptr);
    EXPECT_EQ(Node<KX::Label>(*room, "link")->GetText(), "room.example");
    ASSERT_NE(Node(*room, "link"), nullptr);
    EXPECT_FALSE(Node(*room, "link")->IsVisible());
    // One call switches both the link and the logo; they are hidden while the room is played and
    // shown for a picture.
    room->SetScreenshotLinksVisible(true);
    ASSERT_NE(Node(*room, "link"), nullptr);
    EXPECT_TRUE(Node(*room, "link")->IsVisible());
    ASSERT_NE(Node(*room, "logo"), nullptr);
    EXPECT_TRUE(Node(*room, "logo")->IsVisible());
    room->SetScreenshotLinksVisible(false);
    ASSERT_NE(Node(*room, "logo"), nullptr);
    EXPECT_FALSE(Node(*room, "logo")->IsVisible());

    room->SetPendingScreenshotName(KX::utf8string("s1_p1"));
    // A plain dialog serves here, since the room accepts any Dialog as its preview and needs no
    // screenshot for this.
    KX::SmartPtr<KX::Dialog> preview = room->CreateDialog(KX::utf8string("no_diamonds"));
    ASSERT_TRUE(preview);
    room->ShowDialog(preview);
    room->SetScreenshotPreview(preview);
    room->HandleCommand(KX::utf8string("closeScreenshotPreview"), nullptr);
    EXPECT_TRUE(room->GetPendingScreenshotName().IsEmpty());
    // The room has let go of the dialog by now; the test's own pointer keeps it alive so that its
    // state can still be read.
    EXPECT_NE(preview->GetState(), KX::Dialog::kStateShown);
    EXPECT_FALSE(room->GetScreenshotPreview());

    // On screen: alive, shown and within the window.
    KX::GameNode* slot = Node(*room, "slotP_s1");
    ASSERT_NE(slot, nullptr);
    // The function made here is asked again after each change to the node, so it must look at the
    // node's present state and not remember the first answer.
    const std::function<bool()> onScreen = MetagameScene::MakeOnScreenTest(slot);
    EXPECT_TRUE(onScreen());
    slot->SetX(5000.0f);
    EXPECT_FALSE(onScreen());
    // Back inside the window, so that the next false can come from the visibility alone.
    slot->SetX(0.0f);
    slot->SetVisible(false);
    EXPECT_FALSE(onScreen());
    KX::SmartPtr<KX::GameNode> gone(new KX::GameNode(KX::utf8string("gone")));
    const std::function<bool()> goneTest = MetagameScene::MakeOnScreenTest(gone.Get());
    // Releases the node while goneTest still exists. The function must neither keep the node alive
    // nor touch it afterwards, but answer false.
    gone = nullptr;
    EXPECT_FALSE(goneTest());
}

// Gives the scene one component and then calls the menu's steps by hand; each must pass over what
// it cannot find without stopping the menu.
TEST_F(MetagameRoomMenuTest, MissingNodesAreReportedOnceAndTheirStepsSkipped) {
    world.Run("scenes.metagame.components = { { class = 'Sprite', name = 'hud_slot', height = 300 } }");
    // Created before Enter, because the scene already looks for its nodes while it is being
    // entered.
    KX::TestSupport::LogCapture log;
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->IsMenuReady());
    room->Layout();
    room->OpenSlot(KX::utf8string("s1"));
    room->OnOkClicked();
    room->OnDiamondCounterClicked();
    room->OnBackClicked();
    for (const char* name : {"scroll", "slotP", "hud_product", "back", "link", "hud_counter_group"})
        EXPECT_EQ(log.Count(std::string("missing node ") + name + " in scene metagame"), 1) << name << log.Text();
}

// A new player's first visit: the room's story, then its hints.
class MetagameRoomHintsTest : public MetagameRoomMenuTest {
protected:
    // Takes back the marks the base sets on the hints and adds the first visit's story to the
    // animations file, which is read on entry and so must be complete before Enter.
    void SetUp() override {
        MetagameRoomMenuTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* id : kTutorialHints) player->RemoveNeverShowHint(KX::utf8string(id));
        GameTest::WriteWholeFile(MetagameScene::kRoomAnimationsFile, std::string(kReaction) + kFirstVisit);
        world.Run(kHintDialog);
    }
    bool Seen(const char* id) { return player->IsNeverShowHint(KX::utf8string(id)); }
    // Hides the base's version and asks just for the node's own input, leaving its children aside.
    static bool InputOn(KX::iInputListener* node) { return node && node->IsSelfInputActive(); }
    bool HintOpen() { return Active() && Active()->HasDialog(KX::utf8string("DIALOG_HINT")); }
    // Goes to the map and runs the updates that complete the change, so that the next Enter builds
    // a new room.
    void Leave() {
        Scenes()->GotoScene(KX::utf8string("map"), 0, 0);
        for (int frame = 0; frame < 5; ++frame) Scenes()->Update(16);
    }
};

// Looks at the menu while the story plays, when input and swiping are off, and after it, when the
// gift has arrived and the list's hint is open. A second visit then shows what remains of the
// tutorial if it is left halfway.
TEST_F(MetagameRoomHintsTest, TheFirstVisitsStoryHoldsTheMenuThenGivesADiamondAndShowsTheWholeList) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    SwipeSpriteLight* scroller = room->GetScroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(Seen("METAGAME_HINT_2_2"));
    EXPECT_FALSE(InputOn(scroller));
    EXPECT_FALSE(scroller->IsSwipeEnabled());
    EXPECT_FALSE(InputOn(room->GetBackButton()));
    EXPECT_FALSE(InputOn(Node<KX::Button>(*room, "take_screenshot")));
    EXPECT_FALSE(InputOn(Node<KX::Button>(*room, "scrollLeft")));
    // The 400 ms played inside Enter do not reach the gift; the 1200 ms that follow do.
    EXPECT_EQ(mazPlayer->GetDiamonds(), 0);

    Frames(*room, 1200);
    EXPECT_EQ(mazPlayer->GetDiamonds(), 1);
    ASSERT_NE(Node<KX::Label>(*room, "label"), nullptr);
    EXPECT_EQ(Node<KX::Label>(*room, "label")->GetText(), "1");
    // Of twelve, the first five and the last four stay.
    for (int n = 1; n <= 12; ++n) {
        auto* slot = Node(*room, "slotP_s" + std::to_string(n));
        ASSERT_NE(slot, nullptr) << n;
        // With twelve slots the first five and 9 to 12 stay, so 6, 7 and 8 are hidden.
        EXPECT_EQ(slot->IsVisible(), n < 6 || n > 8) << n;
    }
    EXPECT_FALSE(scroller->GetClipShape());
    EXPECT_TRUE(InputOn(scroller));
    EXPECT_TRUE(InputOn(room->GetBackButton()));
    EXPECT_TRUE(HintOpen());
    EXPECT_TRUE(Seen("METAGAME_HINT_2_3"));
    // The arrows and swiping wait for the colour or OK hint.
    EXPECT_FALSE(scroller->IsSwipeEnabled());

    // Left before the chain's end, the next visit goes straight to the
    // whole menu.
    Leave();
    MetagameScene* again = Enter();
    ASSERT_NE(again, nullptr);
    // The gift comes once: the second visit leaves the amount at 1.
    EXPECT_EQ(mazPlayer->GetDiamonds(), 1);
    EXPECT_TRUE(InputOn(again->GetBackButton()));
    EXPECT_TRUE(again->GetScroller()->IsSwipeEnabled());
}

// Varies the number of slots and whether the list's hint has already been seen. If it has, the
// list keeps its slots and clipping and can be swiped at once; otherwise the slots between the
// first five and the last four are hidden.
TEST_F(MetagameRoomHintsTest, TheGiftHidesTheMiddleSlotsAndWithTheListsHintRefusedTheListScrolls) {
    struct Case {
        int items;
        bool refused;
        int firstHidden;  // 0: none
    };
    // Nine slots are just covered by five and four, so none is hidden; ten leave number 6 between
    // them. Twelve would lose three, but with the hint refused they stay.
    for (const Case& c : {Case{12, true, 0}, Case{9, false, 0}, Case{10, false, 6}}) {
        SCOPED_TRACE(c.items);
        // Each pass starts over with its own description, no diamonds and the hints unseen,
        // because the passes share one player.
        WriteRoomDescription(Items(c.items));
        SetDiamonds(0);
        for (const char* id : kTutorialHints) player->RemoveNeverShowHint(KX::utf8string(id));
        if (c.refused) player->SetNeverShowHint(KX::utf8string("METAGAME_HINT_2_3"));
        MetagameScene* room = Enter();
        ASSERT_NE(room, nullptr);
        // Gives the list a clip shape to lose, so that a missing one afterwards shows that the
        // tutorial removed it.
        room->GetScroller()->SetClipRect(KX::Rectf(0.0f, 0.0f, 100.0f, 100.0f));
        Frames(*room, 1200);
        EXPECT_EQ(mazPlayer->GetDiamonds(), 1);
        EXPECT_TRUE(InputOn(room->GetScroller()));
        EXPECT_EQ(room->GetScroller()->IsSwipeEnabled(), c.refused);
        EXPECT_EQ(InputOn(Node<KX::Button>(*room, "scrollRight")), c.refused);
        EXPECT_EQ(HintOpen(), !c.refused);
        EXPECT_EQ(room->GetScroller()->GetClipShape() != nullptr, c.refused);
        for (int n = 1; n <= c.items; ++n) {
            ASSERT_NE(Node(*room, "slotP_s" + std::to_string(n)), nullptr);
            EXPECT_EQ(Node(*room, "slotP_s" + std::to_string(n))->IsVisible(), n != c.firstHidden) << n;
        }
        // Without leaving, Enter would return the room of this pass, with its old number of slots.
        Leave();
    }
}

TEST_F(MetagameRoomHintsTest, ClosingTheColourHintShowsTheOkHintWhoseCloseGivesTheMenuBack) {
    // With the story's and the list's hints already seen, the chain goes on at the colour hint.
    for (const char* id : {"METAGAME_HINT_2_2", "METAGAME_HINT_2_3"}) player->SetNeverShowHint(KX::utf8string(id));
    // More than enough to buy, so the OK hint is not held back for lack of diamonds.
    SetDiamonds(100);
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    SwipeSpriteLight* scroller = room->GetScroller();
    ASSERT_NE(scroller, nullptr);
    // Puts the list by hand into the state the earlier hints leave it in, without swiping or
    // clipping, so that getting both back can be seen.
    scroller->SetSwipeEnabled(false);
    scroller->RemoveClipShape();
    ASSERT_NE(Node<KX::Button>(*room, "slotP_s2"), nullptr);
    Node<KX::Button>(*room, "slotP_s2")->Click();
    Frames(*room, 10 * kFadeMs);
    ASSERT_NE(room->GetSecondColourButton(), nullptr);
    EXPECT_TRUE(Seen("METAGAME_HINT_2_4"));
    ASSERT_TRUE(HintOpen());
    // Called directly with the hint's id, as the dialog's closing would report it.
    room->OnMetagameHintClosed(KX::utf8string("METAGAME_HINT_2_4"));
    EXPECT_TRUE(Seen("METAGAME_HINT_2_5")) << "the colour hint is gone before the OK hint is tried";
    EXPECT_TRUE(HintOpen());
    EXPECT_TRUE(InputOn(Node<KX::Button>(*room, "button_ok")));
    EXPECT_TRUE(scroller->IsSwipeEnabled());
    ASSERT_TRUE(scroller->GetClipShape());

    // Any other id changes nothing.
    scroller->SetSwipeEnabled(false);
    // Swiping was switched off again just before, so if this id were handled like the colour
    // hint's, it would come back on.
    room->OnMetagameHintClosed(KX::utf8string("METAGAME_HINT_2_3"));
    EXPECT_FALSE(scroller->IsSwipeEnabled());
}

TEST_F(MetagameRoomHintsTest, TheScreenshotButtonPreviewsTheRoomWithItsWatermarkHiddenAgainAfter) {
    for (const char* id : kTutorialHints) player->SetNeverShowHint(KX::utf8string(id));
    // The dialog, the share link and its text are put in place before the room is entered. The
    // link is a number in the script and arrives in the dialog as the text 42.
    world.Run(
        "dialogs.screenshot_preview = { class = 'ScreenshotPreviewDialog', name = 'screenshot_preview', "
        "width = 400, height = 300 }\nshare_metagame = 42\ntexts.SHARE_METAGAME = 'Look'");
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(Node<KX::Button>(*room, "take_screenshot"), nullptr);
    Node<KX::Button>(*room, "take_screenshot")->Click();
    KX::SmartPtr<KX::Dialog> preview = room->GetScreenshotPreview();
    auto* dialog = dynamic_cast<ScreenshotPreviewDialog*>(preview.Get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetKind(), "metagame");
    // No name is pending in this visit, so the picture gets the button's default name.
    EXPECT_EQ(dialog->GetPictureName(), "overview");
    EXPECT_EQ(dialog->GetShareMessage(), "Look");
    EXPECT_EQ(dialog->GetShareLink(), "42");
    ASSERT_NE(Node(*room, "logo"), nullptr);
    // Both parts of the watermark are hidden again by the time the click returns, with the preview
    // still open.
    EXPECT_FALSE(Node(*room, "logo")->IsVisible());
    ASSERT_NE(Node(*room, "link"), nullptr);
    EXPECT_FALSE(Node(*room, "link")->IsVisible());
}

}  // namespace
