// The episode title card: its header in either word order, its timed hide
// and its music dip, and the keys that replace its times.

#include "source/dialogs/EpisodeDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Language.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/Fans_t.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/Player.h"
#include "tests/source/dialogs/CardTestSupport.h"

namespace {

// Runs the episode title card on a frame clock and checks its header, title, animation and music
// against worked-out times. The fixture supplies two languages, a card with a backdrop, title and
// header, and the current player, whose clamped episode decides the number and room expected.
// Tests that follow the timeline show the card, advance it with Frames and compare its state,
// while volume changes are read from the list in cards.fades.
class EpisodeDialogTest : public CardTest::CardWorld {
protected:
    void SetUp() override {
        CardTest::CardWorld::SetUp();
        if (HasFatalFailure()) return;
        world.Run(R"(
            languageNameFromLCID = { en = 'en.lproj', ja = 'ja.lproj' }
            texts.DIGIT_GROUPING_SYMBOL = ','
            dialogs.episode_card = { class = 'EpisodeDialog', children = {
                { class = 'Sprite', name = 'back' },
                { class = 'Label', name = 'title', font = 'main_font:fonts', text = 'Title' },
                { class = 'Label', name = 'header', font = 'main_font:fonts', text = 'Episode' } } }
        )");
        player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
    }
    static std::string Header(EpisodeDialog& dialog) {
        auto* header = dialog.FindChild<KX::Label>(KX::utf8string("header"), true);
        return header ? header->GetText().c_str() : "<none>";
    }

    // Borrowed from the player manager, which keeps the player; SetUp stops the test if the cast
    // gives null.
    Player* player = nullptr;
};

TEST_F(EpisodeDialogTest, TheHeaderPutsTheEpisodeNumberAfterTheWordOrInJapaneseAroundIt) {
    const int episode = ClampEpisode(player->GetEpisode());
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // The language is set before the card is made, and each card is removed at the end of its
        // pass so that the next language gets a fresh one.
        world.Run(std::string("language = '") + language + "'");
        KX::SmartPtr<EpisodeDialog> dialog = ShowCounted<EpisodeDialog>("episode_card");
        ASSERT_TRUE(dialog);
        const std::string n = std::to_string(episode);
        // For episode 2 the English header reads "Episode 2", while the Japanese one puts the sign
        // and number before the word: "第 2 Episode".
        EXPECT_EQ(Header(*dialog), language == std::string("ja") ? "第 " + n + " Episode" : "Episode " + n);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

TEST_F(EpisodeDialogTest, TheCardDipsTheMusicAndHidesAfterItsOpeningItsTimeAndTheLastWait) {
    KX::SmartPtr<EpisodeDialog> dialog = ShowCounted<EpisodeDialog>("episode_card");
    ASSERT_TRUE(dialog);
    EXPECT_FLOAT_EQ(dialog->GetScaleX(), 1.3f);
    // Opening, display time and last wait add up to 3950 ms. The checks fall one frame before and
    // one frame after that moment, so a hide that comes early or late by more than a frame fails.
    const int hideAt = 300 + 2400 + 1250;
    Frames(hideAt - CardTest::kFrameMs);
    EXPECT_TRUE(dialog->IsSelfInputActive()) << "still shown";
    EXPECT_TRUE(Active()->HasDialog(dialog->GetName()));
    Frames(2 * CardTest::kFrameMs);
    EXPECT_FALSE(dialog->IsSelfInputActive()) << "hiding";
    // The fade's length is read from the Lua global, with two frames to spare for rounding to
    // whole frames.
    Frames(Number("dialogFadeTime") + 2 * CardTest::kFrameMs);
    EXPECT_FALSE(Active()->HasDialog(dialog->GetName())) << "faded out and gone";
    // Exactly two changes are expected: down to half volume over 200 ms when the opening ends at
    // 300 ms, and back to full over 1500 ms at 300 + 2400 = 2700 ms.
    ASSERT_EQ(cards.fades.size(), 2u);
    EXPECT_FLOAT_EQ(cards.fades[0].volume, 0.5f);
    EXPECT_EQ(cards.fades[0].ms, 200);
    EXPECT_NEAR(cards.fades[0].atMs, 300, CardTest::kFrameMs);
    EXPECT_FLOAT_EQ(cards.fades[1].volume, 1.0f);
    EXPECT_EQ(cards.fades[1].ms, 1500);
    EXPECT_NEAR(cards.fades[1].atMs, 2700, CardTest::kFrameMs);
}

TEST_F(EpisodeDialogTest, TheRoomsTitleIsUncoveredLeftToRightWhileTheCardZoomsAndTheBackdropGoesAtTheEnd) {
    const KX::utf8string room = Player::GetEpisodeRoom(ClampEpisode(player->GetEpisode()));
    // The title comes from the text whose key is "TITLE_" plus the room's name, so it is set
    // before the card is made and must replace the described 'Title'.
    world.Run(std::string("texts['TITLE_") + room.c_str() + "'] = 'The Ward'");
    KX::SmartPtr<EpisodeDialog> dialog = ShowCounted<EpisodeDialog>("episode_card");
    ASSERT_TRUE(dialog);
    auto* title = dialog->FindChild<KX::Label>(KX::utf8string("title"), true);
    auto* back = dialog->FindChild<KX::Sprite>(KX::utf8string("back"), true);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(title && back);
    EXPECT_EQ(title->GetText(), "The Ward");
    // Reads the clip shape afresh on each call, so the same lambda serves at every point of the
    // timeline.
    const auto uncovered = [&] { return title->GetClipShape()->GetBounds().width; };
    // The uncovered width runs to 100 units more than the label's own width.
    const float whole = title->GetWidth() + 100.0f;
    EXPECT_FLOAT_EQ(uncovered(), 0.0f);
    // The trail takes 1500 ms from 300 ms; the zoom from 1.3 toward 1.2
    // takes 4400 ms.
    Frames(1056);
    // At 1056 ms the trail has run for 1056 - 300 = 756 ms, about half of its 1500.
    EXPECT_NEAR(uncovered(), whole * 756.0f / 1500.0f, whole * 0.02f);
    const float early = dialog->GetScaleX();
    EXPECT_LT(early, 1.3f);
    EXPECT_GT(early, 1.2f);
    // Subtracting cards.now turns a time on the card's clock into the frames still to run. 2688 ms
    // is past the trail's end at 1800 but just before the backdrop starts to fade at 2700.
    Frames(2688 - cards.now);
    EXPECT_FLOAT_EQ(uncovered(), whole);
    EXPECT_FLOAT_EQ(back->GetColor().alpha, 1.0f);
    // The backdrop fades over 400 ms from 2700 ms.
    Frames(3104 - cards.now);
    EXPECT_FLOAT_EQ(back->GetColor().alpha, 0.0f);
    // At 3104 ms the zoom is still under way, so the scale has shrunk further without reaching
    // 1.2.
    EXPECT_LT(dialog->GetScaleX(), early);
    EXPECT_GT(dialog->GetScaleX(), 1.2f);
}

TEST_F(EpisodeDialogTest, NumbersInTheDescriptionReplaceTheTimesAndAnythingElseKeepsThem) {
    // The fraction is dropped, not rounded: 1500.7 becomes 1500. The trail's fade delay is not
    // given here and reads 0.
    world.Run("dialogs.episode_card.dialogDuration = 1000; dialogs.episode_card.trailDuration = 1500.7");
    KX::SmartPtr<EpisodeDialog> dialog = CreateDialogOf<EpisodeDialog>(Active(), KX::utf8string("episode_card"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetDialogDuration(), 1000);
    EXPECT_EQ(dialog->GetTrailDuration(), 1500);
    EXPECT_EQ(dialog->GetTrailFadeDelay(), 0);
    // A string is not taken as a number, so a card made from the changed description has the
    // default 2400 again, not the earlier 1000.
    world.Run("dialogs.episode_card.dialogDuration = 'long'");
    dialog = CreateDialogOf<EpisodeDialog>(Active(), KX::utf8string("episode_card"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetDialogDuration(), 2400);
}

}  // namespace
