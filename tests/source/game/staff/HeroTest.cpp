// The hero: the layer "tray" exactly while her tray holds products, left
// out while she is locked or the shift is finishing, and kept without a tray.

#include "source/game/staff/Hero.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Follows the hero's tray layer through three influences. A tick compares the main tray's contents
// with what she shows and replays her default animation on a change. Collecting the layers then
// adds "tray" if she shows it, unless a lock or a finishing shift holds it back at that moment. A
// product change therefore needs a tick to be seen, while a lock or a shift state works at once.
class HeroTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        world.Run("level.resourceSection = 'ward'");
        Picture("icon#a:ward_icons", 40, 40);
        tray = shift->AddTray(nullptr, true, 3);
        tray->SetMainTray(true);
        hero = KX::SmartPtr<Hero>(new Hero());
        hero->SetName(KX::utf8string("velmirra"));
        hero->SetDefaultSection("ward");
        hero->SetBaseAnimation(KX::utf8string("heroine"));
        hero->GetDefaultAnimation().animation = KX::utf8string("idle");
        level->GetGameLayer()->AddChild(hero.Get());
    }
    void TearDown() override { hero = nullptr; }

    bool CarriesTray() {
        SpriteExt::AnimationLayerList layers;
        hero->CollectAnimationLayers(KX::utf8string("walk"), layers);
        for (const SpriteExt::AnimationLayer& layer : layers.layers) {
            // The layer must also carry the hero's own weight for it, not just the name.
            if (layer.name == "tray") return layer.weight == Hero::TrayLayer;
        }
        return false;
    }
    std::string Current() { return hero->GetCurrentAnimation().animation.c_str(); }
    void Wave() {
        hero->PlayAnimationByName(KX::utf8string("wave"), 1, Animation::kStay, 100, 0, false, 2, -1, -1,
                                  Animation::FrozenFrames());
    }

    Tray* tray = nullptr;
    KX::SmartPtr<Hero> hero;
};

TEST_F(HeroTest, TheTrayLayerComesAndGoesWithTheProductsOnTheNextTick) {
    hero->Tick(16);
    EXPECT_FALSE(hero->IsTrayShown());
    EXPECT_FALSE(CarriesTray());

    KX::Sprite* product = tray->AddProduct(KX::utf8string("#a"), KX::LuaVar());
    ASSERT_NE(product, nullptr);
    // Plays something other than the default, so that "idle" after the tick can only come from a
    // replay.
    Wave();
    // The product is on the tray, but no tick has passed since.
    EXPECT_FALSE(CarriesTray());
    hero->Tick(16);
    EXPECT_TRUE(hero->IsTrayShown());
    EXPECT_TRUE(CarriesTray());
    // Played again so that the new layers show at once.
    EXPECT_EQ(Current(), "idle");

    // No change, no replay.
    Wave();
    // The tray still holds its product, so the tick must leave the wave alone.
    hero->Tick(16);
    EXPECT_EQ(Current(), "wave");

    tray->RemoveProduct(product);
    hero->Tick(16);
    EXPECT_FALSE(hero->IsTrayShown());
    EXPECT_FALSE(CarriesTray());
    EXPECT_EQ(Current(), "idle");
}

TEST_F(HeroTest, NoTrayLayerWhileLockedOrWhileTheShiftFinishesAndTheLastValueStaysWithoutATray) {
    tray->AddProduct(KX::utf8string("#a"), KX::LuaVar());
    hero->Tick(16);
    ASSERT_TRUE(CarriesTray());

    {
        KX::LockHolder held = hero->Lock();
        EXPECT_FALSE(CarriesTray());
    }
    // The layer is back without a tick: the lock hides it but does not change the shown state.
    EXPECT_TRUE(CarriesTray());

    shift->SetShiftState(ShiftState::Finishing);
    EXPECT_FALSE(CarriesTray());
    shift->SetShiftState(ShiftState::Running);
    EXPECT_TRUE(CarriesTray());

    // No tray carries her: she keeps what she showed.
    tray->SetMainTray(false);
    // The tray is empty now, but it is no longer the main tray, so the tick has nothing to read
    // and the shown state stays true.
    tray->RemoveProduct(tray->GetProducts()[0].Get());
    hero->Tick(16);
    EXPECT_TRUE(hero->IsTrayShown());

    const KX::SmartPtr<MazCharacter> copy = hero->Clone();
    auto* clone = dynamic_cast<Hero*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    // The copy takes over the shown state without a tick of its own.
    EXPECT_TRUE(clone->IsTrayShown());
}

}  // namespace
