// The upgrade shop with the demo's own room, animations, scene and item
// dialog: items found after "background" with their tags and prices, tags
// faded when unaffordable, the purchase's animation in frames of 10 ms, the
// way back, the introduction and the shop animations' schedule.

#include "source/scenes/ShopScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/Image.h"
#include "engine/math/Random.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// The step of the tests' own clock. An event is seen only after the step it happens in, so a
// measured time is a multiple of 10 ms, and the time ranges in the tests leave room for a step or
// two.
constexpr int kShopFrameMs = 10;

// Every picture the shop asks for: tags 260 x 110, anything else 240 square.
class ShopPictures {
public:
    // Copies the widget services in place, replaces getImage alone and installs the copy, so the
    // other services go on working as before. The new getImage holds a pointer to this object and
    // may be called only while the object lives.
    ShopPictures() : m_Saved(KX::GetWidgetServices()) {
        KX::WidgetServices services = m_Saved;
        services.getImage = [this](const KX::utf8string& name) {
            // A reference into the map: the picture made below is stored under its full name at
            // the first request, and later requests for that name get the same object.
            std::shared_ptr<KX::Image>& image = m_Images[name.Bytes()];
            if (!image) {
                // rfind with position 0 looks at the start of the name alone, so this asks whether
                // the name begins with "shop_tag". Such a picture is 260 by 110, any other 240 by
                // 240.
                const bool tag = name.Bytes().rfind("shop_tag", 0) == 0;
                image =
                    std::make_shared<KX::Image>(std::make_shared<KX::test::RecordingImageData>(
                                                    &m_Renderer, name.c_str(), tag ? 260u : 240u, tag ? 110u : 240u),
                                                1, 1);
            }
            return image;
        };
        KX::SetWidgetServices(services);
    }
    // Puts the saved services back before the members go, since the installed getImage uses
    // m_Images and m_Renderer.
    ~ShopPictures() { KX::SetWidgetServices(m_Saved); }

private:
    KX::WidgetServices m_Saved;
    // Declared before m_Images, so it is destroyed after the map has let go of its pictures, whose
    // data point to this renderer.
    KX::test::RecordingRenderer m_Renderer;
    std::map<std::string, std::shared_ptr<KX::Image>> m_Images;
};

// The fixture lays the demo's scripts out in the test's own folder and offers seven priced
// upgrades in a room of eight items. A test sets balance, upgrades and hints first, then calls
// Enter, because the shop builds its tags from the player's state. After that Click, Frames and
// the lookup helpers act on the scene that Enter returned.
class ShopSceneTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so this one has to
        // stop by itself before it uses a world that is not ready.
        if (HasFatalFailure()) return;
        player = UseEpisodes(GameTest::kEpisodesScript);
        ASSERT_NE(player, nullptr);
        // Without a renderer the room's pictures do not load: the room's
        // nodes are given their pictures' sizes, and its objects a hit test
        // over them, so that clicks find them.
        GameTest::WriteWholeFile("script/rooms/shop.lua",
                                 Checkout("script/rooms/shop.lua") +
                                     "\nfor _, entry in ipairs(levelDesc.objects) do\n"
                                     "  local node = entry.object or entry\n"
                                     "  node.width, node.height = 240, 240\n"
                                     "  node.isInside = function(self, x, y)\n"
                                     "    local p = self:toLocal(x, y)\n"
                                     "    return p.x >= 0 and p.x < 240 and p.y >= 0 and p.y < 240\n"
                                     "  end\n"
                                     "end\n");
        GameTest::WriteWholeFile("script/animations/shop_animations.lua",
                                 Checkout("script/animations/shop_animations.lua"));
        RunCheckoutFile("content/script/StoryAnimations.lua");
        RunCheckoutFile("content/script/ShopRoom.lua");
        // Two plain scenes for the way back. No scene "elsewhere" is made here, which the test of
        // the way back uses as a return scene that leads nowhere.
        world.Run("scenes.map = { class = 'Scene', name = 'map' }; scenes.game = { class = 'Scene', name = 'game' }");
        // Seven of the first room's eight upgrades are offered.
        world.Run(
            "shopDesc = { room1 = {} }\n"
            "for n = 1, 7 do shopDesc.room1[n] = { upgradeGroup = 'room1_shop' .. n, price = 100 * n } end");
        // Episode 1 goes with the prices under shopDesc.room1 and the level file
        // "script/levels/room1". The level file set below belongs to a shift, so a test can tell
        // whether leaving the shop brings it back.
        player->SetShopEpisode(1);
        player->SetShopReturnScene(KX::utf8string("map"));
        player->SetLevelFile(KX::utf8string("script/levels/e1s2.lua"));
        for (const char* hint : {ShopScene::kFirstHint, ShopScene::kSecondHint})
            player->SetNeverShowHint(KX::utf8string(hint));
        // Enough for any single item, the dearest costing 700. Tests that need another balance set
        // it again before Enter.
        SetMoney(1000);
    }

    static std::string Checkout(const char* relative) {
        // getenv gives null when the variable is not set, and a std::string must not be built from
        // null; the current folder is used then.
        const char* root = std::getenv("KX_SOURCE_DIR");
        return GameTest::ReadWholeFile(std::string(root ? root : ".") + "/content/" + relative);
    }
    // Adds the difference to the present balance, so it works from any amount: going from 1000 to
    // 599 adds -401.
    void SetMoney(int money) { player->AddCurrency(KX::utf8string(), money - player->GetMoney()); }
    // The scene change takes effect during the scene manager's updates, so up to five frames of 16
    // ms are run until a ShopScene is active. The result is null if none appears, which callers
    // must check. A ShopScene that is already active ends the wait at once, so a test that enters
    // repeatedly has to leave the shop in between.
    ShopScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("shop"), 0, 0);
        for (int frame = 0; frame < 5 && !dynamic_cast<ShopScene*>(Active()); ++frame) scenes->Update(16);
        return dynamic_cast<ShopScene*>(Active());
    }
    // Runs five frames before it answers, so that a scene change asked for just before can finish.
    // Calling it therefore moves the game on; it is no plain getter.
    std::string ActiveName() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        for (int frame = 0; frame < 5; ++frame) scenes->Update(16);
        return Active() ? Active()->GetName().Bytes() : "<none>";
    }
    // Advances the animation tree in steps of 10 ms and calls `watch` after each, when `now`
    // already includes the step. Neither the scene manager nor the level's tasks are ticked here;
    // a test that needs the level's tasks ticks them in `watch`. A span that is no multiple of 10
    // is rounded up: 25 ms take three steps.
    template <class Watch>
    void Frames(int ms, Watch&& watch) {
        for (int done = 0; done < ms; done += kShopFrameMs) {
            world.App().GetAnimTree()->Advance(kShopFrameMs);
            now += kShopFrameMs;
            watch();
        }
    }
    static KX::Sprite* Tag(ShopScene& shop, const std::string& item) {
        return shop.GetLevel()->FindChild<KX::Sprite>(KX::utf8string((item + "_tag").c_str()), true);
    }
    static KX::Sprite* Item(ShopScene& shop, const std::string& item) {
        return shop.GetLevel()->FindChild<KX::Sprite>(KX::utf8string(item.c_str()), true);
    }
    static KX::Label* PriceOf(KX::Sprite& tag) {
        KX::GameNode* price = tag.FindChild(KX::utf8string("price"), false);
        // A label already marked obsolete counts as gone even if the tag still lists it as a
        // child, so null means that the price was never there or has been given up.
        return price && !price->IsObsolete() ? dynamic_cast<KX::Label*>(price) : nullptr;
    }
    // Looks at the visible flag only: a checkmark at scale 0, as right after a purchase, counts as
    // shown.
    static bool CheckShown(KX::Sprite& tag) {
        KX::GameNode* mark = tag.FindChild(KX::utf8string("checkmark"), false);
        return mark && mark->IsVisible();
    }
    // Clicks the middle of the node and expects false, the answer for a click that was consumed.
    // That also holds for items and tags the introduction blocks: they swallow the click and open
    // nothing, so what opened has to be checked separately.
    void Click(ShopScene& shop, KX::Sprite& node) {
        const KX::Pointf at = node.GetGlobalCenter();
        EXPECT_FALSE(shop.OnMouseLeftDown(At(at))) << "the click goes on to the listeners below";
    }
    // Null when no scene is active or the dialog is not found. Tests look it up anew after frames
    // have run instead of keeping the pointer.
    KX::Dialog* ItemDialog() {
        return Active() ? Active()->FindDialog(KX::utf8string(ShopScene::kItemDialog)).Get() : nullptr;
    }
    // Reads the counter on the screen, which can differ from the player's real balance while a
    // purchase is being animated. Both nodes must exist in the scene, as neither lookup is
    // checked.
    std::string CoinsShown(ShopScene& shop) {
        auto* label = shop.FindChild<KX::GameNode>(KX::utf8string("hud_coins"), true)
                          ->FindChild<KX::Label>(KX::utf8string("label"), true);
        return label->GetText().Bytes();
    }

    // As a member it is built after the DialogWorld base and before SetUp runs, so its pictures
    // are in place when the first shop is entered, and the old services return before the base is
    // destroyed.
    ShopPictures pictures;
    MazPlayer* player = nullptr;
    // Milliseconds advanced by Frames so far. It adds up over several calls until a test sets it
    // back to 0.
    int now = 0;
};

TEST_F(ShopSceneTest, TheItemsAfterTheBackgroundAreSoldAtTheirRoomsPricesOnTagsThatFadeWhenUnaffordable) {
    // Bought before the shop is entered, so item 1_2 has to open with its checkmark and without a
    // price.
    player->AddUpgrade(KX::utf8string("room1_shop2"));
    // One coin short of item 1_6, which costs 600, while 1_5 at 500 is still within reach.
    SetMoney(599);
    ShopScene* shop = Enter();
    ASSERT_NE(shop, nullptr);
    // Eight, although only seven upgrades are offered: item 1_8 has no price but is still listed
    // and has a tag.
    ASSERT_EQ(shop->GetItems().Count(), 8);
    ASSERT_EQ(shop->GetTags().Count(), 8);
    // The level orders its nodes by depth; each tag stands beside its item.
    std::set<std::string> names;
    // Names are gathered in a set because the order of the items follows depth, not their numbers.
    // Only the pairing matters here: tag i has to belong to item i.
    for (int i = 0; i < 8; ++i) {
        const std::string name = shop->GetItems()[i]->GetName().Bytes();
        names.insert(name);
        EXPECT_EQ(shop->GetTags()[i].Get(), Tag(*shop, name)) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"1_1", "1_2", "1_3", "1_4", "1_5", "1_6", "1_7", "1_8"}));
    EXPECT_EQ(player->GetLevelFile().Bytes(), "script/levels/room1") << "the room level while the shop shows";

    struct Case {
        const char* item;
        const char* price;  // the label's text; null for none
        float alpha;
        bool checked;
    };
    // The five cases are an affordable item, an owned one, the dearest within 599, the first
    // beyond it, and the one not offered. Only the unaffordable tag fades; an item without a price
    // keeps full alpha whether it is owned or not.
    for (const Case& c :
         {Case{"1_1", "100", 1.0f, false}, Case{"1_2", nullptr, 1.0f, true}, Case{"1_5", "500", 1.0f, false},
          Case{"1_6", "600", 0.7f, false}, Case{"1_8", nullptr, 1.0f, false}}) {
        SCOPED_TRACE(c.item);
        KX::Sprite* tag = Tag(*shop, c.item);
        ASSERT_NE(tag, nullptr);
        KX::Label* price = PriceOf(*tag);
        EXPECT_EQ(price ? price->GetText().Bytes() : "<none>", c.price ? c.price : "<none>");
        EXPECT_FLOAT_EQ(tag->GetColor().alpha, c.alpha);
        EXPECT_EQ(CheckShown(*tag), c.checked);
        EXPECT_NE(tag->FindChild(KX::utf8string("tag_coin"), false), nullptr);
        const KX::LuaVar item = Item(*shop, c.item)->GetTable();
        // Adding 2 skips the "1_" of the name: "1_5" leaves "5" and gives "room1_shop5". The line
        // after it checks that the shop's table leads from that group back to the same item table.
        EXPECT_EQ(item.Get("upgradeGroup").AsString().Bytes(), "room1_shop" + std::string(c.item + 2));
        EXPECT_EQ(shop->GetTable().Get(item.Get("upgradeGroup").AsString()), item);
        // The owned item 1_2 has no number here either, although shopDesc sets 200 for its group.
        EXPECT_EQ(item.Get("price").IsNumber(), c.price != nullptr);
        auto* highlight = Item(*shop, c.item)->FindChild<KX::Sprite>(KX::utf8string("highlight_") + c.item, false);
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->GetColor().alpha, 0.0f);
        EXPECT_EQ(highlight->GetBlendMode(), 1);
    }
    EXPECT_EQ(CoinsShown(*shop), "599");
    ASSERT_NE(shop->FindChild(KX::utf8string("diamond_plus"), true), nullptr);
    EXPECT_FALSE(shop->FindChild(KX::utf8string("diamond_plus"), true)->IsVisible());
}

TEST_F(ShopSceneTest, BuyingSpendsAtOnceThenTheCounterRunsDownAndTheCheckmarkReplacesThePrice) {
    SetMoney(1000);
    ShopScene* shop = Enter();
    ASSERT_NE(shop, nullptr);
    KX::Sprite* tag = Tag(*shop, "1_4");
    Click(*shop, *Item(*shop, "1_4"));
    KX::Dialog* dialog = ItemDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTable().Get("upgradeGroup").AsString().Bytes(), "room1_shop4");
    EXPECT_EQ(dialog->GetTable().Get("price").ToNumber(), 400.0);
    KX::Label* price = PriceOf(*tag);
    ASSERT_NE(price, nullptr);

    ASSERT_NE(dialog->FindChild<KX::Button>(KX::utf8string("buy"), true), nullptr);
    // Calls the button's handler directly, so neither the button's place nor its hit test plays a
    // part. The purchase is booked within this call, before any frame runs.
    dialog->FindChild<KX::Button>(KX::utf8string("buy"), true)->GetClickHandler().CallMethod0();
    EXPECT_EQ(player->GetMoney(), 600);
    EXPECT_TRUE(player->HasUpgrade(KX::utf8string("room1_shop4")));
    EXPECT_EQ(CoinsShown(*shop), "1000") << "the counter starts from the balance shown before";
    // Another tag is measured against the new balance at once; the bought
    // one keeps its price until its animation takes it.
    EXPECT_FLOAT_EQ(Tag(*shop, "1_7")->GetColor().alpha, 0.7f);
    // The price of 600 equals the new balance, and an exact match is still affordable; 1_7 at 700
    // is not.
    EXPECT_FLOAT_EQ(Tag(*shop, "1_6")->GetColor().alpha, 1.0f);
    // The mark is already visible but has scale 0, so nothing of it can be seen until the
    // animation lets it grow to 1.
    EXPECT_TRUE(CheckShown(*tag));
    ASSERT_NE(tag->FindChild<KX::Sprite>(KX::utf8string("checkmark"), false), nullptr);
    EXPECT_EQ(tag->FindChild<KX::Sprite>(KX::utf8string("checkmark"), false)->GetScaleX(), 0.0f);

    // -1 means not seen yet, so each of the three times is taken once, at the first step that
    // shows the change. No frame has run before, so `now` is 0 at the purchase and the times count
    // from it.
    int counterStarts = -1;
    int counterDone = -1;
    int priceGone = -1;
    std::vector<int> shown;
    Frames(2500, [&] {
        const int coins = KX::StringToInt(KX::utf8string(CoinsShown(*shop).c_str()));
        if (counterStarts < 0 && coins != 1000) counterStarts = now;
        if (counterDone < 0 && coins == 600) counterDone = now;
        if (priceGone < 0 && !PriceOf(*tag)) priceGone = now;
    });
    // In steps of 10 ms this leaves 310 or 320: the counter rests for about 300 ms, then takes
    // until about 700 ms to run from 1000 down to 600. The price goes much later, near 2300 ms.
    EXPECT_GT(counterStarts, 300);
    EXPECT_LE(counterStarts, 320);
    EXPECT_GE(counterDone, 690);
    EXPECT_LE(counterDone, 710);
    EXPECT_GE(priceGone, 2290);
    EXPECT_LE(priceGone, 2310);
    ASSERT_NE(tag->FindChild<KX::Sprite>(KX::utf8string("checkmark"), false), nullptr);
    EXPECT_FLOAT_EQ(tag->FindChild<KX::Sprite>(KX::utf8string("checkmark"), false)->GetScaleX(), 1.0f);
    // The dialog may already be removed, in which case the 4 makes the check pass, or it may still
    // be there in state 4.
    EXPECT_EQ(ItemDialog() ? ItemDialog()->GetState() : 4, 4) << "the shop closed the item dialog";
}

TEST_F(ShopSceneTest, BackRestoresTheLevelFileAndReturnsWhereTheShopWasOpenedFrom) {
    struct Case {
        const char* returnScene;
        const char* expected;
        int mapSpot;
    };
    // Only the return to "map" clears the last map spot; "game" leaves the 5. With no scene to go
    // to, the shop stays active although the level file is restored. That case has to come last,
    // since Enter would accept the shop still showing.
    for (const Case& c : {Case{"map", "map", 0}, Case{"game", "game", 5}, Case{"elsewhere", "shop", 5}}) {
        SCOPED_TRACE(c.returnScene);
        player->SetLastMapSpot(5);
        player->SetShopReturnScene(KX::utf8string(c.returnScene));
        ShopScene* shop = Enter();
        ASSERT_NE(shop, nullptr);
        shop->HandleCommand(KX::utf8string("back"), nullptr);
        EXPECT_EQ(player->GetLevelFile().Bytes(), "script/levels/e1s2.lua");
        EXPECT_EQ(player->GetLastMapSpot(), c.mapSpot);
        EXPECT_EQ(ActiveName(), c.expected);
        // Gives the next case the same start even if the check of the level file above has failed,
        // because EXPECT does not end the test.
        player->SetLevelFile(KX::utf8string("script/levels/e1s2.lua"));
    }
}

// The shop's room is a room, not a shift: however long the player browses,
// no shift clock runs out in it and no result card opens over it.
TEST_F(ShopSceneTest, TheRoomRunsNoShiftHoweverLongThePlayerStays) {
    ShopScene* shop = Enter();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->GetLevel(), nullptr);
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    // 600 updates of 100 ms make one minute of play.
    for (int frame = 0; frame < 600; ++frame) scenes->Update(100);
    EXPECT_EQ(Active(), shop);
    EXPECT_FALSE(shop->GetLevel()->IsShiftActive());
    EXPECT_EQ(shop->FindDialog(KX::utf8string("levelDone")), nullptr);
}

// The welcome keeps the items from a click only while it shows; after it,
// the hint that points at the introduction's item keeps the others (and
// that item's tag) until the item's dialog opens. Without that hint (the
// item too dear) every item answers its first click.
TEST_F(ShopSceneTest, TheIntroductionLetsOnlyItsItemBeClickedWhileItsHintPointsAtIt) {
    // The introduction's item is 1_6 at 600: with 600 coins it can just be bought and the second
    // hint follows, with 599 the introduction ends when the first hint closes.
    for (const bool affordable : {true, false}) {
        SCOPED_TRACE(affordable ? "affordable" : "too dear");
        for (const char* hint : {ShopScene::kFirstHint, ShopScene::kSecondHint})
            player->RemoveNeverShowHint(KX::utf8string(hint));
        SetMoney(affordable ? 600 : 599);
        ShopScene* shop = Enter();
        ASSERT_NE(shop, nullptr);
        auto* back = shop->FindChild<KX::Button>(KX::utf8string("back"), true);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(shop->IsIntroductionMode());
        EXPECT_TRUE(back->IsEnabled());
        ASSERT_TRUE(shop->HasDialog(KX::utf8string("DIALOG_HINT")));
        // The hint takes no close in its first half second.
        for (int frame = 0; frame < 40; ++frame) KX::TaskTickUpdate::TickTree(shop, 16);
        // Held by a smart pointer, so the object outlives its closing. Both hints have the same
        // name, and the loop below can tell the second only by comparing it with this one.
        KX::SmartPtr<KX::Dialog> first = shop->FindDialog(KX::utf8string("DIALOG_HINT"));
        // The 40 ticks of 16 ms make 640 ms, which is past the half second in which closing is
        // refused.
        first->Close();
        bool secondHint = false;
        for (const KX::SmartPtr<KX::Dialog>& dialog : shop->GetDialogs())
            secondHint |= dialog != first && dialog->GetName() == "DIALOG_HINT";
        EXPECT_EQ(secondHint, affordable);
        EXPECT_EQ(shop->IsIntroductionMode(), affordable);
        EXPECT_EQ(back->IsEnabled(), !affordable) << "the second hint keeps the player from leaving";

        // With the second hint up this click must open nothing; without it, the click opens the
        // dialog of 1_1, which is the one checked below.
        Click(*shop, *Item(*shop, "1_1"));
        if (affordable) {
            Click(*shop, *Tag(*shop, "1_6"));
            EXPECT_EQ(ItemDialog(), nullptr) << "another item and the introduction item's own tag";
            Click(*shop, *Item(*shop, "1_6"));
        }
        ASSERT_NE(ItemDialog(), nullptr);
        EXPECT_EQ(ItemDialog()->GetTable().Get("upgradeGroup").AsString().Bytes(),
                  affordable ? "room1_shop6" : "room1_shop1");
        EXPECT_FALSE(shop->IsIntroductionMode());
        EXPECT_TRUE(back->IsEnabled());
        shop->HandleCommand(KX::utf8string("back"), nullptr);
        // The shop has to be left before the next round, so that Enter opens a new one with the
        // other balance.
        ASSERT_EQ(ActiveName(), "map");
    }
}

TEST_F(ShopSceneTest, TheRoomsAnimationsPlayOneAfterAnotherTenToFifteenSecondsApart) {
    // Each animation ends in the tick after it starts.
    GameTest::WriteWholeFile("script/animations/shop_animations.lua",
                             "animationsDesc = { { id = 'a_1' }, { id = 'b_2_1' }, { id = 'c_2' }, { id = 'd_1_1' }, "
                             "{ id = 7 } }\n"
                             "played = {}\n"
                             "for _, id in ipairs({ 'a_1', 'b_2_1', 'd_1_1' }) do\n"
                             "  levelDesc.storyAnimations = levelDesc.storyAnimations or {}\n"
                             "  levelDesc.storyAnimations[id] = function(taskSystem)\n"
                             "    table.insert(played, id)\n"
                             "    local animation = taskSystem:newAnimation({ name = id }, {})\n"
                             "    animation:add({ class = 'LuaTask', isScripted = true,\n"
                             "                    update = function() return true end,\n"
                             "                    finish = function() level:endStoryTaskStart(id, false) end })\n"
                             "    return animation\n"
                             "  end\n"
                             "end\n");
    // The start times of each run in milliseconds, kept so that the two runs can be compared at
    // the end.
    std::vector<std::vector<int>> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeded before Enter, so that whatever is drawn from the opening on repeats in the second
        // run.
        KX::Random::Get().SetSeed(1234);
        ShopScene* shop = Enter();
        ASSERT_NE(shop, nullptr);
        const std::vector<KX::utf8string> expected = {KX::utf8string("a_1"), KX::utf8string("b_2_1"),
                                                      KX::utf8string("d_1_1"), KX::utf8string("d_1_1")};
        // For episode 1, a_1, b_2_1 and d_1_1 count because a part after the first is 1. c_2 names
        // another episode only, and the id 7 is no string; both are left out.
        EXPECT_EQ(shop->GetShopAnimations(), expected) << "an id naming the episode twice is listed twice";
        // Also holds in the second run, because entering the shop reads the animation script again
        // and that empties `played`.
        ASSERT_EQ(Number("#played"), 1) << "one plays as the shop opens";
        std::vector<int> starts{0};
        int count = 1;
        // The opening animation is entered as a start at 0, so the clock must begin at 0 too. The
        // second run would otherwise go on from 60000.
        now = 0;
        Frames(60000, [&] {
            // Frames moves only the animation tree. The level's tasks need the same 10 ms here, so
            // that both keep the same time.
            KX::TaskTickUpdate::TickTree(shop->GetLevel(), kShopFrameMs);
            const int played = Number("#played");
            if (played > count) starts.push_back(now);
            count = played;
        });
        runs.push_back(starts);
        shop->HandleCommand(KX::utf8string("back"), nullptr);
        ASSERT_EQ(ActiveName(), "map");
    }
    // Sure to be reached in 60 s: even three pauses of the longest allowed 15020 ms end at 45060.
    // The comparison of pauses below needs index 3.
    ASSERT_GE(runs[0].size(), 4u);
    for (size_t i = 1; i < runs[0].size(); ++i) {
        EXPECT_GE(runs[0][i] - runs[0][i - 1], 10000);
        // The two extra steps allow for times rounded up to 10 ms and for an animation that ends
        // one tick after its start.
        EXPECT_LE(runs[0][i] - runs[0][i - 1], 15000 + 2 * kShopFrameMs);
    }
    EXPECT_NE(runs[0][3] - runs[0][2], runs[0][2] - runs[0][1]) << "the pauses are drawn";
    EXPECT_EQ(runs[0], runs[1]) << "the same seed, the same pauses";
}

TEST_F(ShopSceneTest, TheDemoRoomsAnimationLightsItsStationsAndEndsDark) {
    ShopScene* shop = Enter();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->GetShopAnimations().empty());
    float brightest = 0.0f;
    // Six seconds are enough for the opening animation to finish, yet shorter than the ten seconds
    // at least between two starts, so no second animation can be lighting an item when darkness is
    // checked.
    Frames(6000, [&] {
        KX::TaskTickUpdate::TickTree(shop->GetLevel(), kShopFrameMs);
        for (const KX::SmartPtr<KX::Sprite>& item : shop->GetItems()) {
            // Each item has its own glow, named after it. A missing one is recorded as a failure,
            // and the other items are still read.
            auto* glow = item->FindChild<KX::Sprite>(KX::utf8string("highlight_") + item->GetName(), false);
            if (glow)
                brightest = std::max(brightest, glow->GetColor().alpha);
            else
                ADD_FAILURE() << item->GetName().c_str() << " has no highlight";
        }
    });
    EXPECT_GT(brightest, 0.3f);
    for (const KX::SmartPtr<KX::Sprite>& item : shop->GetItems()) {
        // Checked first because the next line reads through the pointer; ASSERT ends the test here
        // instead.
        ASSERT_NE(item->FindChild<KX::Sprite>(KX::utf8string("highlight_") + item->GetName(), false), nullptr);
        EXPECT_EQ(item->FindChild<KX::Sprite>(KX::utf8string("highlight_") + item->GetName(), false)->GetColor().alpha,
                  0.0f)
            << item->GetName().Bytes();
    }
}

TEST_F(ShopSceneTest, ABuyOfAGroupNoItemSellsIsLoggedAndOnlyClosesItsDialog) {
    ShopScene* shop = Enter();
    ASSERT_NE(shop, nullptr);
    // The dialog is made directly, since a click on an item would fill in a group that is sold.
    // The group has to be set before "buy" is handled, as the purchase looks for its item by it.
    KX::SmartPtr<KX::Dialog> dialog = shop->CreateDialog(KX::utf8string(ShopScene::kItemDialog));
    ASSERT_TRUE(dialog);
    dialog->GetTable()["upgradeGroup"] = "nowhere";
    shop->ShowDialog(dialog);
    KX::TestSupport::LogCapture log;
    shop->HandleCommand(KX::utf8string("buy"), dialog.Get());
    EXPECT_TRUE(log.Contains("nowhere"));
    // The counter still shows the starting balance, as no item was found to charge for.
    EXPECT_EQ(CoinsShown(*shop), "1000");
}

}  // namespace
