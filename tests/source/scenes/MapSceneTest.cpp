// The episode map: its pages built from their files (days, pins, the shop
// with its coin, "fullshop_" decorations, surprise boxes kept in the
// profile), the day click with its level start card, the commands that
// leave the map, its menu overlay and the daily challenge's clock.

#include "source/scenes/MapScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/Message.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SurpriseBoxState.h"
#include "engine/script/LuaObject.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/CrossPromotionDialog.h"
#include "source/dialogs/DailyDialog.h"
#include "source/dialogs/LevelStartDialog.h"
#include "source/dialogs/MapOverlay.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/ShopButton.h"
#include "source/scenes/SurpriseBoxSprite.h"
#include "source/scenes/SwipeSpriteLight.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A menu overlay of the map's own, standing in for the front end's.
class StandInOverlay : public MazDialog {
public:
    StandInOverlay() { BindLuaClass("MapOverlay"); }
    // Derives the script class from "MazDialog", in step with the C++ base. The name has to match
    // the one bound in the constructor, and without a script state nothing is defined.
    static void RegisterLuaClass(KX::LuaState* state) {
        if (state) KX::DefineLuaClass<MazDialog>(state, "MapOverlay", "MazDialog");
    }
};

// Episode 2's fourth day is its second challenge.
const char* const kMapEpisodes = R"(
episodeLevels = {
    { shifts = { { { "a1.lua" } }, { { "a2.lua" } }, { { "a_challenge3.lua" } }, { { "a4.lua" } },
                 { { "a_daily.lua" } } } },
    { shifts = { { { "b1.lua" } }, { { "b_challenge2.lua" } }, { { "b3.lua" } }, { { "b_challenge4.lua" } } } },
}
challenges = { {}, {} }
shopDesc = { room1 = {} }
for i = 1, 8 do shopDesc.room1[i] = { upgradeGroup = "shop" .. i } end
setups = { day_button = { group = 1 } }
scenes.map = { class = "MapScene", name = "map", components = {
    { class = "SwipeSpriteLight", name = "scroll", stops = { 1024, 3072 }, scrollLimitMin = -2048, scrollLimitMax = 0 },
    { class = "Label", name = "timeH", font = "main_font:fonts" },
    { class = "Label", name = "timeM", font = "main_font:fonts" },
    { class = "Label", name = "timeS", font = "main_font:fonts" },
    { class = "Sprite", name = "clock_pointer" }, { class = "Sprite", name = "clock_pointer_little" },
    { class = "ThresholdSprite", name = "clock_frame_passed" },
    { class = "Button", name = "abilities" }, { class = "Button", name = "menu" },
    { class = "Button", name = "trophy" }, { class = "Button", name = "metagame" },
    { class = "Sprite", name = "daily", hide = function(self) dailyHidden = (dailyHidden or 0) + 1 end },
    { class = "Button", name = "scrollLeft" }, { class = "Button", name = "scrollRight" },
    { class = "Sprite", name = "hud_counter_group", children = {
        { class = "Button", name = "hud_diamond", children = { { class = "Label", name = "label" } } },
        { class = "BorderSprite", name = "hud_coins", children = { { class = "Label", name = "label" } } },
        { class = "Button", name = "diamond_plus" }, { class = "Button", name = "icon" } } },
} }
scenes.game = { class = "Scene", name = "game" }
dialogs.map_overlay = { class = "MapOverlay", name = "map_overlay" }
for _, name in ipairs({ "box_dialog", "closed_dialog", "spent_dialog", "daily_dialog", "no_diamonds",
                        "abilitiesDialog" }) do
    dialogs[name] = { class = "MazDialog", name = name }
end
)";

// Builds one object line of a page file as Lua text. The tag goes into indexId and is independent
// of the name, so a caller can describe two days of one tag or a tag the episode has no slot for.
// The trailing comma lets the results be joined in any number inside the objects table.
std::string Day(int episode, int tag, const char* name, float x) {
    return "{ object = { class = 'DaySprite', name = '" + std::string(name) + "', indexId = " + std::to_string(tag) +
           ", episodeId = " + std::to_string(episode) + ", x = " + std::to_string(x) + ", y = 700 } },\n";
}

// A world with two map pages written to disk before the map opens. Page 1 carries the awkward
// input: a tag used three times, a tag too many, a pin for a missing day and two boxes of one
// index. Page 2 is the regular page, with backgrounds and clouds whose sizes the tests calculate
// with.
class MapSceneTest : public DialogTest::DialogWorld {
protected:
    // The base goes first because it makes the world used here. The overlay factory, the episodes
    // and both page files then have to be in place before a test calls OpenMap, since the map and
    // its pages are built from them.
    void SetUp() override {
        DialogWorld::SetUp();
        // The map creates its overlay by class name, so a factory registered under "MapOverlay"
        // decides which C++ type appears. OpenMenusOverlay later registers another under the same
        // name to get the front end's overlay instead.
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("MapOverlay"),
                                                        std::make_shared<KX::FactoryFor<StandInOverlay>>());
        player = UseEpisodes(kMapEpisodes);
        ASSERT_NE(player, nullptr);
        // Back from a shift: no menu overlay waits for the map.
        player->SetPlayerChanged(false);
        std::string page1 = "levelDesc = { objects = {\n";
        for (int tag = 1; tag <= 4; ++tag) page1 += Day(1, tag, ("day_" + std::to_string(tag)).c_str(), 200.0f * tag);
        // Adds three more days to the regular four: "dup" and "day_2b" repeat tag 2, and "crazy"
        // has tag 5 on a page with four slots. The page thus has seven day objects for four slots,
        // a number the rebuild test relies on.
        page1 += Day(1, 2, "dup", 1200.0f) + Day(1, 2, "day_2b", 1300.0f) + Day(1, 5, "crazy", 1400.0f);
        // The object order matters to the tests: the boxes are later read by position, 0 for
        // "box", 1 for "box2" and 2 for "box2_twin". The twin shares index 2 but names no dialogs,
        // and "pin_9_1" belongs to a day this page lacks.
        page1 +=
            "{ object = { class = 'SpriteExt', name = 'pin_1_1', x = 10 } },\n"
            "{ object = { class = 'SpriteExt', name = 'pin_9_1', x = 20 } },\n"
            "{ object = { class = 'SpriteExt', name = 'fullshop_flag', x = 30 } },\n"
            "{ object = { class = 'Button', name = 'my_shop_stall', x = 1800, y = 1200 } },\n"
            "{ object = { class = 'SurpriseBoxSprite', name = 'box', episodeId = 1, indexId = 1, x = 500, y = 500, "
            "dialogAvailable = 'box_dialog' } },\n"
            "{ object = { class = 'SurpriseBoxSprite', name = 'box2', episodeId = 1, indexId = 2, "
            "dialogClosed = 'closed_dialog', dialogAvailable = 'box_dialog', dialogSpent = 'spent_dialog' } },\n"
            "{ object = { class = 'SurpriseBoxSprite', name = 'box2_twin', episodeId = 1, indexId = 2 } },\n} }\n";
        GameTest::WriteWholeFile("script/rooms/map1.lua", page1);
        // "first_button" is put ahead of the sprites on purpose, so that a page which merely kept
        // the file's order would fail the test that wants buttons last.
        std::string page2 = "levelDesc = { objects = {\n{ object = { class = 'Button', name = 'first_button' } },\n";
        for (int tag = 1; tag <= 4; ++tag) page2 += Day(2, tag, ("day_" + std::to_string(tag)).c_str(), 200.0f * tag);
        // The two backgrounds stand side by side, 2048 and 1000 wide and 1400 and 1500 high, which
        // makes a page of 3048 by 1500. The clouds reach from x 100 to 1500 + 300 = 1800, the
        // stretch the drift test works with.
        page2 +=
            "{ object = { class = 'Button', name = 'shop', x = 1700, y = 1100 } },\n"
            "{ object = { class = 'SpriteExt', name = 'background_left', width = 2048, height = 1400 } },\n"
            "{ object = { class = 'SpriteExt', name = 'right_background', x = 2048, width = 1000, height = 1500 } },\n"
            "{ object = { class = 'SpriteExt', name = 'cloud_a', x = 100, y = 5, width = 300, height = 100 } },\n"
            "{ object = { class = 'SpriteExt', name = 'cloud_b', x = 900, y = 5, width = 300, height = 100 } },\n"
            "{ object = { class = 'SpriteExt', name = 'cloud_c', x = 1500, y = 5, width = 300, height = 100 } },\n";
        GameTest::WriteWholeFile("script/rooms/map2.lua", page2 + "} }\n");
    }

    // Asks for the map and then updates the scene manager for up to five frames of 16 ms until a
    // MapScene is active. Returns null if none came, so callers assert on the result first. With a
    // map already active the loop runs no update.
    MapScene* OpenMap() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        for (int frame = 0; frame < 5 && !dynamic_cast<MapScene*>(Active()); ++frame) scenes->Update(16);
        return dynamic_cast<MapScene*>(Active());
    }
    // The map with the front end's own overlay, opened by the map's "menu".
    MapOverlay* OpenMenusOverlay(MapScene*& map) {
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("MapOverlay"),
                                                        std::make_shared<MapOverlay::MapOverlayFactory>());
        map = OpenMap();
        if (!map) return nullptr;
        map->HandleCommand(KX::utf8string("menu"), nullptr);
        return dynamic_cast<MapOverlay*>(map->GetMapOverlay());
    }
    // Counts just the cards in the shown state. A replaced card can still be in the dialog list
    // while it leaves, and counting it would report two cards where the player has one to use.
    int CountCards(KX::Scene* scene) {
        int cards = 0;
        for (const KX::SmartPtr<KX::Dialog>& dialog : scene->GetDialogs())
            cards += dialog->GetName() == "levelStart" && dialog->GetState() == KX::Dialog::kStateShown ? 1 : 0;
        return cards;
    }
    static bool Found(MapScene& map, const char* name) { return map.FindChild(KX::utf8string(name), true) != nullptr; }
    std::string Requested() { return world.App().GetSceneManager()->GetRequestedName().c_str(); }
    // Builds a key message of which the tests vary nothing but the code. Enter arrives as code 5
    // here.
    static KX::KeyboardMessageData KeyOf(int code) { return KX::KeyboardMessageData(0, KX::utf8string(), code, false); }
    // The day the level start card on show was opened for.
    KX::LuaVar CardSource(MapScene& map) {
        // Skips a card that is on its way out, like CountCards. With no card on show the result is
        // an empty value, which matches no day's table.
        for (const KX::SmartPtr<KX::Dialog>& dialog : map.GetDialogs())
            if (dialog->GetName() == "levelStart" && dialog->GetState() == KX::Dialog::kStateShown)
                return dialog->GetTable().Get("source");
        return KX::LuaVar();
    }

    // Set by SetUp from the episodes' script. The fixture uses it without deleting it.
    MazPlayer* player = nullptr;
};

TEST_F(MapSceneTest, APageFillsItsDaysAndReportsDuplicatesAndStrangers) {
    // The capture has to exist before the map opens, because the page reports its duplicates and
    // strangers while it is being built.
    KX::TestSupport::LogCapture log;
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetEpisodeCount(), 2);
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetDays().Count(), 4);
    for (int tag = 1; tag <= 4; ++tag) ASSERT_NE(page->GetDay(tag), nullptr) << tag;
    // The later of the duplicates holds the slot.
    EXPECT_EQ(page->GetDay(2)->GetName(), "day_2b");
    EXPECT_TRUE(log.Contains("ERROR: Duplicate day! ep 1 index 2 (1)"));
    EXPECT_TRUE(log.Contains("a DaySprite with a crazy tag! 4, \"crazy\""));
    EXPECT_TRUE(log.Contains("pin_9_1"));
    // One list of pins for each of the four days, counted from zero, so list 0 holds "pin_1_1".
    // The pin for day 9 has no list to go to and is reported in the log instead.
    ASSERT_EQ(page->GetPinsByDay().size(), 4u);
    EXPECT_EQ(page->GetPinsByDay()[0].Count(), 1);
    // Boxes are gathered without regard to their index: the two that share index 2 both count.
    EXPECT_EQ(page->GetSurpriseBoxes().Count(), 3);

    // Episode 2's fourth day is its second challenge: diamonds in a row and
    // the number 2 + 5.
    DaySprite* challenge = map->GetEpisode(2)->GetDay(4);
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->IsChallengeDay());
    // A challenge day has no marker at all, so code that reaches for one has to expect null here.
    // A plain day does have one, hidden at first.
    EXPECT_EQ(challenge->GetMarker(), nullptr);
    for (const KX::SmartPtr<KX::Sprite>& star : challenge->GetStars()) EXPECT_EQ(star->GetY(), 32.0f);
    EXPECT_EQ(challenge->GetLevelLabel()->GetText(), "7");
    // The numbers' colours are written without alpha; they are drawn opaque.
    EXPECT_EQ(challenge->GetLevelLabel()->GetLayerColor(0).alpha, 1.0f);
    // The top byte of the packed colour is the alpha, so 0xFF in front is the same opacity as the
    // line above checks. A challenge day's number is coloured on layer 0, a plain day's on layer
    // 1.
    EXPECT_EQ(challenge->GetLevelLabel()->GetLayerColor(0).packed, 0xFF1D4D8Au);
    DaySprite* plain = page->GetDay(1);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsChallengeDay());
    EXPECT_NE(plain->GetMarker(), nullptr);
    EXPECT_EQ(plain->GetStars()[1]->GetY(), -60.0f);
    EXPECT_EQ(plain->GetLevelLabel()->GetText(), "1");
    EXPECT_EQ(plain->GetLevelLabel()->GetLayerColor(1).packed, 0xFF004488u);
}

TEST_F(MapSceneTest, AShownPageIsBuiltAfreshAndFullShopDecorationsNeedAllEightUpgrades) {
    // The script lists eight upgrade groups for room 1, shop1 to shop8. Seven of them are bought
    // before the map opens, which is one short and leaves the decoration out.
    for (int i = 1; i <= 7; ++i) player->AddUpgrade(KX::utf8string(("shop" + std::to_string(i)).c_str()));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Found(*map, "fullshop_flag"));
    player->AddUpgrade(KX::utf8string("shop8"));
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    // Kept to compare after the rebuild: a page that added its backgrounds to the old width, or
    // its days to the old list, would grow with each show.
    const float width = page->GetWidth();
    page->OnShow(map);
    EXPECT_TRUE(Found(*map, "fullshop_flag"));
    EXPECT_EQ(page->GetDays().Count(), 4);
    EXPECT_EQ(page->GetWidth(), width);
    int days = 0;
    // Counts the day objects on the page, not the slots: four regular days, two repeats of tag 2
    // and "crazy" make seven. Old days left behind by the rebuild would make it fourteen.
    for (KX::GameNode::ChildIterator child(page); child; ++child) days += dynamic_cast<DaySprite*>(*child) ? 1 : 0;
    EXPECT_EQ(days, 7);
}

TEST_F(MapSceneTest, TheShopStallTurnsItsCoinTwiceAsFastWhenHovered) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // The page file describes a plain Button; the page puts a ShopButton in its place and keeps
    // the name.
    ShopButton* shop = map->GetEpisode(1)->GetShopButton();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetName(), "my_shop_stall") << "found by the page's name for the button it stands in for";
    ASSERT_NE(shop->GetCoin(), nullptr);
    // Ticks the stall, which in turn drives its coin, and counts the steps in which the frame
    // changed. The 10 ms step is much shorter than a frame lasts, 100 ms at rest and 50 ms when
    // hovered, so no two changes fall into one step.
    auto turns = [shop](int ms) {
        int changes = 0;
        for (int done = 0; done < ms; done += 10) {
            const int before = shop->GetCoin()->GetFrame();
            shop->Tick(10);
            changes += shop->GetCoin()->GetFrame() != before ? 1 : 0;
        }
        return changes;
    };
    // A coin picture with 1000 frames, far more than the test plays. With a single frame the
    // number could not change, and with very few it might come round to the same one unnoticed.
    auto coin = std::make_shared<KX::Image>();
    coin->SetFrameCount(1000);
    for (int i = 0; i < 1000; ++i) coin->GetFrame(i)->SetRect(0, 0, 10, 10, 0, 0, 0, 0, 0, 0);
    shop->GetCoin()->SetImage(coin);
    EXPECT_EQ(turns(1000), 10);
    shop->SetStateFlag(KX::Button::kHighlight, true);
    EXPECT_EQ(turns(1000), 20);
    // A disabled stall stops its coin altogether, even though the highlight was switched on just
    // before.
    shop->SetEnabled(false);
    EXPECT_EQ(turns(1000), 0);
}

TEST_F(MapSceneTest, ABoxMadeAvailableIsSavedAndShowsItsQuestionMarkAfterAReload) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    SurpriseBoxSprite* box = map->GetEpisode(1)->GetSurpriseBoxes()[0].Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetState(), "closed");
    EXPECT_FALSE(box->GetQuestionMark()->IsVisible());
    // Published as a global so that the state can be set from script, the way a page's own script
    // would do it.
    world.State()->GetGlobals()["box"] = box->GetTable();
    // Any other spelling keeps the state.
    world.Run("box.state = 'Available'");
    EXPECT_EQ(box->GetState(), "closed");
    world.Run("box.state = 'available'");
    EXPECT_TRUE(box->GetQuestionMark()->IsVisible());

    KX::PlayerManager* players = world.App().GetPlayerManager().get();
    // Empties the states held in memory first. What LoadPlayers then brings back can only have
    // come from the saved profile, which proves that the script's assignment was saved without a
    // further call.
    players->GetSurpriseBoxState()->Clear();
    players->LoadPlayers();
    EXPECT_EQ(players->GetSurpriseBoxState()->GetState(1, 1), "available");
    map->GetEpisode(1)->OnShow(map);
    // The show built the page afresh, so the box has to be fetched again; the earlier pointer
    // belongs to the page as it was before.
    SurpriseBoxSprite* shown = map->GetEpisode(1)->GetSurpriseBoxes()[0].Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetState(), "available");
    EXPECT_TRUE(shown->GetQuestionMark()->IsVisible());
    // An available box opens the dialog named by dialogAvailable and passes its own table along as
    // "fromSurpriseBox", so the dialog knows which box it was opened for.
    shown->Click();
    KX::SmartPtr<KX::Dialog> dialog = map->FindDialog(KX::utf8string("box_dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetTable().Get("fromSurpriseBox"), shown->GetTable());
}

TEST_F(MapSceneTest, AnUnlockedDayOpensOneCardAndEnterStartsItsShift) {
    player->UnlockLevel(1, 2);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DaySprite* day = map->GetEpisode(1)->GetDay(2);
    ASSERT_NE(day, nullptr);
    // The click makes this day the player's current level, checks it and opens the card with the
    // day as its source. Level is 1 because a day starts at its first level.
    day->Click();
    EXPECT_EQ(player->GetEpisode(), 1);
    EXPECT_EQ(player->GetShift(), 2);
    EXPECT_EQ(player->GetLevel(), 1);
    EXPECT_EQ(CountCards(map), 1);
    KX::SmartPtr<KX::Dialog> card = map->FindDialog(KX::utf8string("levelStart"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetTable().Get("source"), day->GetTable());
    EXPECT_TRUE(day->IsChecked());
    // A second click on the day whose card is already on show must leave one card, not stack
    // another on top.
    day->Click();
    EXPECT_EQ(CountCards(map), 1);

    const KX::KeyboardMessageData enter(0, KX::utf8string(), 5, false);
    // With the card on show, Enter starts the shift instead of clicking the day again.
    map->OnKeyDown(enter);
    EXPECT_EQ(world.App().GetSceneManager()->GetRequestedName(), "game");
    // Saving into a fresh table makes the last started shift readable as the profile would store
    // it. Success is false, since the shift has begun but not been won.
    KX::LuaVar saved = world.State()->GetGlobals().NewTable();
    player->Save(saved);
    EXPECT_EQ(saved.Get("lslsepisodeid").ToNumber(), 1);
    EXPECT_EQ(saved.Get("lslsshiftid").ToNumber(), 2);
    EXPECT_FALSE(saved.Get("lslssuccess").ToBoolean());
    EXPECT_FALSE(player->GetProperties().Get("startInShop").ToBoolean());
}

TEST_F(MapSceneTest, ALockedDayOnlyMovesTheCheck) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Makes day 1 the current one. After the click on locked day 4 the check stands on day 1, so
    // it follows the player's level and not the clicked day.
    player->SetCurrentLevel(1, 1, 1);
    DaySprite* locked = map->GetEpisode(1)->GetDay(4);
    ASSERT_NE(locked, nullptr);
    locked->Click();
    EXPECT_EQ(player->GetShift(), 1);
    EXPECT_EQ(CountCards(map), 0);
    EXPECT_TRUE(map->GetEpisode(1)->GetDay(1)->IsChecked());
    EXPECT_FALSE(locked->IsChecked());
}

TEST_F(MapSceneTest, TheFirstShiftOfANewlyReachedEpisodeStartsInTheShop) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    player->UnlockLevel(2, 1);
    player->SetCurrentLevel(2, 1, 1);
    // The command is recognised by its beginning: "start_game" followed by anything starts the
    // shift. The shorter "start" is tried in another test and does nothing.
    map->HandleCommand(KX::utf8string("start_game_whatever"), nullptr);
    EXPECT_TRUE(player->GetProperties().Get("startInShop").ToBoolean());
    EXPECT_EQ(world.App().GetSceneManager()->GetRequestedName(), "game");
    // The player still stands on shift 1, but the episode is now open up to shift 3, so this is a
    // replay. The flag has to be written as false here; merely not setting it would leave the true
    // from the first start.
    player->UnlockLevel(2, 3);
    map->HandleCommand(KX::utf8string("start_game"), nullptr);
    EXPECT_FALSE(player->GetProperties().Get("startInShop").ToBoolean());
}

TEST_F(MapSceneTest, MenuTwiceOpensOneOverlay) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->HandleCommand(KX::utf8string("menu"), nullptr);
    // The second "menu" finds the overlay already there and adds none.
    map->HandleCommand(KX::utf8string("menu"), nullptr);
    int overlays = 0;
    for (const KX::SmartPtr<KX::Dialog>& dialog : map->GetDialogs())
        overlays += dynamic_cast<StandInOverlay*>(dialog.Get()) ? 1 : 0;
    EXPECT_EQ(overlays, 1);
    map->HandleCommand(KX::utf8string("close_overlay"), nullptr);
    EXPECT_EQ(map->GetMapOverlay(), nullptr);
    // The overlay is forgotten at once, while the buttons take time to fade back; 700 ms is enough
    // for the map's own input to return. The input of the scroller's children is a separate switch
    // that this command leaves off.
    Step(700);
    EXPECT_TRUE(map->IsSelfInputActive());
    EXPECT_FALSE(map->GetScroll()->IsChildrenInputActive());
}

// On the map's own "menu" the front end's overlay comes up transparent and
// makes its entrance 200 ms later, its side menu with the usual slide.
TEST_F(MapSceneTest, TheMenusOverlayMakesItsEntranceAfterTheMapsButtonsBeginToFade) {
    MapScene* map = nullptr;
    MapOverlay* overlay = OpenMenusOverlay(map);
    ASSERT_NE(overlay, nullptr);
    // The overlay plays its full entrance because it was opened by the command. A menu that was
    // asked for before the map came skips it.
    EXPECT_FALSE(overlay->m_SkipMenuShowAnimation);
    // The two steps straddle the 200 ms delay: at 150 ms the overlay is still transparent, at 250
    // ms it is opaque.
    Step(150);
    EXPECT_FLOAT_EQ(overlay->GetColor().alpha, 0.0f);
    Step(100);
    EXPECT_FLOAT_EQ(overlay->GetColor().alpha, 1.0f);
}

TEST_F(MapSceneTest, TheDailyClockShowsHoursMinutesAndSecondsAndAnEmptyWindowAsNoTimePassed) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // A missing label yields a text that no expectation matches, so the test fails with a readable
    // message instead of reading through null.
    auto text = [map](const char* name) {
        auto* label = map->FindChild<KX::Label>(KX::utf8string(name), true);
        return label ? label->GetText() : KX::utf8string("<none>");
    };
    auto* pointer = map->FindChild<KX::Sprite>(KX::utf8string("clock_pointer"), true);
    ASSERT_NE(pointer, nullptr);
    auto* little = map->FindChild<KX::Sprite>(KX::utf8string("clock_pointer_little"), true);
    ASSERT_NE(little, nullptr);
    // The first number is the length of the window, the second the time left, both in
    // milliseconds. 3,661,000 ms are 3600 + 60 + 1 seconds, shown as 01, 01 and 01 with leading
    // zeros.
    map->ShowDailyTime(7200000, 3661000);
    EXPECT_EQ(text("timeH"), "01");
    EXPECT_EQ(text("timeM"), "01");
    EXPECT_EQ(text("timeS"), "01");
    map->ShowDailyTime(86400000, 36000000);
    EXPECT_EQ(text("timeH"), "10");
    EXPECT_EQ(text("timeM"), "00");
    EXPECT_EQ(text("timeS"), "00");
    // The little pointer turns 6 degrees for each second left in the minute, against the positive
    // direction, and counts fractions: 59.999 s × 6 = 359.994 degrees. The factor 0.017453292
    // turns degrees into radians.
    map->ShowDailyTime(100000, 59999);
    EXPECT_NEAR(little->GetRotation(), -359.994f * 0.017453292f, 1e-4f);
    // The big pointer shows the share of the window that has passed, held between 0 and 1. An
    // empty window counts as 0, which avoids a division by zero. With 20,000 ms left of 10,000 the
    // share would be negative and becomes 0; with -5,000 left it would be 1.5 and becomes 1, a
    // full turn.
    struct Case {
        long long window;
        long long left;
        float turn;
    } const cases[] = {{100000, 100000, 0.0f}, {0, 5000, 0.0f}, {10000, 20000, 0.0f}, {10000, -5000, 1.0f}};
    for (const Case& c : cases) {
        map->ShowDailyTime(c.window, c.left);
        EXPECT_NEAR(pointer->GetRotation(), c.turn * 360.0f * 0.017453292f, 1e-4f) << c.window << " " << c.left;
    }
}

// The daily card's removal shows the map's daily button again.
TEST_F(MapSceneTest, TheDailyCardsRemovalShowsTheDailyButtonAgain) {
    // Replaces the plain dialog of the fixture's script with the real class, because the button's
    // return depends on what that class does when it is removed. It has to be done before the
    // command creates the card.
    world.Run("dialogs.daily_dialog = { class = 'DailyDialog', name = 'daily_dialog' }");
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->FindChild(KX::utf8string("daily"), true), nullptr);
    world.State()->GetGlobals()["dailyButton"] = map->FindChild(KX::utf8string("daily"), true)->GetTable();
    // Overrides the button's show function with a counter, so the test sees the call itself and
    // not just a visible button.
    world.Run("dailyShown = 0; dailyButton.show = function() dailyShown = dailyShown + 1 end");
    map->HandleCommand(KX::utf8string("daily_btn"), nullptr);
    const KX::SmartPtr<KX::Dialog> card = map->FindDialog(KX::utf8string("daily_dialog"));
    ASSERT_TRUE(dynamic_cast<DailyDialog*>(card.Get()));
    EXPECT_EQ(Number("dailyShown"), 0);
    map->RemoveDialog(card);
    EXPECT_EQ(Number("dailyShown"), 1);
}

TEST_F(MapSceneTest, TheWindowsActivationRefreshesOnlyTheMapOnScreen) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    player->SetCurrentLevel(1, 1, 1);
    DaySprite* other = map->GetEpisode(1)->GetDay(3);
    ASSERT_NE(other, nullptr);
    // Day 3 is checked by hand while the player stands on day 1. A refresh moves the check back to
    // day 1, so the check tells whether the message had an effect.
    other->SetChecked(true);
    const KX::Message activated(MapScene::kWindowActiveMessage, std::make_shared<KX::TemplateMessageData<bool>>(true));
    // An inactive map ignores the message, and day 3 keeps its check. Once active again, the same
    // message refreshes it.
    map->Deactivate();
    map->OnMessage(activated);
    EXPECT_TRUE(other->IsChecked());
    map->Activate();
    map->OnMessage(activated);
    EXPECT_TRUE(map->GetEpisode(1)->GetDay(1)->IsChecked());
}

TEST_F(MapSceneTest, MarkersAppearOnTheirDaysAndSkipAPageTheMapLacks) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    player->UnlockLevel(1, 2);
    // The countdown is set directly here instead of by a refresh. 5000 ms leave 3000, and the next
    // tick brings it to exactly zero, which is enough for the markers to appear.
    map->SetDayMarkerCountdown(8000);
    map->Tick(5000);
    EXPECT_FALSE(Found(*map, "storyDay"));
    map->Tick(3000);
    EXPECT_TRUE(Found(*map, "storyDay"));
    EXPECT_TRUE(Found(*map, "challengeDay"));
    map->RemoveDayMarkers();
    EXPECT_FALSE(Found(*map, "storyDay"));
    // Past the last page (a finished game) nothing is looked for.
    player->UnlockLevel(2, 4);
    // A map that was never shown has no pages, while the player stands on the last day of the last
    // episode. The countdown must still run out, 10 - 20 = -10, without the map reaching for a
    // page that is not there.
    KX::SmartPtr<MapScene> bare(new MapScene());
    bare->SetDayMarkerCountdown(10);
    bare->Tick(20);
    EXPECT_LE(bare->GetDayMarkerCountdown(), 0);
}

// Each command leaves for its own scene; the room not yet reached only
// explains, and commands the map does not know leave it as it is.
TEST_F(MapSceneTest, EachCommandLeavesForItsOwnSceneAndTheLockedRoomOnlyExplains) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // The room is not open yet, so the requested scene stays the map and a dialog explains why.
    map->HandleCommand(KX::utf8string("metagame"), nullptr);
    EXPECT_EQ(Requested(), "map");
    EXPECT_TRUE(map->HasDialog(KX::utf8string("METAGAME_LOCKED_DESC")));

    map->HandleCommand(KX::utf8string("trophy"), nullptr);
    EXPECT_EQ(Requested(), "trophy");
    // Set to another scene first, so that "map" afterwards can only have been written by the shop
    // command.
    player->SetShopReturnScene(KX::utf8string("game"));
    map->HandleCommand(KX::utf8string("shop"), nullptr);
    EXPECT_EQ(Requested(), "shop");
    EXPECT_EQ(player->GetShopReturnScene(), "map");
    // None of these is a command of the map: "Trophy" fails on its capital letter and "start" is
    // too short. The request made before, the shop, has to remain.
    for (const char* unknown : {"facebook_login_success", "zoom_map_for_credits", "Trophy", "start"}) {
        map->HandleCommand(KX::utf8string(unknown), nullptr);
        EXPECT_EQ(Requested(), "shop") << unknown;
    }
    // A new player comes back to the map as it is; a changed one with its menu.
    player->SetPlayerChanged(false);
    map->HandleCommand(KX::utf8string("new_player"), nullptr);
    EXPECT_EQ(Requested(), "map");
    EXPECT_FALSE(player->GetPlayerChanged());
    // Leaves for another scene in between; otherwise the "map" requested by "new_player" would
    // still stand and the next check would prove nothing.
    map->HandleCommand(KX::utf8string("trophy"), nullptr);
    map->HandleCommand(KX::utf8string("player_changed"), nullptr);
    EXPECT_EQ(Requested(), "map");
    EXPECT_TRUE(player->GetPlayerChanged());

    // The fixture's script gives the daily button a hide function that counts its calls, so the
    // command is seen both to hide the button and to open the card.
    map->HandleCommand(KX::utf8string("daily_btn"), nullptr);
    EXPECT_EQ(Number("dailyHidden"), 1);
    EXPECT_TRUE(map->HasDialog(KX::utf8string("daily_dialog")));

    // Reaching the third day is what opens the metagame room, so the command that just opened an
    // explanation now changes the scene.
    ASSERT_TRUE(player->UnlockLevel(1, 3));
    ASSERT_TRUE(player->ShouldShowMetagameAfterLevel());
    map->HandleCommand(KX::utf8string("metagame"), nullptr);
    EXPECT_EQ(Requested(), "metagame");
    // A shift starts where the player stands.
    player->SetCurrentLevel(1, 3, 1);
    map->HandleCommand(KX::utf8string("start_game"), nullptr);
    EXPECT_EQ(Requested(), "game");
    // Starting the game also picks its bundle from the player's place, here episode 1 and shift 3.
    EXPECT_EQ(world.App().GetSceneManager()->GetBundleName(KX::utf8string("game")), "bundle_room1_3");
}

// The arrows turn one page at a time at their own speed, and each shows
// only while there is a page its way.
TEST_F(MapSceneTest, TheArrowsTurnOnePageAtTheirSpeedAndHideAtTheEnds) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    SwipeSpriteLight* scroll = map->GetScroll();
    auto* left = map->FindChild<KX::Button>(KX::utf8string("scrollLeft"), true);
    ASSERT_NE(left, nullptr);
    auto* right = map->FindChild<KX::Button>(KX::utf8string("scrollRight"), true);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(scroll && left && right);
    EXPECT_EQ(scroll->GetTargetStop(), 0.0f);
    EXPECT_FALSE(left->IsVisible());
    EXPECT_TRUE(right->IsVisible());
    // Takes one tick to measure the speed, 75 units in 16 ms, then lets the page run until it
    // rests. The limit of 500 frames makes a scroller that does not settle fail the test instead
    // of hanging it.
    auto glide = [scroll](float firstStep) {
        const float before = scroll->GetX();
        scroll->Tick(16);
        EXPECT_FLOAT_EQ(scroll->GetX() - before, firstStep);
        for (int frame = 0; frame < 500 && !scroll->IsStopped(); ++frame) scroll->Tick(16);
        EXPECT_TRUE(scroll->IsStopped());
    };
    const float s = scroll->GetScaleX();
    right->Click();
    // The target and both arrows change with the click itself, before the page has moved, so a
    // second click past the end has no arrow to go to.
    EXPECT_EQ(scroll->GetTargetStop(), 1.0f);
    EXPECT_TRUE(left->IsVisible());
    EXPECT_FALSE(right->IsVisible());
    glide(-75.0f);
    // At rest the stop lies under the needle: its position on the page, 3072 for the second stop,
    // is scaled and taken from the needle's position. Moving to a later page therefore makes x
    // smaller, which is why the first step was negative.
    EXPECT_FLOAT_EQ(scroll->GetX(), scroll->GetNeedlePosition() - 3072.0f * s);
    left->Click();
    EXPECT_EQ(scroll->GetTargetStop(), 0.0f);
    EXPECT_FALSE(left->IsVisible());
    EXPECT_TRUE(right->IsVisible());
    glide(75.0f);
    EXPECT_FLOAT_EQ(scroll->GetX(), scroll->GetNeedlePosition() - 1024.0f * s);
}

// Enter clicks the checked day; no other key does anything.
TEST_F(MapSceneTest, EnterClicksTheCheckedDayAndNoOtherKeyDoesAnything) {
    player->UnlockLevel(1, 2);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    player->SetCurrentLevel(1, 1, 1);
    DaySprite* second = map->GetEpisode(1)->GetDay(2);
    ASSERT_NE(second, nullptr);
    // The check and the player's current day differ on purpose, 2 against 1. Ending on shift 2
    // shows that Enter goes by the checked day.
    second->SetChecked(true);
    // The unhandled keys come first, while no card is open and the player is still on shift 1, so
    // a reaction to any of them would show.
    for (int key : {20, 22, 6, 1, 0, 16}) {
        map->OnKeyDown(KeyOf(key));
        EXPECT_EQ(CountCards(map), 0) << key;
        EXPECT_EQ(player->GetShift(), 1) << key;
    }
    map->OnKeyDown(KeyOf(5));
    EXPECT_EQ(player->GetShift(), 2);
    EXPECT_EQ(CountCards(map), 1);
    EXPECT_EQ(CardSource(*map), second->GetTable());
}

// Another open day, or a day's padlock, replaces the card on show with its
// own, also while the card of an earlier click is still on its way out.
TEST_F(MapSceneTest, AnotherOpenDayOrItsPadlockReplacesTheCardOnShow) {
    player->UnlockLevel(1, 3);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DaySprite* second = map->GetEpisode(1)->GetDay(2);
    ASSERT_NE(second, nullptr);
    DaySprite* third = map->GetEpisode(1)->GetDay(3);
    ASSERT_NE(third, nullptr);
    // Both clicks come without a step between them. The second day's card has had no time to leave
    // when the third day asks for its own, and the one counted must belong to the third.
    second->Click();
    third->Click();
    EXPECT_EQ(CountCards(map), 1);
    EXPECT_EQ(CardSource(*map), third->GetTable());
    EXPECT_EQ(player->GetShift(), 3);
    EXPECT_TRUE(third->IsChecked());
    // The padlock is a button of its own on top of the day. On an open day its click has to act as
    // the day's click, or part of the day would be dead.
    second->GetLockButton()->Click();
    EXPECT_EQ(CountCards(map), 1);
    EXPECT_EQ(CardSource(*map), second->GetTable());
    EXPECT_EQ(player->GetShift(), 2);
}

// The current day glows and its glow blinks; no other day glows.
TEST_F(MapSceneTest, OnlyTheCheckedDayGlowsAndItsGlowBlinks) {
    player->UnlockLevel(1, 2);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    player->SetCurrentLevel(1, 1, 1);
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    // The click moves both the check and the glow from day 1 to day 2. Page 2 is looked at as
    // well, since the glow has to be unique across the whole map.
    page->GetDay(2)->Click();
    for (int tag = 1; tag <= 4; ++tag) EXPECT_EQ(page->GetDay(tag)->GetGlow()->IsVisible(), tag == 2) << tag;
    for (int tag = 1; tag <= 4; ++tag) EXPECT_FALSE(map->GetEpisode(2)->GetDay(tag)->GetGlow()->IsVisible()) << tag;
    KX::Sprite* glow = page->GetDay(2)->GetGlow();
    ASSERT_NE(glow, nullptr);
    std::set<int> alphas;
    // Samples the glow for 40 frames, 640 ms, rounded to tenths. At least five different values
    // mean that it fades gradually; a steady glow would give one and a plain on and off two.
    for (int frame = 0; frame < 40; ++frame) {
        Step(16);
        alphas.insert(static_cast<int>(glow->GetColor().alpha * 10.0f));
    }
    EXPECT_GE(alphas.size(), 5u);
}

// The currency display: counts shown, the display itself kept back, and
// "more diamonds" opening its dialog, noting when there were none.
TEST_F(MapSceneTest, TheDiamondButtonsOpenTheirDialogAndNoteWhenThereWereNone) {
    player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 3);
    player->AddCurrency(KX::utf8string(), 250);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto* hud = map->FindChild(KX::utf8string("hud_counter_group"), true);
    ASSERT_NE(hud, nullptr);
    auto* diamond = hud->FindChild<KX::Button>(KX::utf8string("hud_diamond"), true);
    ASSERT_NE(diamond, nullptr);
    auto* coins = hud->FindChild(KX::utf8string("hud_coins"), true);
    // The counters are filled in even though their group is hidden, so the texts can be checked
    // without showing it.
    EXPECT_FALSE(hud->IsVisible());
    // Kept from clicks while the map is made, then given back by its show.
    EXPECT_TRUE(diamond->IsEnabled());
    ASSERT_NE(diamond->FindChild<KX::Label>(KX::utf8string("label"), true), nullptr);
    EXPECT_EQ(diamond->FindChild<KX::Label>(KX::utf8string("label"), true)->GetText(), "3");
    ASSERT_NE(coins->FindChild<KX::Label>(KX::utf8string("label"), true), nullptr);
    EXPECT_EQ(coins->FindChild<KX::Label>(KX::utf8string("label"), true)->GetText(), "250");

    auto* plus = hud->FindChild<KX::Button>(KX::utf8string("diamond_plus"), true);
    auto* icon = hud->FindChild<KX::Button>(KX::utf8string("icon"), true);
    // Each dialog is shown, not only made.
    const auto shown = [&](const char* name) {
        // Gives the dialog 640 ms to finish its entrance. Being found by name is not enough, as a
        // dialog that was created but not shown would be found too.
        for (int frame = 0; frame < 40; ++frame) Step(16);
        const KX::SmartPtr<KX::Dialog> dialog = map->FindDialog(KX::utf8string(name));
        return dialog && dialog->GetState() == KX::Dialog::kStateShown && dialog->IsVisible();
    };
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(icon, nullptr);
    plus->Click();
    EXPECT_TRUE(shown("no_diamonds"));
    EXPECT_FALSE(player->GetNoDiamondsSeen());
    ASSERT_NE(map->FindDialog(KX::utf8string("no_diamonds")), nullptr);
    // Removed so that the next dialog found must have been opened by the icon.
    map->FindDialog(KX::utf8string("no_diamonds"))->RemoveFromScene();
    // Three owned and three spent leave none. The same dialog opened now sets the note, which it
    // did not do while there were diamonds.
    player->SpendCurrency(KX::utf8string(MazPlayer::kDiamonds), 3);
    icon->Click();
    EXPECT_TRUE(shown("no_diamonds"));
    EXPECT_TRUE(player->GetNoDiamondsSeen());

    auto* abilities = map->FindChild<KX::Button>(KX::utf8string("abilities"), true);
    ASSERT_NE(abilities, nullptr);
    abilities->Click();
    EXPECT_TRUE(shown("abilitiesDialog"));
}

// A purchase in a dialog over the map, or a diamond a box gives, shows on
// the map's counters by the next frame, not only once the map is made again.
TEST_F(MapSceneTest, TheCountersFollowWhatIsSpentAndGivenWhileTheMapIsOpen) {
    // Adds the difference to what the profile already has, so the test starts from exactly 200
    // coins and 1 diamond whatever a new player is given.
    player->AddCurrency(KX::utf8string(), 200 - player->GetMoney());
    player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 1 - player->GetDiamonds());
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto* hud = map->FindChild(KX::utf8string("hud_counter_group"), true);
    ASSERT_NE(hud, nullptr);
    auto* coins =
        hud->FindChild(KX::utf8string("hud_coins"), true)->FindChild<KX::Label>(KX::utf8string("label"), true);
    auto* diamonds =
        hud->FindChild(KX::utf8string("hud_diamond"), true)->FindChild<KX::Label>(KX::utf8string("label"), true);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(diamonds, nullptr);
    EXPECT_EQ(coins->GetText(), "200");
    // Opens a dialog over the map first, because the counters must go on following the player
    // while something covers them.
    map->OnAbilitiesClick();
    player->SpendMoney(100);
    player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 1);
    // One tick is enough for both changes: 200 - 100 coins and 1 + 1 diamonds. The second purchase
    // checks that an empty purse is written as "0" and does not leave the old number.
    map->Tick(16);
    EXPECT_EQ(coins->GetText(), "100");
    EXPECT_EQ(diamonds->GetText(), "2");
    player->SpendMoney(100);
    map->Tick(16);
    EXPECT_EQ(coins->GetText(), "0");
}

TEST_F(MapSceneTest, TheMuteMessagesMuteAndUnmuteTheSound) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    KX::SoundManager* sounds = world.App().GetSoundManager().get();
    map->OnMessage(KX::Message(MapScene::kMuteMessage));
    EXPECT_TRUE(sounds->IsMuted());
    map->OnMessage(KX::Message(MapScene::kUnmuteMessage));
    EXPECT_FALSE(sounds->IsMuted());
}

// A page's shop stall opens that episode's shop.
TEST_F(MapSceneTest, AShopStallOpensTheShopOfItsOwnEpisode) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Set to the first episode so that the 2 found afterwards can only come from the stall on page
    // 2.
    player->SetShopEpisode(1);
    ShopButton* shop = map->GetEpisode(2)->GetShopButton();
    ASSERT_NE(shop, nullptr);
    shop->Click();
    EXPECT_EQ(player->GetShopEpisode(), 2);
    EXPECT_EQ(Requested(), "shop");
}

// Each state opens the dialog named for it and only an available box shows
// its bobbing question mark; a box with no names opens nothing, and two
// boxes of one episode and index share a single stored state.
TEST_F(MapSceneTest, EachBoxStateOpensItsOwnDialogAndBoxesOfOneIndexShareTheirState) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Boxes 1 and 2 are "box2" and its twin, both of index 2. One names a dialog for each state,
    // the other none.
    const auto& boxes = map->GetEpisode(1)->GetSurpriseBoxes();
    ASSERT_EQ(boxes.Count(), 3);
    SurpriseBoxSprite* box = boxes[1].Get();
    SurpriseBoxSprite* twin = boxes[2].Get();
    // Starts with "spent", because a box begins closed and setting that first would change
    // nothing. It ends with "available", which leaves the question mark showing for the checks
    // after the loop.
    struct Case {
        const char* state;
        const char* dialog;
    } const cases[] = {{"spent", "spent_dialog"}, {"closed", "closed_dialog"}, {"available", "box_dialog"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        box->SetState(KX::utf8string(c.state));
        EXPECT_EQ(box->GetQuestionMark()->IsVisible(), std::string(c.state) == "available");
        box->Click();
        ASSERT_NE(box->GetDialog(), nullptr);
        EXPECT_EQ(box->GetDialog()->GetName(), c.dialog);
        EXPECT_TRUE(map->HasDialog(KX::utf8string(c.dialog)));
        // Closes the dialog before the next state, so that the following click has to open a new
        // one.
        box->GetDialog()->RemoveFromScene();
        // The twin does not hear of the change by itself; Refresh reads the state stored for their
        // common episode and index.
        twin->Refresh();
        EXPECT_EQ(twin->GetState(), c.state);
        twin->Click();
        EXPECT_EQ(twin->GetDialog(), nullptr);
    }
    int stored = 0;
    // Two boxes and three changes of state have to end in one stored entry for episode 1, index 2,
    // or the twins could drift apart.
    for (const auto& entry : world.App().GetPlayerManager()->GetSurpriseBoxState()->GetEntries())
        stored += entry.episode == 1 && entry.index == 2 ? 1 : 0;
    EXPECT_EQ(stored, 1);
    // The question mark bobs between 30 and 100 units above the box.
    const float top = box->GetQuestionMark()->GetY();
    // Negative y is above the box, so the mark moves between -100 and -30. The time passed is
    // arbitrary; what counts is that it moved and stayed within the range.
    Step(600);
    const float later = box->GetQuestionMark()->GetY();
    EXPECT_NE(later, top);
    EXPECT_GE(later, -100.0f);
    EXPECT_LE(later, -30.0f);
}

// A day's children: the stars, its padlock and its number show from the
// start, the rest waits for progress; a hovered day draws no feedback.
TEST_F(MapSceneTest, ADayStartsWithStarsPadlockAndNumberAndNeverDrawsItsFeedback) {
    // Three descriptions without a page: one plain day with its own colour, one with nothing set,
    // and one that the episodes' script makes a challenge. The shared colour is set in the same
    // script, before any of them is created.
    world.Run(
        "setups.day_button.levelLabelColor = 0x112233\n"
        "dayA = { class = 'DaySprite', indexId = 4, episodeId = 1, levelLabelColor = 0x445566 }\n"
        "dayB = { class = 'DaySprite' }\n"
        "dayC = { class = 'DaySprite', indexId = 2, episodeId = 2, levelLabelColor = 0x445566 }");
    KX::ObjectFactory* factory = world.App().GetObjectFactory().get();
    // Creates a day straight from its description, without a map or page, so what is seen is how a
    // day starts before progress touches it.
    auto make = [&](const char* name) {
        return KX::SmartPtrCast<DaySprite>(factory->CreateObjectFromDescription(world.State()->GetGlobals().Get(name)));
    };
    KX::SmartPtr<DaySprite> plain = make("dayA");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetTag(), 4);
    ASSERT_FALSE(plain->IsChallengeDay());
    for (const KX::SmartPtr<KX::Sprite>& star : plain->GetStars()) EXPECT_TRUE(star->IsVisible());
    EXPECT_TRUE(plain->GetLockButton()->IsVisible());
    EXPECT_TRUE(plain->GetLevelLabel()->IsVisible());
    for (KX::Sprite* waiting : {plain->GetAvailableOverlay(), plain->GetGlow(),
                                static_cast<KX::Sprite*>(plain->GetMarker()), plain->GetDiamondBadge()})
        EXPECT_FALSE(waiting->IsVisible());
    // The day's own colour wins over the shared one.
    EXPECT_EQ(plain->GetLevelLabel()->GetLayerColor(1).packed, 0xFF445566u);
    // Highlighted and checked together is the state in which a button would be expected to show
    // feedback; a day keeps it at zero.
    plain->SetStateFlag(KX::Button::kHighlight, true);
    plain->SetChecked(true);
    plain->UpdateFrameToInputState();
    EXPECT_EQ(plain->GetCurrentFeedbackAlpha(), 0.0f);

    KX::SmartPtr<DaySprite> bare = make("dayB");
    ASSERT_TRUE(bare);
    // A description without numbers gives day 1 of episode 1, and without a colour of its own the
    // label takes the shared one.
    EXPECT_EQ(bare->GetIndexId(), 1);
    EXPECT_EQ(bare->GetEpisodeId(), 1);
    EXPECT_EQ(bare->GetTag(), 1);
    EXPECT_EQ(bare->GetLevelLabel()->GetLayerColor(1).packed, 0xFF112233u);
    // A challenge day keeps its own colour on its own layer.
    KX::SmartPtr<DaySprite> challenge = make("dayC");
    ASSERT_TRUE(challenge && challenge->IsChallengeDay());
    EXPECT_EQ(challenge->GetLevelLabel()->GetLayerColor(0).packed, 0xFF1D4D8Au);
    // The first challenge of its episode shows 1 + 5 = 6, by the same rule that gives the second
    // one 7.
    EXPECT_EQ(challenge->GetLevelLabel()->GetText(), "6");
}

// A page is as wide as its backgrounds side by side; its buttons come after
// everything else on it; of three clouds the first and the last drift
// along the page and the middle one stays.
TEST_F(MapSceneTest, APageSpansItsBackgroundsPutsItsButtonsLastAndDriftsItsOuterClouds) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EpisodeSprite* page = map->GetEpisode(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetWidth(), 3048.0f);
    EXPECT_EQ(page->GetHeight(), 1500.0f);
    bool buttonSeen = false;
    // Walks the children in drawing order and remembers whether a button has been met; anything
    // else after that is a failure. Children marked obsolete can still be in the list after the
    // page replaced them, so they are passed over.
    for (KX::GameNode::ChildIterator child(page); child; ++child) {
        if ((*child)->IsObsolete()) continue;
        const bool button = dynamic_cast<KX::Button*>(*child) != nullptr;
        EXPECT_FALSE(buttonSeen && !button) << (*child)->GetName().c_str();
        buttonSeen = buttonSeen || button;
    }
    auto* first = page->FindChild<KX::Sprite>(KX::utf8string("cloud_a"), false);
    auto* middle = page->FindChild<KX::Sprite>(KX::utf8string("cloud_b"), false);
    ASSERT_NE(middle, nullptr);
    auto* last = page->FindChild<KX::Sprite>(KX::utf8string("cloud_c"), false);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(first && middle && last);
    EXPECT_EQ(page->GetFirstCloud(), first);
    EXPECT_EQ(page->GetSecondCloud(), last);
    // The file puts the clouds at y 5. The page gives the two drifting ones a height of its own
    // within a range, so the test checks limits and not a value.
    EXPECT_GE(first->GetY(), 60.0f);
    EXPECT_LE(first->GetY(), 220.0f);
    EXPECT_GE(last->GetY(), 80.0f);
    EXPECT_LE(last->GetY(), 220.0f);
    const float lastX = last->GetX();
    Step(3000);
    // From the left cloud's left edge to the right one's right edge over a minute.
    EXPECT_NEAR(first->GetX(), 100.0f + (1800.0f - 300.0f - 100.0f) * 3000.0f / 60000.0f, 20.0f);
    EXPECT_GT(first->GetColor().alpha, 0.0f);
    EXPECT_NE(last->GetX(), lastX);
    EXPECT_EQ(middle->GetX(), 900.0f);
    EXPECT_EQ(middle->GetY(), 5.0f);
}

// "play" on the menu's overlay gives the map back its buttons and input.
TEST_F(MapSceneTest, PlayOnTheMenusOverlayHandsTheMapBackItsButtons) {
    MapScene* map = nullptr;
    MapOverlay* overlay = OpenMenusOverlay(map);
    ASSERT_NE(overlay, nullptr);
    // Lets the overlay's entrance and the fading of the map's buttons finish, so that the trophy
    // button is known to be gone before "play" brings it back.
    Step(700);
    auto* trophy = map->FindChild<KX::Sprite>(KX::utf8string("trophy"), true);
    ASSERT_NE(trophy, nullptr);
    EXPECT_FLOAT_EQ(trophy->GetColor().alpha, 0.0f);
    // The command goes to the overlay, not to the map. The overlay hands control back at once, and
    // the buttons need another 700 ms to become opaque again.
    overlay->HandleCommand(KX::utf8string("play"), nullptr);
    EXPECT_EQ(map->GetMapOverlay(), nullptr);
    Step(700);
    EXPECT_FLOAT_EQ(trophy->GetColor().alpha, 1.0f);
    EXPECT_TRUE(map->IsSelfInputActive());
}

}  // namespace

// A won day that names a cross promotion opens its card once, for the first
// entry still waiting, and the profile saved with it marked shown; a card
// already open is not opened twice, and an entry once shown waits no more.
TEST_F(MapSceneTest, AWonCrossPromotionDayOpensItsCardOnceAndTheProfileKeepsItShown) {
    world.Run("dialogs.crossPromotion = { class = 'CrossPromotionDialog', name = 'crossPromotion' }");
    // Runs the episodes again with three promotions added, for days 1, 2 and 4 of the first
    // episode. They are entries 0, 1 and 2 of the profile.
    UseEpisodes((std::string(kMapEpisodes) + "episodeLevels[1].crossPromotion = { 1, 2, 4 }").c_str());
    // A profile made after the episodes, so that it holds their entries.
    auto fresh = std::make_shared<MazPlayer>(KX::utf8string("Crossing"));
    KX::PlayerManager* players = world.App().GetPlayerManager().get();
    players->AddPlayer(fresh, false);
    players->SetCurrentPlayer(fresh);
    fresh->SetPlayerChanged(false);
    ASSERT_EQ(fresh->GetCrossPromotion().size(), 3u);
    // Takes entry 0 out of the waiting ones, so the first one left is entry 1. Its day, the
    // second, counts as won because the third is unlocked.
    fresh->SetStatValue(0, 1);
    fresh->UnlockLevel(1, 3);

    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // -1 means that no entry waits. Opening the map already opened the card, and the card marked
    // entry 1 with 0, its value once shown.
    EXPECT_EQ(map->GetPendingCrossPromotion(), -1) << "the card marked its entry shown";
    auto* card = dynamic_cast<CrossPromotionDialog*>(map->FindDialog(KX::utf8string("crossPromotion")).Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetGameIndex(), 1);
    EXPECT_EQ(fresh->GetCrossPromotion()[1], 0);
    players->LoadPlayers();
    EXPECT_EQ(fresh->GetCrossPromotion()[1], 0);

    // A card already open is not opened twice.
    fresh->SetStatValue(1, -1);
    // Entry 1 has been put back to waiting, so there is something to open; the card still on the
    // map is what prevents a second one.
    map->OpenPendingCrossPromotion();
    int cards = 0;
    for (const KX::SmartPtr<KX::Dialog>& dialog : map->GetDialogs())
        cards += dialog->GetName() == "crossPromotion" ? 1 : 0;
    EXPECT_EQ(cards, 1);
    // Entry 2 waits until its day, the fourth, is won.
    map->RemoveDialog(KX::SmartPtr<KX::Dialog>(card));
    fresh->SetStatValue(1, 0);
    // Entry 1 is shown again and entry 2 belongs to day 4, which is not won while day 3 is the
    // furthest open. Unlocking day 5 means that day 4 was won, and entry 2 comes up.
    EXPECT_EQ(map->GetPendingCrossPromotion(), -1);
    fresh->UnlockLevel(1, 5);
    EXPECT_EQ(map->GetPendingCrossPromotion(), 2);
}
