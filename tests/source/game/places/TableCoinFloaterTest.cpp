// The coin a level script makes jump out of a table: where the coin and its
// text start, which text it shows, and one batch of floaters per call.

#include <gtest/gtest.h>

#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// Each test calls the table's Lua method and reads the result back from the shift's floater layer.
// The fixture is built anew for each test, so a test may overwrite or clear the global floaters
// table without affecting the others.
class TableCoinFloaterTest : public TableTest::SeatFixture {
protected:
    TableCoinFloaterTest() {
        level->SetTopLayer(level->GetLayer(8));
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        // Only the generic entry has a position of its own; the coin entry has none, so a coin
        // position must come from the call. The fraction in 30.9 is there to show truncation.
        world.Run(R"(
            floaters = {
                generic = { text = "generic", x = 5, y = 6 },
                wishFountainCoin = { texts = { "COIN_A", "COIN_B" }, floaterXDisplacement = 30.9 },
            })");
        table = AddTable("T", 300, 200);
    }
    int Sequences() { return shift->GetFloaterLayer()->GetSequences().Count(); }
    // The coin and the text of the last batch.
    void LastFloaters(BonusFloater*& coin, BonusFloater*& text) {
        // ASSERT macros need a void function, which is why the two floaters come back through
        // reference parameters. The coin is first in the sequence and the text second.
        const auto& sequences = shift->GetFloaterLayer()->GetSequences();
        ASSERT_FALSE(sequences.IsEmpty());
        KX::SmartPtr<FloaterSequence> sequence = sequences[sequences.Count() - 1].Lock();
        ASSERT_TRUE(sequence);
        EXPECT_EQ(sequence->GetParent(), shift->GetFloaterLayer());
        ASSERT_EQ(sequence->GetFloaters().Count(), 2);
        coin = sequence->GetFloaters()[0].Lock().Get();
        text = sequence->GetFloaters()[1].Lock().Get();
    }

    Table* table = nullptr;
};

TEST_F(TableCoinFloaterTest, TheCoinStartsAtTheTruncatedPointWithTheTextOfItsSoundBesideIt) {
    // The origin is truncated before the displacement is added: 100.7 becomes 100, and 100 + 30.9
    // = 130.9 becomes 130. Adding first would give 131.6 and so 131. The sound number 2 picks the
    // second text, as Lua lists count from 1.
    world.Run("T:doCoinAnimation({ origX = 100.7, origY = 50.2, duration = 500, height = 80, coinSound = 2 })");
    BonusFloater* coin = nullptr;
    BonusFloater* text = nullptr;
    LastFloaters(coin, text);
    EXPECT_EQ(coin->GetX(), 100.0f);
    EXPECT_EQ(coin->GetY(), 50.0f);
    EXPECT_EQ(text->GetX(), 130.0f);
    EXPECT_EQ(text->GetY(), 50.0f);
    EXPECT_EQ(text->GetTextId(), "COIN_B");
    EXPECT_TRUE(world.Run("return floaters.wishFountainCoin.x == nil and floaters.generic.textId == nil").ToBoolean())
        << "the descriptions are copies";
}

TEST_F(TableCoinFloaterTest, WithoutTextsTheTextIsTheGenericFloaterUnchanged) {
    // The text keeps the generic entry's own 5 and 6 although the coin starts at 100 and 50.
    world.Run("floaters.wishFountainCoin.texts = nil T:doCoinAnimation({ origX = 100, origY = 50, coinSound = 1 })");
    BonusFloater* coin = nullptr;
    BonusFloater* text = nullptr;
    LastFloaters(coin, text);
    EXPECT_EQ(text->GetX(), 5.0f);
    EXPECT_EQ(text->GetY(), 6.0f);
    EXPECT_EQ(text->GetText(), "generic");
}

TEST_F(TableCoinFloaterTest, EachCallStartsItsOwnBatchEvenWithoutDescriptionsOrParameters) {
    const int before = Sequences();
    world.Run("T:doCoinAnimation({ origX = 1 }) T:doCoinAnimation({ origX = 2 })");
    ASSERT_EQ(Sequences(), before + 2);
    const auto& sequences = shift->GetFloaterLayer()->GetSequences();
    EXPECT_NE(sequences[before].Lock().Get(), sequences[before + 1].Lock().Get());

    // With neither descriptions nor parameters the batch still holds both floaters, and the
    // missing origin counts as 0.
    world.Run("floaters = nil T:doCoinAnimation()");
    EXPECT_EQ(Sequences(), before + 3);
    BonusFloater* coin = nullptr;
    BonusFloater* text = nullptr;
    LastFloaters(coin, text);
    EXPECT_EQ(coin->GetX(), 0.0f);
}

}  // namespace
