// The padlock over a decoration of the book: how it is made, and how it
// springs open over a decoration the player has just unlocked, driven in
// frames of 10 ms on the active scene's animations with the sound output
// captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/Image.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/RecordingRenderer.h"

namespace {

constexpr int kFrameMs = 10;

class PlayerMetaUnlockTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so without this
        // check the setup would go on in a world that is not ready.
        if (HasFatalFailure()) return;
        const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(22050, 100, 8000), 1, 44100);
        GameTest::WriteWholeFile("sounds/unlock.wav", std::string(wav.begin(), wav.end()));
        GameTest::WriteWholeFile("script/UnlockSound.lua",
                                 "resourceList = { { class = 'Sound', id = 'meta_unlock_object', "
                                 "file = 'sounds/unlock.wav', sections = 'sound' } }\n");
        KX::ResourceManager* resources = world.App().GetResourceManager().get();
        // The list has to be added before LoadResourceLists runs, otherwise the sound written
        // above is not loaded.
        resources->AddResourceListFile("script/UnlockSound.lua");
        resources->LoadResourceLists();
        player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        // A padlock picture of two frames of 8 x 8, far smaller than the
        // padlock is shown.
        padlock = std::make_shared<KX::Image>(
            std::make_shared<KX::test::RecordingImageData>(&renderer, "padlock", 16u, 8u), 2, 2);
        button = new KX::Sprite();
        button->SetSize(200.0f, 160.0f);
        Active()->AddChild(button.Get());
        button->AddChild(new KX::Sprite());
        // Drops any sounds made during the setup, so that the tests count from zero.
        TakeSounds();
    }

    // The point given, 100 and 80, is the middle of the 200 x 160 button, so the padlock lies
    // centred on it.
    KX::SmartPtr<SpriteExt> Locker() {
        return Player::CreateLockerSprite(button.Get(), 75, 100, 100.0f, 80.0f, padlock);
    }
    // Steps are whole frames, so a time that is no multiple of 10 is rounded up: 15 ms would
    // advance 20.
    void Frames(int ms) {
        for (int done = 0; done < ms; done += kFrameMs) world.App().GetAnimTree()->Advance(kFrameMs);
    }
    // Counts entries instead of asking IsObjectUnlocked, which cannot show a name recorded twice.
    // Lua lists start at 1, and a player without a list yields 0 because the loop does not start.
    int Entries(const Player& who, const char* name) {
        int count = 0;
        const KX::LuaVar& list = who.GetUnlockedObjects();
        for (int i = 1; list.IsTable() && i <= list.GetLength(); ++i) count += list.Get(i).EqualsString(name);
        return count;
    }

    // Declared before the padlock, whose image data is given its address: members are destroyed in
    // reverse order, so the renderer outlasts this reference to the picture.
    KX::test::RecordingRenderer renderer;
    std::shared_ptr<KX::Image> padlock;
    KX::SmartPtr<KX::Sprite> button;
    MazPlayer* player = nullptr;
};

TEST_F(PlayerMetaUnlockTest, TheLockerIsACentredPadlockOverItsButtonsOtherChildren) {
    KX::SmartPtr<SpriteExt> locker = Locker();
    ASSERT_TRUE(locker);
    EXPECT_EQ(locker->GetName(), "lockerImage");
    EXPECT_EQ(button->GetLastChild(), locker.Get());
    EXPECT_EQ(locker->GetImage(), padlock);
    EXPECT_FLOAT_EQ(locker->GetFloor(), 500.0f);
    EXPECT_FLOAT_EQ(locker->GetWidth(), 75.0f);
    EXPECT_FLOAT_EQ(locker->GetHeight(), 100.0f);
    // Its middle lies on the point given.
    EXPECT_EQ(locker->GetAnchor().kind, KX::AnchorPoint::Center);
    EXPECT_FLOAT_EQ(locker->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(locker->GetY(), 80.0f);
    EXPECT_FALSE(Player::CreateLockerSprite(nullptr, 75, 100, 0.0f, 0.0f, padlock));
}

TEST_F(PlayerMetaUnlockTest, ANewlyUnlockedPadlockSoundsSwellsOpensShrinksFadesAndIsThenRecorded) {
    KX::SmartPtr<SpriteExt> locker = Locker();
    ASSERT_TRUE(locker);
    // The frames below follow one time line: wait until 800 ms, swell to 1.3 by 1150 ms, when the
    // picture's second frame shows, shrink from 1450 ms to about 0.7 while fading, and at 1800 ms
    // record the unlock and drop the padlock.
    player->AnimateMetaUnlock(locker.Get(), KX::utf8string("lamp"));
    EXPECT_EQ(TakeSounds(), 1) << "the sound plays at once";

    Frames(800);
    EXPECT_FLOAT_EQ(locker->GetScaleX(), 1.0f) << "it waits 800 ms";
    Frames(340);
    EXPECT_EQ(locker->GetFrame(), 0);
    // 340 of the swell's 350 ms have passed; an even growth would stand at 1 + 0.3 * 340 / 350 =
    // 1.29.
    EXPECT_GT(locker->GetScaleX(), 1.25f);
    Frames(10);
    EXPECT_EQ(locker->GetFrame(), 1) << "open at 1150 ms";
    EXPECT_FLOAT_EQ(locker->GetScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(locker->GetScaleY(), 1.3f);
    EXPECT_FLOAT_EQ(locker->GetWidth(), 75.0f) << "the frame does not resize the padlock";
    EXPECT_FLOAT_EQ(locker->GetHeight(), 100.0f);

    Frames(300);
    // The shrink starts from the first scale, not from the swollen one.
    Frames(kFrameMs);
    // One frame into the shrink an even pace gives 1 - 0.3 * 10 / 350 = 0.99; a start from the
    // swollen 1.3 would still be above 1.
    EXPECT_LT(locker->GetScaleX(), 1.0f);
    EXPECT_GT(locker->GetScaleX(), 0.95f);
    EXPECT_LT(locker->GetColor().alpha, 1.0f);
    Frames(330);
    EXPECT_FALSE(player->IsObjectUnlocked(KX::utf8string("lamp"))) << "not before 1800 ms";
    EXPECT_FALSE(locker->IsObsolete());
    EXPECT_NEAR(locker->GetScaleX(), 0.7f, 0.02f);
    Frames(kFrameMs);
    EXPECT_TRUE(player->IsObjectUnlocked(KX::utf8string("lamp"))) << "unlocked at 1800 ms";
    EXPECT_TRUE(locker->IsObsolete());
    EXPECT_EQ(Entries(*player, "lamp"), 1);

    // Once unlocked, a new padlock over it neither plays nor sounds.
    KX::SmartPtr<SpriteExt> again = Locker();
    player->AnimateMetaUnlock(again.Get(), KX::utf8string("lamp"));
    EXPECT_EQ(TakeSounds(), 0);
    Frames(2000);
    EXPECT_FALSE(again->IsObsolete());
    EXPECT_EQ(again->GetFrame(), 0);
    EXPECT_FLOAT_EQ(again->GetScaleX(), 1.0f);
    EXPECT_EQ(Entries(*player, "lamp"), 1);
}

TEST_F(PlayerMetaUnlockTest, APadlockGoneBeforeItsEndStillUnlocksItsDecoration) {
    KX::SmartPtr<SpriteExt> locker = Locker();
    player->AnimateMetaUnlock(locker.Get(), KX::utf8string("rug"));
    TakeSounds();
    // The unlock does not hang on the padlock: it still comes by 1800 ms, so a padlock removed
    // early does not cost the player the decoration.
    locker->SetObsolete(true);
    Frames(1800);
    EXPECT_TRUE(player->IsObjectUnlocked(KX::utf8string("rug")));
    EXPECT_EQ(locker->GetFrame(), 0) << "a padlock on its way out is left alone";

    // Without a padlock there is nothing to play.
    player->AnimateMetaUnlock(nullptr, KX::utf8string("clock"));
    EXPECT_EQ(TakeSounds(), 0);
    Frames(1800);
    // A null padlock ends AnimateMetaUnlock without an unlock, unlike CompleteMetaUnlock, which
    // records the name even when given null.
    EXPECT_FALSE(player->IsObjectUnlocked(KX::utf8string("clock")));
}

TEST_F(PlayerMetaUnlockTest, CompletingTwiceRecordsOnceAndAProfileWithoutAListGetsAFreshOne) {
    KX::SmartPtr<SpriteExt> locker = Locker();
    player->CompleteMetaUnlock(locker.Get(), KX::utf8string("fern"));
    EXPECT_TRUE(locker->IsObsolete());
    // The second call gets a padlock already obsolete and a name already listed, and must not add
    // the name again.
    player->CompleteMetaUnlock(locker.Get(), KX::utf8string("fern"));
    EXPECT_EQ(Entries(*player, "fern"), 1);
    EXPECT_EQ(player->GetUnlockedObjects().GetLength(), 1);

    // A profile just made has no list yet: nothing is unlocked, and the
    // first unlock starts a list of its own.
    const auto fresh = std::make_shared<MazPlayer>(KX::utf8string("fresh"));
    EXPECT_FALSE(fresh->GetUnlockedObjects().IsTable());
    EXPECT_FALSE(fresh->IsObjectUnlocked(KX::utf8string("fern")));
    fresh->CompleteMetaUnlock(nullptr, KX::utf8string("fern"));
    ASSERT_TRUE(fresh->GetUnlockedObjects().IsTable());
    EXPECT_EQ(fresh->GetUnlockedObjects().GetLength(), 1);
    EXPECT_TRUE(fresh->IsObjectUnlocked(KX::utf8string("fern")));
    // Names are compared whole: the beginning of a listed name does not count.
    EXPECT_FALSE(fresh->IsObjectUnlocked(KX::utf8string("fer")));
}

}  // namespace
