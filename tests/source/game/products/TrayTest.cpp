// The tray: its size and image, adding products and what the challenge
// hears, sliding, removal by click, flying products off and blinking.

#include "source/game/products/Tray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GameWindowGLFW.h"
#include "engine/framework/InputHandler.h"
#include "source/game/app/MazApp.h"
#include "tests/source/game/products/ProductTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

using Log = std::vector<std::string>;

// Puts products on a tray of three slots and follows them until they are gone. What the challenge
// hears is kept in a log, so the tests check the order of the messages as well as the result. A
// product that is leaving drops out of GetProducts at once, while its sprite lives on until its
// animation ends. The clock moves through AdvanceTo and the sliding through the tray's own tick,
// so a test that needs both calls both.
class TrayTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->SetTopLayer(shift->GetLayer(8));
        world.Run("level.resourceSection = 'ward'");
        for (const char* name : {"tray3:widebar", "tray5:widebar"}) Picture(name, 300, 100);
        for (const char* name : {"icon#a:ward_icons", "icon#b:ward_icons", "icon#c:ward_icons"}) Picture(name, 40, 40);
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
    }

    // Hides the fixture's Add, which makes level objects from a script. Here it puts a product on
    // the tray and returns null when the tray is full.
    KX::Sprite* Add(const char* name) { return tray->AddProduct(KX::utf8string(name), KX::LuaVar()); }

    static KX::GameNode* Icon(KX::Sprite* product) { return product->FindChild(KX::utf8string("icon"), false); }
    // A product normally has its icon as its one child, so a further child is taken to be the
    // delete animation.
    static bool HasDelete(KX::Sprite* product) {
        for (KX::GameNode* child = product->GetFirstChild(); child; child = child->GetNextSibling())
            if (child != Icon(product)) return true;
        return false;
    }

    // A click at the icon's centre, as the input handler saw it.
    void ClickOn(KX::Sprite* product) {
        // OnClick takes no position but reads the input handler's last one, so that has to be set
        // first. The click counts as handled even when the product may not be removed.
        const KX::Pointf at = Icon(product)->GetScreenLocation();
        world.App().GetInputHandler()->lastMousePosition = at;
        EXPECT_TRUE(tray->OnClick());
    }

    Tray* tray = nullptr;
};

// The count is reported as before>after/size and comes ahead of the product itself. The fourth
// product is refused without a message, so the log ends with #c.
TEST_F(TrayTest, ThreeSlotsTakeThreeProductsAndTheChallengeHearsEachOnce) {
    EXPECT_EQ(tray->GetImage(), pictures["tray3:widebar"]);
    KX::Sprite* a = Add("#a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTag(), TrayProductTag::Removable);
    EXPECT_EQ(a->GetParent(), tray->GetTraySprite());
    EXPECT_EQ(static_cast<Object*>(Icon(a))->GetImage(), pictures["icon#a:ward_icons"]);
    ASSERT_NE(Add("#b"), nullptr);
    ASSERT_NE(Add("#c"), nullptr);
    EXPECT_EQ(Add("#a"), nullptr);
    EXPECT_EQ(tray->GetProducts().Count(), 3);
    EXPECT_EQ(challenge->log, (Log{"count 0>1/3", "add #a", "count 1>2/3", "add #b", "count 2>3/3", "add #c"}));
    // Each product stands one slot after the one before it.
    EXPECT_FLOAT_EQ(tray->GetProducts()[2]->GetLocation().x, 57.0f + 2 * 92.0f);
    EXPECT_TRUE(world.Run("return tray.full").ToBoolean());

    // A larger tray takes the picture for its new size and is no longer full, while the three
    // products stay.
    tray->SetMaxSize(5);
    EXPECT_EQ(tray->GetImage(), pictures["tray5:widebar"]);
    EXPECT_FALSE(world.Run("return tray.full").ToBoolean());
    EXPECT_EQ(world.Run("return tray.maxSize").ToNumber(), 5);
    EXPECT_TRUE(
        world.Run("local p = tray.products return #p == 3 and p[1].source == nil and p ~= tray.products").ToBoolean());
}

TEST_F(TrayTest, MakingAProductEndsTheRunOfDeliveriesUnlessTheTrayIsFull) {
    shift->SetDeliveryCombo(4);
    shift->SetBonusFloaterCounter(3);
    ASSERT_NE(Add("#a"), nullptr);
    EXPECT_EQ(shift->GetDeliveryCombo(), 0);
    EXPECT_EQ(shift->GetBonusFloaterCounter(), 1);
    ASSERT_NE(Add("#b"), nullptr);
    ASSERT_NE(Add("#c"), nullptr);
    // Set again only after the tray is full, because the adds that filled it have reset both
    // counters.
    shift->SetDeliveryCombo(2);
    shift->SetBonusFloaterCounter(5);
    // A refused product counts as not made, so neither counter moves.
    EXPECT_EQ(Add("#a"), nullptr);
    EXPECT_EQ(shift->GetDeliveryCombo(), 2);
    EXPECT_EQ(shift->GetBonusFloaterCounter(), 5);
}

// The speed is 0.7 units per ms on each axis separately. In 10 ms x goes 7 of its 100 units, while
// y needs just 3 and stops exactly at its goal. The next 200 ms would allow 140, but x stops after
// the remaining 93.
TEST_F(TrayTest, ProductsSlideIntoTheirSlotsAtAFixedSpeed) {
    KX::Sprite* a = Add("#a");
    a->SetLocation(57.0f + 100.0f, 55.0f - 3.0f);
    tray->Tick(10);
    EXPECT_FLOAT_EQ(a->GetLocation().x, 157.0f - 7.0f);
    EXPECT_FLOAT_EQ(a->GetLocation().y, 55.0f);
    tray->Tick(200);
    EXPECT_FLOAT_EQ(a->GetLocation().x, 57.0f);
}

TEST_F(TrayTest, AClickedProductPlaysItsDeleteAnimationInItsSlotThenGoes) {
    CmTest::SoundRecorder sounds;
    // Three frames; their number sets how long the leaving product stays.
    Picture("delete", 20, 20, 3);
    // Set before the products are added, because #c gets its Fixed tag from this entry. #a has no
    // entry and is removable by default.
    world.Run("level.productSettings = { ['#c'] = { canBeRemovedFromTray = false }, ['#b'] = {} }");
    KX::Sprite* a = Add("#a");
    KX::Sprite* b = Add("#b");
    KX::Sprite* c = Add("#c");
    EXPECT_EQ(c->GetTag(), TrayProductTag::Fixed);
    // The messages from adding are dropped, so the log shows what the clicks cause.
    challenge->log.clear();

    // A product that may not be removed ignores the click.
    ClickOn(c);
    EXPECT_EQ(tray->GetProducts().Count(), 3);
    EXPECT_TRUE(challenge->log.empty());

    ClickOn(a);
    EXPECT_EQ(tray->GetProducts().Count(), 2);
    EXPECT_EQ(a->GetTag(), TrayProductTag::Leaving);
    EXPECT_TRUE(HasDelete(a));
    // When a product goes, its removal is reported first and the count second, the reverse of
    // adding.
    EXPECT_EQ(challenge->log, (Log{"remove #a", "count 3>2/3"}));
    EXPECT_NE(std::find(sounds.asked.begin(), sounds.asked.end(), "remove_item_from_tray:sound"), sounds.asked.end());

    // The leaving product keeps its slot for its three frames of 60 ms.
    AdvanceTo(170);
    tray->Tick(170);
    EXPECT_FALSE(a->IsObsolete());
    // In 170 ms #b could have slid 119 units, more than the 92 to the next slot. It has not moved,
    // so the leaving product still holds the place.
    EXPECT_FLOAT_EQ(b->GetLocation().x, 57.0f + 92.0f);
    // The animation takes 3 x 60 = 180 ms, which lies between the two times checked.
    AdvanceTo(190);
    EXPECT_TRUE(a->IsObsolete());
}

// Returning true from the hook tells the tray that the script shows the removal itself. The
// product is taken off and the challenge informed as usual.
TEST_F(TrayTest, AScriptMayReplaceTheRemovalAnimationButNotTheRemoval) {
    Picture("delete", 20, 20, 3);
    world.Run("level.onRemoveProductFromTray = function(lvl, t, product) removed = product return true end");
    KX::Sprite* a = Add("#a");
    challenge->log.clear();
    ClickOn(a);
    EXPECT_TRUE(tray->GetProducts().IsEmpty());
    EXPECT_FALSE(HasDelete(a));
    EXPECT_EQ(challenge->log, (Log{"remove #a", "count 1>0/3"}));
    EXPECT_TRUE(world.Run("return removed.source == nil and removed ~= nil").ToBoolean());
}

// The icon makes the flight alone: it moves to the top layer and from there to the centre of the
// target, and the product it left behind goes once the flight is over.
TEST_F(TrayTest, DeliveredProductsFlyOntoTheTargetInTheThrowTime) {
    world.Run("globalThrowDuration = 500");
    KX::SmartPtr<KX::Sprite> target(new KX::Sprite(400.0f, 300.0f, Picture("target", 40, 60)));
    world.Root()->AddChild(target.Get());
    KX::Sprite* a = Add("#a");
    Add("#b");
    // An open order for #a, which the delivery has to strike off.
    shift->AddOrderedProduct(KX::utf8string("#a"));
    // Fetched now, because the flight takes the icon away from its product and Icon(a) would no
    // longer find it.
    KX::GameNode* icon = Icon(a);
    challenge->log.clear();

    // An empty list reports the unchanged count only.
    world.Run("tray:removeProductsToTarget({}, nil)");
    // Puts the sprite's table among the globals so that the script below can name it.
    world.State()->GetGlobals()["target"] = target->GetTable();
    world.Run("tray:removeProductsToTarget({ tray.products[1] }, target)");
    EXPECT_EQ(tray->GetProducts().Count(), 1);
    EXPECT_TRUE(shift->GetOrderedProducts().IsEmpty());
    // Messages about a delivery carry a mark of their own. The first line comes from the empty
    // list, the other two from the real delivery.
    EXPECT_EQ(challenge->log, (Log{"count 2>2/3 delivered", "remove #a delivered", "count 2>1/3 delivered"}));
    EXPECT_EQ(icon->GetParent(), shift->GetTopLayer());

    AdvanceTo(490);
    EXPECT_FALSE(a->IsObsolete());
    AdvanceTo(500);
    // Read at exactly 500 ms, when the icon has landed; at 510 it is already obsolete.
    const KX::Pointf landed = icon->GetScreenLocation();
    const KX::Pointf centre = target->GetCenter();
    EXPECT_NEAR(landed.x, centre.x, 0.01f);
    EXPECT_NEAR(landed.y, centre.y, 0.01f);
    AdvanceTo(510);
    EXPECT_TRUE(icon->IsObsolete());
    EXPECT_TRUE(a->IsObsolete());
}

// At the side the slots are counted upwards from the lower edge of the picture, 400 high here: the
// first lies at 400 - 91 = 309 and the next one 86 higher at 223. The products take their new
// places with the change of layout, without a tick.
TEST_F(TrayTest, AtTheSideSlotsRiseFromTheBottomAndLockedSlotsAreMarked) {
    Picture("side_tray3:widebar", 120, 400);
    KX::Sprite* a = Add("#a");
    KX::Sprite* b = Add("#b");
    tray->SetSideLayout(true);
    EXPECT_EQ(tray->GetImage(), pictures["side_tray3:widebar"]);
    EXPECT_FLOAT_EQ(a->GetLocation().x, 66.0f);
    EXPECT_FLOAT_EQ(a->GetLocation().y, 400.0f - 91.0f);
    EXPECT_FLOAT_EQ(b->GetLocation().y, 400.0f - 91.0f - 86.0f);

    auto lock = Picture("locked_slot", 30, 30);
    // The number is a bit mask with one bit per slot. 0x5 has bits 0 and 2 set, so slots 0 and 2
    // get a mark and slot 1 does not.
    tray->ShowLockedSlots(0x5);
    std::vector<float> locked;
    // The marks are children of the tray itself, not of the sprite that carries the products, and
    // are recognised by their picture.
    for (KX::GameNode* child = tray->GetFirstChild(); child; child = child->GetNextSibling()) {
        auto* sprite = dynamic_cast<KX::Sprite*>(child);
        if (sprite && sprite->GetImage() == lock) locked.push_back(sprite->GetLocation().y);
    }
    EXPECT_EQ(locked, (std::vector<float>{309.0f, 309.0f - 2 * 86.0f}));
}

TEST_F(TrayTest, WithoutATargetAnIconShrinksAway) {
    KX::Sprite* a = Add("#a");
    world.State()->GetGlobals()["icon"] = Icon(a)->GetTable();
    // Called with a dot, so the tray is not passed along; the icon is the first argument and nil
    // stands for the target.
    EXPECT_TRUE(world.Run("return tray.removeIconToTarget(icon, nil) ~= nil").ToBoolean());
    AdvanceTo(240);
    EXPECT_FLOAT_EQ(static_cast<Object*>(Icon(a))->GetScale().x, 0.0f);
}

TEST_F(TrayTest, BlinkingGlowsRedWithASoundOnlyWhenFull) {
    CmTest::SoundRecorder sounds;
    // Counts the tray's children apart from the sprite that carries the products. Glows that have
    // ended may still hang there as obsolete nodes and are left out.
    auto glows = [&]() {
        int count = 0;
        for (KX::GameNode* child = tray->GetFirstChild(); child; child = child->GetNextSibling())
            count += child != tray->GetTraySprite() && !child->IsObsolete();
        return count;
    };
    // Takes the newest glow to be the last child, so it has to be used right after a blink.
    auto lastGlow = [&]() { return static_cast<KX::Sprite*>(tray->GetLastChild()); };
    world.Run("tray:doBlink(false)");
    EXPECT_EQ(glows(), 1);
    EXPECT_TRUE(sounds.asked.empty());
    EXPECT_EQ(lastGlow()->GetImage(), tray->GetImage());
    EXPECT_FLOAT_EQ(lastGlow()->GetColor().red, 1.0f);
    EXPECT_FLOAT_EQ(lastGlow()->GetColor().green, 1.0f) << "no tint unless full";
    EXPECT_FLOAT_EQ(lastGlow()->GetColor().blue, 1.0f);
    world.Run("tray:doBlink(true)");
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"tray_is_full:sound"}));
    EXPECT_FLOAT_EQ(lastGlow()->GetColor().red, 1.0f);
    EXPECT_FLOAT_EQ(lastGlow()->GetColor().green, 0.4f) << "a red tint when full";
    EXPECT_FLOAT_EQ(lastGlow()->GetColor().blue, 0.4f);
    AdvanceTo(700);
    // Both glows have ended by then, the plain one and the red one.
    EXPECT_EQ(glows(), 0);

    // A tray that is not displayed has no picture, and so nothing to make a glow from.
    tray->SetDisplayed(false);
    EXPECT_EQ(tray->GetImage(), nullptr);
    tray->DoBlink(true);
    EXPECT_EQ(glows(), 0);
}

// The tray in a game with a window of its own, whose pointer the test places.
const std::string kScriptWithWindow =
    ProductTest::kScriptWithInput + "{ name = 'GameWindow', width = 400, height = 300, fullScreen = false },\n";

// A base class, not a member, because bases are built in the order they are listed and before any
// member. The turn at the display is thus taken before the fixture opens its window and given back
// after the window is gone.
struct DisplayTurnFirst {
    KX::Test::DisplayTurn turn;
};

// DisplayTurnFirst has to stay first in the list of bases. The tests need a real window because
// hovering reads the pointer from the window, not from the input handler as clicks do.
class TrayHoverTest : private DisplayTurnFirst, public ProductTest::ProductFixture {
protected:
    TrayHoverTest() : ProductFixture(kScriptWithWindow) {}

    void SetUp() override {
        window = dynamic_cast<KX::GameWindowGLFW*>(world.App().GetGameWindow().get());
        // A failure here ends SetUp, and the test body is then not run, so no test touches a
        // missing window.
        if (!window) FAIL() << "no window on this display";
        world.Run("level.resourceSection = 'ward'");
        for (const char* name : {"icon#a:ward_icons", "icon#b:ward_icons"}) Picture(name, 40, 40);
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
        a = tray->AddProduct(KX::utf8string("#a"), KX::LuaVar());
        b = tray->AddProduct(KX::utf8string("#b"), KX::LuaVar());
        ASSERT_TRUE(a && b);
    }

    // Takes the first child as the icon, which holds for products that were just added and are not
    // leaving.
    static Object* Icon(KX::Sprite* product) { return static_cast<Object*>(product->GetFirstChild()); }

    // Puts the pointer on the window and moves the tray so that the icon
    // of the product lies under it; then one frame of the tray.
    void HoverOver(KX::Sprite* product) {
        // The pointer is put in through the window's own callback and read back in the game's
        // coordinates, which may differ from the window's. The tray is then moved by the
        // difference between pointer and icon, so the pointer itself stays where it is.
        window->OnCursorPos(150.0, 120.0);
        const KX::Pointf pointer = window->GetMousePosition();
        const KX::Pointf icon = Icon(product)->GetScreenLocation();
        tray->SetLocation(tray->GetX() + pointer.x - icon.x, tray->GetY() + pointer.y - icon.y);
        // No time passes, so the products do not slide, but the highlight is worked out anew.
        tray->Tick(0);
    }

    KX::GameWindowGLFW* window = nullptr;
    Tray* tray = nullptr;
    KX::Sprite* a = nullptr;
    KX::Sprite* b = nullptr;
};

TEST_F(TrayHoverTest, OnlyTheIconUnderThePointerIsHighlighted) {
    HoverOver(a);
    EXPECT_EQ(Icon(a)->GetMouseState(), Object::MouseStateHighlighted);
    EXPECT_EQ(Icon(b)->GetMouseState(), Object::MouseStateNone);
    // Moving on to the second icon has to take the highlight from the first as well as give it to
    // the second.
    HoverOver(b);
    EXPECT_EQ(Icon(a)->GetMouseState(), Object::MouseStateNone);
    EXPECT_EQ(Icon(b)->GetMouseState(), Object::MouseStateHighlighted);
    // The pointer moved away from the tray: no icon stays highlighted.
    tray->SetLocation(tray->GetX() + 1000.0f, tray->GetY());
    tray->Tick(0);
    EXPECT_EQ(Icon(a)->GetMouseState(), Object::MouseStateNone);
    EXPECT_EQ(Icon(b)->GetMouseState(), Object::MouseStateNone);
}

}  // namespace
