// Bonus floaters in their sequences and the floater layer: the text a
// floater shows, its turn in a batch, its sounds, the score it adds, its
// rise and its removal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modifiers/ModifierDelay.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

class BonusFloaterTest : public ProductTest::ProductFixture {
protected:
    BonusFloaterTest() {
        layer = dynamic_cast<FloaterLayer*>(shift->GetLayer(10));
        world.Run("texts = texts or {}; texts.DIGIT_GROUPING_SYMBOL = ','");
        sequence = new FloaterSequence();
        sequence->Start(shift->GetAnimationRoot());
        layer->AddChild(sequence.Get());
    }

    // A floater of the sequence built from the description, after chain.
    std::shared_ptr<KX::Modifier> Build(const std::string& description, const std::shared_ptr<KX::Modifier>& chain,
                                        int score, std::vector<int> bonuses = {}, int plus = 0, int tag = 0) {
        KX::SmartPtr<BonusFloater> floater(new BonusFloater());
        KX::KXVector<int> list;
        for (const int value : bonuses) list.PushBack(value);
        std::shared_ptr<KX::Modifier> next = floater->BuildSequence(world.Run("return " + description),
                                                                    shift->GetAnimationRoot(), chain, score, list,
                                                                    &counter, -1, -1, plus);
        sequence->AddFloater(floater, tag);
        floaters.push_back(floater.Get());
        return next;
    }
    bool ReadyForRemove(KX::GameNode* node) { return node->GetTable().Get("readyForRemove").ToBoolean(); }

    FloaterLayer* layer = nullptr;
    KX::SmartPtr<FloaterSequence> sequence;
    std::vector<BonusFloater*> floaters;
    int counter = 1;
};

TEST_F(BonusFloaterTest, TheTextShowsTheGroupedScoreAndItsPlusValue) {
    struct Case {
        const char* text;
        int score;
        int plus;
        const char* shown;
    };
    const Case cases[] = {{"'%s'", 1234567, 0, "1,234,567"},
                          {"'%s'", 1234567, 50, "1,234,567+50"},
                          {"'+%s!'", 0, 0, "+0!"},
                          {"'plain'", 99, 0, "plain"}};
    for (const Case& c : cases) {
        Build(std::string("{ text = ") + c.text + " }", shift->GetAnimationRoot(), c.score, {}, c.plus);
        EXPECT_EQ(floaters.back()->GetText(), c.shown) << c.text;
    }
}

TEST_F(BonusFloaterTest, ABatchTakesItsTurnsAddsItsScoreAtOnceAndGoesAway) {
    const int before = shift->GetScore().GetValue();
    CmTest::SoundRecorder sounds;
    const std::string description = "{ text = '', bonus = { text = '%s' }, sounds = { 'a', 'b', 'c' } }";
    std::shared_ptr<KX::Modifier> chain = Build(description, shift->GetAnimationRoot(), 0, {10, 20, 30});
    for (int i = 0; i < 4; ++i) chain = Build(description, chain, 0, {1});
    // Score plus the last bonus of each floater, at once.
    EXPECT_EQ(shift->GetScore().GetValue() - before, 30 + 4);
    // One shared counter: the sounds go through the list and stay on its end.
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"a", "b", "c", "c", "c"}));

    KX::Label* bonusLabel = dynamic_cast<KX::Label*>(floaters[0]->GetFirstChild());
    ASSERT_NE(bonusLabel, nullptr);
    EXPECT_EQ(bonusLabel->GetText(), "10");
    AdvanceTo(160);
    EXPECT_EQ(bonusLabel->GetText(), "20");
    AdvanceTo(310);
    EXPECT_EQ(bonusLabel->GetText(), "30");
    EXPECT_TRUE(floaters[0]->IsStarted());
    // Three bonuses take 450 ms, then 300 ms pass before the next turn.
    AdvanceTo(740);
    EXPECT_FALSE(floaters[1]->IsStarted());
    AdvanceTo(770);
    EXPECT_TRUE(floaters[1]->IsStarted());

    // Faded out and removed 4001 ms plus twice its bonus time after the chain start.
    AdvanceTo(4880);
    EXPECT_FALSE(ReadyForRemove(floaters[0]));
    AdvanceTo(4920);
    EXPECT_TRUE(ReadyForRemove(floaters[0]));
    EXPECT_TRUE(floaters[0]->IsObsolete());
}

TEST_F(BonusFloaterTest, TheLayerRaisesTheLastFloaterOfEachTagAndLetsEmptySequencesGo) {
    Build("{ text = 'a', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 1);
    Build("{ text = 'b', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 1);
    Build("{ text = 'c', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 2);
    Build("{ text = 'd', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 3);
    // A later floater of tag 3 still waits for its turn: its tag holds still.
    Build("{ text = 'e', doScale = false }", shift->GetAnimationRoot()->AtEnd(std::make_shared<KX::ModifierDelay>(5000)),
          0, {}, 0, 3);
    layer->TrackSequence(sequence);
    AdvanceTo(10);
    ASSERT_TRUE(sequence->IsStarted());
    std::vector<float> before;
    for (BonusFloater* floater : floaters) before.push_back(floater->GetY());
    layer->Tick(1000);
    const std::vector<float> rise = {0.0f, 90.0f, 90.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < floaters.size(); ++i) EXPECT_FLOAT_EQ(before[i] - floaters[i]->GetY(), rise[i]) << i;

    for (BonusFloater* floater : floaters) MarkReadyForRemove(floater);
    layer->Tick(16);
    EXPECT_TRUE(ReadyForRemove(sequence.Get()));
}

TEST_F(BonusFloaterTest, ACoinJumpFliesACoinIntoTheTargetsLayerAndLeavesTheChainAsItWas) {
    KX::SmartPtr<KX::Sprite> target(new KX::Sprite());
    target->SetLocation(400.0f, 300.0f);
    level->GetGameLayer()->AddChild(target.Get());
    CmTest::SoundRecorder sounds;
    counter = 2;
    KX::SmartPtr<BonusFloater> carrier(new BonusFloater());
    const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
    const std::shared_ptr<KX::Modifier> next =
        carrier->AddCoinJump(*sequence, 4, world.Run("return { sounds = { 'a', 'b' }, coinJump = { delay = 999 } }"),
                             root, root, &counter, target.Get(), 500, 80, true);
    EXPECT_EQ(next, root);
    EXPECT_EQ(carrier->GetTag(), 4);
    EXPECT_EQ(carrier->GetText(), " ");
    // The coin jump picks its sound like a floater but leaves the counter be.
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"b"});
    EXPECT_EQ(counter, 2);

    const auto coins = [&] {
        int count = 0;
        for (KX::GameNode* node = level->GetGameLayer()->GetFirstChild(); node; node = node->GetNextSibling())
            count += node != target.Get() && node->IsVisible() && dynamic_cast<KX::Sprite*>(node) ? 1 : 0;
        return count;
    };
    const int before = coins();
    AdvanceTo(20);
    EXPECT_EQ(coins(), before + 1);
    AdvanceTo(560);
    EXPECT_EQ(coins(), before);
}

TEST_F(BonusFloaterTest, ASequenceGoesTwentySecondsAfterItStarted) {
    Build("{ text = 'x' }", shift->GetAnimationRoot(), 0);
    AdvanceTo(19990);
    EXPECT_FALSE(sequence->IsObsolete());
    AdvanceTo(20020);
    EXPECT_TRUE(sequence->IsObsolete());
}

}  // namespace
