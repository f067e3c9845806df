// Products thrown onto the tray: the flight, the landing, and melting away
// when their time runs out unless they leave the tray first.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A tray of three slots in the ward, under a throw time of 500 ms.
class TrayThrowBase : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->SetTopLayer(shift->GetLayer(8));
        world.Run("level.resourceSection = 'ward'");
        world.Run("globalThrowDuration = 500");
        Picture("tray3:widebar", 300, 100);
        Picture("icon#a:ward_icons", 40, 40);
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
    }

    void Throw(const char* name) {
        world.Run(std::string("tray:commitProduct(nil, '") + name + "', { x = 600, y = 300 }, 'station')");
    }

    Tray* tray = nullptr;
};

class TrayThrowTest : public TrayThrowBase {
protected:
    void MeltAfter(int ms) {
        world.Run("level.productSettings = { ['#a'] = { meltDuration = " + std::to_string(ms) + " } }");
    }
    bool Heard(const std::string& sound) const {
        return std::find(sounds.asked.begin(), sounds.asked.end(), sound) != sounds.asked.end();
    }
    bool Logged(const std::string& line) const {
        return std::find(challenge->log.begin(), challenge->log.end(), line) != challenge->log.end();
    }

    CmTest::SoundRecorder sounds;
};

TEST_F(TrayThrowTest, AThrownProductIsOnTheTrayAtOnceAndLandsAfterTheThrowTime) {
    Throw("#a");
    ASSERT_EQ(tray->GetProducts().Count(), 1);
    KX::Sprite* product = tray->GetProducts()[0].Get();
    EXPECT_TRUE(world.Run("return tray.products[1].source == 'station'").ToBoolean());
    KX::GameNode* flyer = shift->GetTopLayer()->GetLastChild();
    ASSERT_NE(flyer, nullptr);
    // Without a compound balloon the flyer fades in over the first third.
    EXPECT_FLOAT_EQ(static_cast<KX::Sprite*>(flyer)->GetColor().alpha, 0.0f);
    EXPECT_FLOAT_EQ(static_cast<KX::Sprite*>(product->GetFirstChild())->GetColor().alpha, 0.5f);

    AdvanceTo(510);
    EXPECT_FALSE(Logged("shown #a"));
    AdvanceTo(520);
    EXPECT_TRUE(Logged("shown #a"));
    EXPECT_TRUE(flyer->IsObsolete());
    EXPECT_FLOAT_EQ(static_cast<KX::Sprite*>(product->GetFirstChild())->GetColor().alpha, 1.0f);
    // The tray dips under the landing and comes back.
    AdvanceTo(560);
    EXPECT_NEAR(tray->GetLocation().y, 4.0f, 0.5f);
    AdvanceTo(650);
    EXPECT_FLOAT_EQ(tray->GetLocation().y, 0.0f);
    AdvanceTo(8000);
    EXPECT_FALSE(Logged("melted #a"));
    EXPECT_EQ(tray->GetProducts().Count(), 1);
}

// The landing flash (two blinks of 200 ms) ends 915 ms after the throw; the
// warning (960 ms) ends the melt time when it is long enough.
TEST_F(TrayThrowTest, AProductMeltsWhenItsTimeAfterTheLandingFlashRunsOut) {
    struct Case {
        int meltDuration;
        int meltsAt;
    };
    for (const Case& c : {Case{5000, 915 + 5000}, Case{500, 915 + 960}}) {
        SCOPED_TRACE(c.meltDuration);
        challenge->log.clear();
        sounds.asked.clear();
        MeltAfter(c.meltDuration);
        Picture("product#a_decay:ward_icons", 40, 40, 3);
        const int start = now;
        Throw("#a");
        KX::Sprite* product = tray->GetProducts()[0].Get();
        AdvanceTo(start + c.meltsAt - 5);
        EXPECT_FALSE(Heard("pour_juice:sound"));
        EXPECT_EQ(product->GetTag(), TrayProductTag::Removable);
        AdvanceTo(start + c.meltsAt + 5);
        EXPECT_TRUE(Heard("pour_juice:sound"));
        EXPECT_TRUE(Heard("corra_negative_effect_customer:sound"));
        EXPECT_EQ(product->GetTag(), TrayProductTag::Leaving);
        EXPECT_EQ(static_cast<KX::Sprite*>(product->GetFirstChild())->GetImage(),
                  pictures["product#a_decay:ward_icons"]);
        // Still deliverable while it decays: three frames of 90 ms, then a 240 ms fade.
        EXPECT_EQ(tray->GetProducts().Count(), 1);
        AdvanceTo(start + c.meltsAt + 270 + 240 - 10);
        EXPECT_FALSE(Logged("melted #a"));
        AdvanceTo(start + c.meltsAt + 270 + 240 + 10);
        EXPECT_EQ(tray->GetProducts().Count(), 0);
        EXPECT_TRUE(Heard("remove_item_from_tray:sound"));
        const Log& log = challenge->log;
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(Log(log.end() - 3, log.end()), (Log{"remove #a", "melted #a", "count 1>0/3"}));
    }
}

TEST_F(TrayThrowTest, AProductDeliveredBeforeItsMeltTimeNeverMelts) {
    MeltAfter(5000);
    Throw("#a");
    AdvanceTo(3000);
    KX::KXVector<KX::SmartPtr<KX::Sprite>> delivered;
    delivered.PushBack(tray->GetProducts()[0]);
    tray->RemoveProductsToTarget(delivered, nullptr);
    AdvanceTo(9000);
    EXPECT_FALSE(Heard("pour_juice:sound"));
    EXPECT_FALSE(Heard("corra_negative_effect_customer:sound"));
    EXPECT_FALSE(Logged("melted #a"));
}

TEST_F(TrayThrowTest, AProductLeavingTheCompoundBalloonShowsItsFlyerFromTheStart) {
    tray->GetQueue(nullptr)->ShowInBalloon(300, KX::Pointf(400, 300), 1, IngDesc{KX::utf8string("#a"), {}}, false,
                                           false);
    Throw("#a");
    KX::GameNode* flyer = shift->GetTopLayer()->GetLastChild();
    ASSERT_NE(flyer, nullptr);
    EXPECT_FLOAT_EQ(static_cast<KX::Sprite*>(flyer)->GetColor().alpha, 1.0f);
}

TEST_F(TrayThrowTest, OnlyAProductThatMeltsBringsTheMeltingHint) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    const KX::utf8string hint("MeltingProducts");
    Throw("#a");
    EXPECT_FALSE(player->IsNeverShowHint(hint));
    MeltAfter(5000);
    Throw("#a");
    EXPECT_TRUE(player->IsNeverShowHint(hint));
}

TEST_F(TrayThrowTest, AFullTrayTakesNothingAndPlaysNothing) {
    tray->SetMaxSize(0);
    Throw("#a");
    EXPECT_EQ(tray->GetProducts().Count(), 0);
    EXPECT_TRUE(sounds.asked.empty());
    EXPECT_EQ(shift->GetTopLayer()->GetFirstChild(), nullptr);
}

// The capture output chosen before the game starts its sound manager: a
// sound stays on its channel until the test mixes, so the channels in use
// count the sounds started.
struct CaptureOutputFirst {
    sound_test::CaptureAudio audio{false};
};

// The game's own sound resources: one second of tone for each of the two
// sounds of a throw.
class TrayThrowSoundTest : private CaptureOutputFirst, public TrayThrowBase {
protected:
    void SetUp() override {
        ASSERT_TRUE(KX::SoundManager::audioAvailable);
        const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(44100, 100, 8000), 1, 44100);
        for (const char* name : {"food_to_tray", "food_on_tray"})
            KX::Test::WriteWholeFile(std::string("sounds/") + name + ".wav", std::string(wav.begin(), wav.end()));
        KX::Test::WriteWholeFile("script/Resources.lua", R"(
resourceList = {
    { class = "Sound", id = "food_to_tray", file = "sounds/food_to_tray.wav", sections = "sound" },
    { class = "Sound", id = "food_on_tray", file = "sounds/food_on_tray.wav", sections = "sound" },
}
)");
        world.App().GetResourceManager()->Reload();
        TrayThrowBase::SetUp();
    }
};

TEST_F(TrayThrowSoundTest, OneSoundGoesWithTheThrowAndTheOtherWithTheLanding) {
    Throw("#a");
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    AdvanceTo(510);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    AdvanceTo(520);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);
    AdvanceTo(2000);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);
}

}  // namespace
