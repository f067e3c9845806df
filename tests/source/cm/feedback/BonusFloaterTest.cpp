// Bonus floaters in their sequences and the floater layer: the text a
// floater shows, its turn in a batch, its sounds, the score it adds, its
// rise and its removal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/sound/ModifierSound.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "tests/source/game/products/ProductTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

// Fixture in which one sequence is already running on the shift's animation root, so the 20 s life
// of that sequence counts from the start of each test. Tests queue floaters through Build and then
// move time with AdvanceTo.
class BonusFloaterTest : public ProductTest::ProductFixture {
protected:
    BonusFloaterTest() {
        // Layer 10 is cast without a check, and the next lines use the pointer, so a product
        // script with another kind of layer at 10 would crash here rather than fail an
        // expectation.
        layer = dynamic_cast<FloaterLayer*>(shift->GetLayer(10));
        // The expected texts such as 1,234,567 depend on this symbol, so it has to be set before
        // the first floater formats its number.
        world.Run("texts = texts or {}; texts.DIGIT_GROUPING_SYMBOL = ','");
        sequence = new FloaterSequence();
        sequence->Start(shift->GetAnimationRoot());
        layer->AddChild(sequence.Get());
    }

    // A floater of the sequence built from the description, after chain.
    std::shared_ptr<KX::Modifier> Build(const std::string& description, const std::shared_ptr<KX::Modifier>& chain,
                                        int score, std::vector<int> bonuses = {}, int plus = 0, int tag = 0) {
        // The modifier returned is where the next turn hangs. Passing it as the chain of the next
        // call queues floaters one behind the other, while passing the root again lets them run
        // side by side.
        KX::SmartPtr<BonusFloater> floater(new BonusFloater());
        KX::KXVector<int> list;
        for (const int value : bonuses) list.PushBack(value);
        // The first -1 stands in the place where the extra label test passes 1234, the value that
        // label shows.
        std::shared_ptr<KX::Modifier> next = floater->BuildSequence(
            world.Run("return " + description), shift->GetAnimationRoot(), chain, score, list, &counter, -1, -1, plus);
        sequence->AddFloater(floater, tag);
        // The smart pointer above ends with this call, so the raw pointers kept here rely on the
        // floater being held elsewhere once AddFloater has taken it.
        floaters.push_back(floater.Get());
        return next;
    }
    bool ReadyForRemove(KX::GameNode* node) { return node->GetTable().Get("readyForRemove").ToBoolean(); }

    FloaterLayer* layer = nullptr;
    KX::SmartPtr<FloaterSequence> sequence;
    std::vector<BonusFloater*> floaters;
    // Place in the sound list, counted from 1: the batch starts with 1 and hears 'a', and the coin
    // jump test sets 2 and hears 'b'. Build hands out its address, so floaters of one test advance
    // it together.
    int counter = 1;
};

// Checks the text straight after building, with no time advanced, since the number is put in while
// the sequence is built.
TEST_F(BonusFloaterTest, TheTextShowsTheGroupedScoreAndItsPlusValue) {
    struct Case {
        const char* text;
        int score;
        int plus;
        const char* shown;
    };
    // A plus value of 0 leaves no trace, whereas a score of 0 is still printed. The plus value
    // lands where the number does, and a text without %s shows no number at all.
    const Case cases[] = {{"'%s'", 1234567, 0, "1,234,567"},
                          {"'%s'", 1234567, 50, "1,234,567+50"},
                          {"'+%s!'", 0, 0, "+0!"},
                          {"'plain'", 99, 0, "plain"}};
    for (const Case& c : cases) {
        Build(std::string("{ text = ") + c.text + " }", shift->GetAnimationRoot(), c.score, {}, c.plus);
        EXPECT_EQ(floaters.back()->GetText(), c.shown) << c.text;
    }
}

// Five floaters are chained: the first counts through 10, 20 and 30, the other four carry a single
// bonus of 1. The clock then walks the first one to its removal and checks that the second waits
// for it.
TEST_F(BonusFloaterTest, ABatchTakesItsTurnsAddsItsScoreAtOnceAndGoesAway) {
    // The level may already hold points, so only the difference is compared.
    const int before = shift->GetScore().GetValue();
    CmTest::SoundRecorder sounds;
    const std::string description = "{ text = '', bonus = { text = '%s' }, sounds = { 'a', 'b', 'c' } }";
    std::shared_ptr<KX::Modifier> chain = Build(description, shift->GetAnimationRoot(), 0, {10, 20, 30});
    // Each follower hangs on the modifier the one before returned, which is what makes this a
    // batch and not five floaters at once.
    for (int i = 0; i < 4; ++i) chain = Build(description, chain, 0, {1});
    // Score plus the last bonus of each floater, at once.
    EXPECT_EQ(shift->GetScore().GetValue() - before, 30 + 4);
    // One shared counter: the sounds go through the list and stay on its end.
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"a", "b", "c", "c", "c"}));

    // The bonus number is a label of its own, the first child of the floater, whose own text is
    // empty here.
    KX::Label* bonusLabel = dynamic_cast<KX::Label*>(floaters[0]->GetFirstChild());
    ASSERT_NE(bonusLabel, nullptr);
    EXPECT_EQ(bonusLabel->GetText(), "10");
    // Each value grows in over 100 ms to a fifth larger than the one before.
    AdvanceTo(140);
    // Each value holds for 150 ms, so the changes fall at 150 and 300 ms. The samples lie 10 ms to
    // either side of them: 140 sees the first value fully grown, 160 the second value.
    EXPECT_FLOAT_EQ(bonusLabel->GetScaleX(), 1.0f);
    AdvanceTo(160);
    EXPECT_EQ(bonusLabel->GetText(), "20");
    AdvanceTo(290);
    EXPECT_FLOAT_EQ(bonusLabel->GetScaleX(), 1.2f);
    AdvanceTo(310);
    EXPECT_EQ(bonusLabel->GetText(), "30");
    AdvanceTo(440);
    EXPECT_FLOAT_EQ(bonusLabel->GetScaleX(), 1.4f);
    EXPECT_TRUE(floaters[0]->IsStarted());
    // Three bonuses take 450 ms, then 300 ms pass before the next turn.
    AdvanceTo(740);
    // The second turn is due at 450 + 300 = 750 ms, between the samples at 740 and 770.
    EXPECT_FALSE(floaters[1]->IsStarted());
    AdvanceTo(770);
    EXPECT_TRUE(floaters[1]->IsStarted());

    // Faded out and removed 4001 ms plus twice its bonus time after the chain start.
    AdvanceTo(4880);
    // The bonus time is 450 ms, so the removal is due at 4001 + 2 * 450 = 4901 ms, between the
    // samples at 4880 and 4920.
    EXPECT_FALSE(ReadyForRemove(floaters[0]));
    AdvanceTo(4920);
    EXPECT_TRUE(ReadyForRemove(floaters[0]));
    EXPECT_TRUE(floaters[0]->IsObsolete());
    EXPECT_FALSE(floaters[0]->IsVisible());
}

// Five floaters share one sequence: two of tag 1, one of tag 2, and two of tag 3 of which the
// later cannot start for 5 s. One long tick of the layer then shows which of them move.
TEST_F(BonusFloaterTest, TheLayerRaisesTheLastFloaterOfEachTagAndLetsEmptySequencesGo) {
    Build("{ text = 'a', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 1);
    Build("{ text = 'b', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 1);
    Build("{ text = 'c', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 2);
    Build("{ text = 'd', doScale = false }", shift->GetAnimationRoot(), 0, {}, 0, 3);
    // A later floater of tag 3 still waits for its turn: its tag holds still.
    Build("{ text = 'e', doScale = false }",
          shift->GetAnimationRoot()->AtEnd(std::make_shared<KX::ModifierDelay>(5000)), 0, {}, 0, 3);
    layer->AddSequence(sequence);
    // A short advance is enough to start the sequence and the floaters on the root, while 'e'
    // stays behind its delay of 5000 ms.
    AdvanceTo(10);
    ASSERT_TRUE(sequence->IsStarted());
    // Heights are noted before the layer ticks, since y grows downwards and the rise is the old y
    // less the new one.
    std::vector<float> before;
    for (BonusFloater* floater : floaters) before.push_back(floater->GetY());
    // Ticking only the layer keeps the animation time still, so the movement measured is the
    // layer's own: 90 units for these 1000 ms.
    layer->Tick(1000);
    // 'a' is carried up by the stack under it, 'd' waits for 'e'.
    const std::vector<float> rise = {90.0f, 90.0f, 90.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < floaters.size(); ++i) EXPECT_FLOAT_EQ(before[i] - floaters[i]->GetY(), rise[i]) << i;

    // With each floater marked, the next tick of the layer marks the sequence that held them, so
    // an emptied sequence needs no caller to remove it.
    for (BonusFloater* floater : floaters) MarkReadyForRemove(floater);
    layer->Tick(16);
    EXPECT_TRUE(ReadyForRemove(sequence.Get()));
}

// Calls AddCoinJump directly, with an empty carrier floater and a plain sprite as the target, and
// checks what it hands back as well as the coin it launches.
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
    // A coin jump takes no turn in the chain: the modifier passed in comes back unchanged, so
    // whatever is queued next does not wait for the flight.
    EXPECT_EQ(next, root);
    EXPECT_EQ(carrier->GetTag(), 4);
    EXPECT_EQ(carrier->GetText(), " ");
    // The coin jump picks its sound like a floater but leaves the counter be.
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"b"});
    EXPECT_EQ(counter, 2);

    // Counts visible sprites next to the target. Other sprites may live in the game layer too, so
    // the checks compare with the count taken before the launch.
    const auto coins = [&] {
        int count = 0;
        for (KX::GameNode* node = level->GetGameLayer()->GetFirstChild(); node; node = node->GetNextSibling())
            count += node != target.Get() && node->IsVisible() && dynamic_cast<KX::Sprite*>(node) ? 1 : 0;
        return count;
    };
    const int before = coins();
    AdvanceTo(20);
    // The coin is up by 20 ms and gone by 560 ms, so its flight of 500 ms begins at once and the
    // delay of 999 in the description does not hold it back.
    EXPECT_EQ(coins(), before + 1);
    AdvanceTo(560);
    EXPECT_EQ(coins(), before);
}

// Samples the coin every 10 ms and compares its height with the straight line from the carrier to
// the target, less a parabola.
TEST_F(BonusFloaterTest, ACoinFliesInAnArcHalfItsHeightAboveTheStraightLineAtItsMiddle) {
    KX::SmartPtr<KX::Sprite> target(new KX::Sprite());
    target->SetLocation(400.0f, 300.0f);
    level->GetGameLayer()->AddChild(target.Get());
    KX::SmartPtr<BonusFloater> carrier(new BonusFloater());
    const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
    carrier->AddCoinJump(*sequence, 1, world.Run("return { coinJump = {} }"), root, root, nullptr, target.Get(), 500,
                         80, false);
    // The carrier is moved only after the jump was set up, yet the coin is expected to leave from
    // the new place. The start must therefore be read after this line as well.
    carrier->SetLocation(100.0f, 500.0f);
    const KX::Pointf start = carrier->GetGlobalCenter();
    KX::Sprite* coin = nullptr;
    int samples = 0;
    for (int t = 10; t < 500; t += 10) {
        AdvanceTo(t);
        // The coin does not exist before the launch, so the search is repeated each step until a
        // sprite other than the target turns up, and that one is then kept.
        for (KX::GameNode* node = level->GetGameLayer()->GetFirstChild(); node && !coin; node = node->GetNextSibling())
            if (node != target.Get() && dynamic_cast<KX::Sprite*>(node)) coin = dynamic_cast<KX::Sprite*>(node);
        if (!coin) continue;
        // Its x runs evenly from the start to the target and tells how far it is.
        const float d = (coin->GetX() - start.x) / (400.0f - start.x);
        // Samples near either end are left out, where the share of the way travelled is close to 0
        // or 1.
        if (d <= 0.05f || d >= 0.95f) continue;
        ++samples;
        const float straight = start.y + (300.0f - start.y) * d;
        // At the middle, d = 0.5, the term is 2 * 80 * 0.5 * 0.5 = 40, half the height of 80 that
        // was passed in. At both ends it is 0, so the arc meets the start and the target.
        EXPECT_NEAR(coin->GetY(), straight - 2.0f * 80.0f * d * (1.0f - d), 1.0f) << t << " ms";
    }
    // Without a lower bound the test would pass with no coin found. The 0.05 to 0.95 stretch of a
    // 500 ms flight gives about 45 samples.
    EXPECT_GE(samples, 30);
}

// The 20 s run from Start in the fixture's constructor, not from the floater built here, and end
// the sequence whatever it still holds.
TEST_F(BonusFloaterTest, ASequenceGoesTwentySecondsAfterItStarted) {
    Build("{ text = 'x' }", shift->GetAnimationRoot(), 0);
    AdvanceTo(19990);
    EXPECT_FALSE(sequence->IsObsolete());
    AdvanceTo(20020);
    EXPECT_TRUE(sequence->IsObsolete());
}

// Its 20 s wait goes with a sequence that goes earlier: the level's tree
// keeps nothing of it for the rest of those 20 s.
TEST_F(BonusFloaterTest, ASequenceGoneEarlyLeavesNoWaitOnTheLevelsTree) {
    const std::shared_ptr<KX::ModifierGroup> root = shift->GetAnimationRoot();
    AdvanceTo(100);
    // Clears finished modifiers first, so the single one left on the root is the wait of the
    // sequence.
    KX::AnimTree::Cleanup(tree);
    ASSERT_EQ(root->GetContents().Count(), 1);
    // Order matters: the mark lets the purge take the sequence out of the layer, and dropping the
    // fixture's own reference then releases it. Only after that can the clean-up find its wait
    // without an owner.
    MarkReadyForRemove(sequence.Get());
    KX::GameNode::PurgeObsolete(layer);
    sequence = nullptr;
    KX::AnimTree::Cleanup(tree);
    EXPECT_EQ(root->GetContents().Count(), 0);
}

// The text is not a printf format. Only the first %s is replaced, %% is not folded into one
// percent sign, and a second %s stays as written.
TEST_F(BonusFloaterTest, TheNumberGoesIntoTheTextAsItIsAndEveryOtherPercentStays) {
    const char* const texts[] = {"'50% %d %n %s'", "'%s%%'", "'%x %s %s'"};
    const char* const shown[] = {"50% %d %n 1,234", "1,234%%", "%x 1,234 %s"};
    for (size_t i = 0; i < 3; ++i) {
        Build(std::string("{ text = ") + texts[i] + " }", shift->GetAnimationRoot(), 1234);
        EXPECT_EQ(floaters.back()->GetText(), shown[i]) << texts[i];
    }
}

// The floater overshoots and swings back. Width is sampled at rest from 350 ms on, while height
// still goes through 1.1, 0.93 and 1.02 before it settles by 1150 ms.
TEST_F(BonusFloaterTest, AFloaterStretchesInOnBothAxesAndSettlesAtItsSize) {
    Build("{ text = 'x' }", shift->GetAnimationRoot(), 1);
    BonusFloater* floater = floaters.back();
    // The starting scale is set while building, before any tick, so the floater never shows at
    // full size before it stretches.
    EXPECT_FLOAT_EQ(floater->GetScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(floater->GetScaleY(), 0.0f);
    struct Sample {
        int ms;
        float x, y;
    } const samples[] = {{150, 1.3f, 1.2f},  {250, 0.9f, 0.9f},   {350, 1.0f, 1.1f},
                         {450, 1.0f, 0.93f}, {1050, 1.0f, 1.02f}, {1150, 1.0f, 1.0f}};
    for (const Sample& sample : samples) {
        AdvanceTo(sample.ms + 10);  // the chain start runs from the next tick
        EXPECT_NEAR(floater->GetScaleX(), sample.x, 0.02f) << sample.ms;
        EXPECT_NEAR(floater->GetScaleY(), sample.y, 0.02f) << sample.ms;
    }
}

// A level with a window and the demo's particle effects as "effects:particles".
const std::string kWindowedParticleScript =
    ProductTest::kScriptWithInput + "{ name = 'ParticleManager' },\n" +
    "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, unitHeight = 768 },\n";

// Holds the display turn in a base class, because bases are built in the order they are listed and
// destroyed in reverse. The turn is thus taken before the product fixture opens its window and
// given back after the window is gone.
struct DisplayTurnFirst {
    KX::Test::DisplayTurn turn;
};

// Fixture for coins that fly to the score marker, with a real window and particle library.
// DisplayTurnFirst has to stay the first base.
class CoinJumpTest : private DisplayTurnFirst, public ProductTest::ProductFixture {
protected:
    CoinJumpTest() : ProductTest::ProductFixture(kWindowedParticleScript) {
        // The trail depends on isPhone, so it gets a known value here. The trail test changes it
        // per case.
        world.Run("texts = texts or {}; texts.DIGIT_GROUPING_SYMBOL = ','; isPhone = false");
        // Without the variable the particle file is looked for below the current directory, so the
        // tests then have to be run from the source root.
        const char* source = std::getenv("KX_SOURCE_DIR");
        world.Content().Write("effects/particles.pyro", GameTest::ReadWholeFile(std::string(source ? source : ".") +
                                                                                "/content/effects/particles.pyro"));
        // Both files must be in the content before LoadResourceLists runs, since the list names
        // the particle file by its path.
        world.Content().Write("script/TestEffects.lua", R"(resourceList = {
            { class = "Pyro", id = "effects", file = "effects/particles.pyro", sections = "particles" } })");
        // With no resource manager the library stays unloaded and the fixture still builds.
        // HasParticles is how a test notices.
        if (KX::ResourceManager* resources = world.App().GetResourceManager().get()) {
            resources->AddResourceListFile("script/TestEffects.lua");
            resources->LoadResourceLists();
        }
        // These tests create floaters through the shift, which needs to be given its floater
        // layer.
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        // The marker is the coins' destination. It is put into the game layer at a fixed place,
        // and Coins looks for flying sprites among its siblings there.
        marker = shift->GetScoreMarker();
        marker->SetLocation(900.0f, 40.0f);
        level->GetGameLayer()->AddChild(marker);
    }

    // The static method Effects further down does not hide the name used here, because lookup of a
    // name before :: passes over functions.
    bool HasParticles() { return static_cast<bool>(Effects::EffectsLibrary()); }

    // Advances in steps of `step` ms up to the time, calling watch after each.
    template <class Watch>
    void Step(int until, int step, Watch watch) {
        // Time runs on in `now` from one call to the next, so `until` is an absolute time. The
        // last step may pass it: with steps of 33 ms, 5000 is reached at 5016.
        for (; now < until;) {
            now += step;
            tree->Advance(step);
            watch(now);
        }
    }

    // Every particle effect under the node that is still there.
    static int Effects(KX::GameNode* node) {
        // Obsolete effects are skipped but their children are still visited, so an effect counts
        // until it is marked for removal, not until it leaves the tree.
        int count = dynamic_cast<KX::ParticleEffect*>(node) && !node->IsObsolete() ? 1 : 0;
        for (KX::GameNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
            count += Effects(child);
        return count;
    }

    // The coins in flight: visible sprites beside the marker.
    int Coins() {
        int count = 0;
        for (KX::GameNode* node = marker->GetParent()->GetFirstChild(); node; node = node->GetNextSibling())
            count += node != marker && node->IsVisible() && dynamic_cast<KX::Sprite*>(node) &&
                             !dynamic_cast<KX::ParticleEffect*>(node)
                         ? 1
                         : 0;
        return count;
    }

    // `more` is pasted in front of the setup entry, so a text passed here must end with a comma to
    // keep the Lua table valid.
    static std::string CoinJumpOf(int duration, const std::string& more = "") {
        return "coinJump = { " + more + " setup = { duration = " + std::to_string(duration) +
               ", minHeight = 40, maxHeight = 60, scaleUpDuration = 100, scaleDownDuration = 100, "
               "startScale = 0.5, midScale = 1.0, endScale = 0.5, theFrameTime = 50 } }";
    }

    KX::GameNode* marker = nullptr;
};

// Every sound modifier below the modifier.
void CollectSounds(const std::shared_ptr<KX::Modifier>& m, std::vector<std::shared_ptr<KX::ModifierSound>>& out) {
    if (auto sound = std::dynamic_pointer_cast<KX::ModifierSound>(m)) out.push_back(sound);
    // Followers of a modifier and the contents of a group are kept in separate lists, so both have
    // to be walked to find a sound nested in either.
    for (const auto& child : m->GetChildren()) CollectSounds(child, out);
    if (auto group = std::dynamic_pointer_cast<KX::ModifierGroup>(m))
        for (const auto& inside : group->GetContents()) CollectSounds(inside, out);
}

// The parameter is the length of a tick in ms, so the same timing is checked at two frame rates.
class ScoreCoinTest : public CoinJumpTest, public ::testing::WithParamInterface<int> {};

// Follows one floater with a score of 1234 from creation to removal, noting the first tick at
// which each event is seen.
TEST_P(ScoreCoinTest, TheScoreCountsAtOnceAndIsShownAsTheCoinLands) {
    const int step = GetParam();
    CmTest::SoundRecorder sounds(true);
    const int before = shift->GetScore().GetValue();
    const int shownBefore = shift->GetScore().GetDisplayedValue();
    KX::SmartPtr<FloaterSequence> batch = shift->CreateFloater(
        world.Run("return { text = '50% %d %n %s', score = 1234, sounds = { 'coin' }, " + CoinJumpOf(500) + " }"));
    ASSERT_TRUE(batch);
    // The sequence hands out only weak references. The lock keeps the floater alive so that its
    // table can still be read after it is marked for removal at about 4 s.
    KX::SmartPtr<BonusFloater> floater = batch->GetFloaters()[0].Lock();
    ASSERT_TRUE(floater);
    EXPECT_EQ(floater->GetText(), "50% %d %n 1,234");
    // The real score jumps on creation, before any time passes. Only the displayed one waits for
    // the coin.
    EXPECT_EQ(shift->GetScore().GetValue() - before, 1234);
    std::vector<std::shared_ptr<KX::ModifierSound>> played;
    CollectSounds(shift->GetAnimationRoot(), played);
    ASSERT_EQ(played.size(), 1u);

    // The coin leaves at 300 ms and flies 500 ms.
    int soundAt = -1, firstShownAt = -1, allShownAt = -1, coinAt = -1, landedAt = -1, readyAt = -1;
    // A value of -1 means not seen yet, and each condition tests for it so that only the first
    // sighting is kept.
    Step(5000, step, [&](int t) {
        const int shown = shift->GetScore().GetDisplayedValue() - shownBefore;
        if (soundAt < 0 && played[0]->HasPlayed()) soundAt = t;
        if (firstShownAt < 0 && shown > 0) firstShownAt = t;
        if (allShownAt < 0 && shown == 1234) allShownAt = t;
        if (coinAt < 0 && Coins() == 1) coinAt = t;
        // A landing needs a launch first, otherwise the empty layer before 300 ms would already
        // count as one.
        if (coinAt >= 0 && landedAt < 0 && Coins() == 0) landedAt = t;
        if (readyAt < 0 && floater->GetTable().Get("readyForRemove").ToBoolean()) readyAt = t;
    });
    // An event can be seen only on a tick, so it may come up to one step late. With 33 ms steps
    // the sound due at 220 is seen at 231, inside 220 to 253.
    const auto within = [step](int at, int from) { return at >= from && at < from + step + 1; };
    EXPECT_TRUE(within(soundAt, 220)) << soundAt;
    EXPECT_TRUE(within(coinAt, 300)) << coinAt;
    // From the launch: shown from 400 ms, all of it by 600 ms, the coin gone at 500 ms.
    EXPECT_TRUE(within(firstShownAt, coinAt + 400)) << firstShownAt;
    // The count starts 400 ms after the launch and takes 200 ms, so the full amount cannot be up
    // before the coin lands at 500 and is due by 600, plus one step.
    EXPECT_GE(allShownAt, coinAt + 500) << allShownAt;
    EXPECT_LE(allShownAt, coinAt + 600 + step) << allShownAt;
    EXPECT_TRUE(within(landedAt, coinAt + 500)) << landedAt;
    EXPECT_TRUE(within(readyAt, 4001)) << readyAt;
    EXPECT_EQ(shift->GetScore().GetDisplayedValue() - shownBefore, 1234);
    // Once the whole amount is displayed, nothing may be left waiting, or it would be added to the
    // display later.
    EXPECT_TRUE(shift->GetScore().GetPending().IsEmpty());
}

// Ticks of 10 ms hit 220 and 300 exactly, while ticks of 33 ms pass them at 231 and 330.
INSTANTIATE_TEST_SUITE_P(Steps, ScoreCoinTest, ::testing::Values(10, 33));

// Covers an amount with fewer units than ticks and one with many units per tick, to show that the
// duration does not grow with the amount.
TEST_F(CoinJumpTest, TheShownScoreCountsUpEvenlyOver200MsHoweverLargeTheAmount) {
    for (const int amount : {7, 500, 10000}) {
        // Each round adds to the same score, so the shown value is measured anew before the next
        // floater.
        const int shownBefore = shift->GetScore().GetDisplayedValue();
        // Score 0 with bonuses: the last bonus counts.
        shift->CreateFloater(world.Run("return { text = '%s', score = 0, bonusScores = { 5, " + std::to_string(amount) +
                                       " }, " + CoinJumpOf(400) + " }"));
        int first = -1;
        Step(now + 1200, 10, [&](int t) {
            const int shown = shift->GetScore().GetDisplayedValue() - shownBefore;
            if (first < 0 && shown > 0) first = t;
            if (first < 0) return;
            // Unit i shows (200 i) / amount ms after the first.
            int due = 0;
            while (due < amount && (200 * static_cast<int64_t>(due)) / amount <= t - first) ++due;
            // For 7, unit 1 is due at 200 / 7 = 28 ms and unit 2 at 57, so 2 units show at 30 ms.
            // For 10000, 50 units share each millisecond, so 550 show at 10 ms.
            EXPECT_EQ(shown, due) << amount << " at " << t;
        });
        EXPECT_GE(first, 0) << amount;
        EXPECT_EQ(shift->GetScore().GetDisplayedValue() - shownBefore, amount);
    }
}

TEST_F(CoinJumpTest, TheTrailFollowsTheCoinOnlyWhereItHasAnEmitterAndNeverOnAPhone) {
    // FAIL ends the test here. Otherwise the cases that expect no trail would pass simply because
    // no effects were loaded.
    if (!HasParticles()) FAIL() << "the demo's particle effects did not load";
    struct Case {
        const char* what;
        const char* phone;
        const char* trail;
        int trails;
    } const cases[] = {{"a trail", "false", "sparkle_table", 1},
                       {"on a phone", "true", "sparkle_table", 0},
                       {"a trail the library lacks", "false", "no_such_trail", 0},
                       // Its emitter would run for ever: the landing switches it off.
                       {"an endless trail", "false", "fairy_dust", 1}};
    for (const Case& c : cases) {
        // Has to be set before the floater is created, and stays in force until the next case
        // overwrites it.
        world.Run(std::string("isPhone = ") + c.phone);
        const int shownBefore = shift->GetScore().GetDisplayedValue();
        const int start = now;
        shift->CreateFloater(world.Run(
            std::string("return { text = '%s', score = 20, ") +
            CoinJumpOf(500, std::string("tailEffect = '") + c.trail + "', startEffect = 'sparkle_burst',") + " }"));
        // The highest count over the flight is kept, since an effect starts partway through and
        // may be over before the last step.
        int trailsInFlight = 0;
        int burstsInFlight = 0;
        // The effects play as nodes of the game and floater layers.
        const auto tickEffects = [&](int) {
            // Advancing the animation tree does not run the particles, so both layers are ticked
            // as well. The 10 ms here must equal the step passed to Step, or effects and coins
            // would drift apart.
            KX::TaskTickUpdate::TickTree(marker->GetParent(), 10);
            KX::TaskTickUpdate::TickTree(level->GetFloaterLayer(), 10);
        };
        // The coin leaves at 300 ms and lands at 800, so 600 is still in mid-flight. By 1000 the
        // landing and the count-up, done at about 900, are both over.
        Step(start + 600, 10, [&](int t) {
            tickEffects(t);
            trailsInFlight = std::max(trailsInFlight, Effects(marker->GetParent()));
            burstsInFlight = std::max(burstsInFlight, Effects(level->GetFloaterLayer()));
        });
        EXPECT_EQ(trailsInFlight, c.trails) << c.what;
        EXPECT_EQ(burstsInFlight, c.trails) << c.what;  // the burst goes with the trail
        Step(start + 1000, 10, tickEffects);
        EXPECT_EQ(shift->GetScore().GetDisplayedValue() - shownBefore, 20) << c.what;
        EXPECT_EQ(Coins(), 0) << c.what;
        // The trail and the burst end by themselves.
        Step(start + 4000, 10, tickEffects);
        EXPECT_EQ(Effects(marker->GetParent()) + Effects(level->GetFloaterLayer()), 0) << c.what;
    }
}

// Two floaters at the same place, each 100 x 40 around its bottom centre.
class FloaterLayerTest : public CoinJumpTest {
protected:
    FloaterLayerTest() {
        layer = level->GetFloaterLayer();
        sequence = shift->StartFloaterSequence();
    }
    // Builds a floater on the root with no bonuses, no sound counter and the target 'none', so
    // that only its place and tag matter to the layer.
    BonusFloater* Add(int tag, float x, float y) {
        KX::SmartPtr<BonusFloater> floater(new BonusFloater());
        const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
        floater->BuildSequence(world.Run("return { text = 'x', doScale = false, target = 'none' }"), root, root, 0,
                               KX::KXVector<int>(), nullptr, -1, -1, 0);
        sequence->AddFloater(floater, tag);
        // A fixed size replaces the one the text would give, so the expected overlaps do not
        // depend on the font.
        floater->SetSize(100.0f, 40.0f);
        floater->SetLocation(x, y);
        return floater.Get();
    }
    void Run(int ticks) {
        // Animation time moves on before the layer places the floaters, both by the same 16 ms.
        for (int i = 0; i < ticks; ++i) {
            tree->Advance(16);
            layer->Tick(16);
        }
    }
    // How far the upper box reaches into the lower one, as a share of their heights.
    static float Overlap(BonusFloater* upper, BonusFloater* lower) {
        // Two boxes 40 high with a share of 0.11 reach 0.11 * 80 = 8.8 units into each other. A
        // gap between them gives a negative value, and the first argument must be the box higher
        // on the screen.
        const KX::Rectf a = upper->GetFloaterRect();
        const KX::Rectf b = lower->GetFloaterRect();
        return (a.y + a.height - b.y) / (a.height + b.height);
    }

    FloaterLayer* layer = nullptr;
    KX::SmartPtr<FloaterSequence> sequence;
};

TEST_F(FloaterLayerTest, ASourcesFloatersStackAndOtherSourcesSlideAway) {
    BonusFloater* first = Add(1, 400.0f, 400.0f);
    BonusFloater* second = Add(1, 400.0f, 400.0f);
    BonusFloater* other = Add(2, 430.0f, 410.0f);
    BonusFloater* beside = Add(3, 520.0f, 405.0f);  // shares only 10 units of width with `other`
    layer->AddSequence(sequence);
    Run(1);
    ASSERT_TRUE(sequence->IsStarted());
    // Gives the layer about a second to push the boxes apart, since they are not separated in a
    // single tick.
    Run(60);
    // The earlier floater of a source sits above the later one, overlapping by 11 %.
    EXPECT_NEAR(Overlap(first, second), 0.11f, 1e-3f);
    // Sources apart: no pair of different tags overlaps by more than that.
    for (BonusFloater* a : {first, second, other, beside})
        for (BonusFloater* b : {first, second, other, beside}) {
            // Floaters of one tag are stacked on purpose and were checked above, so only pairs
            // from different sources count here.
            if (a == b || a->GetTag() == b->GetTag()) continue;
            const KX::Rectf ra = a->GetFloaterRect();
            const KX::Rectf rb = b->GetFloaterRect();
            // Boxes sharing at most 20 units of width count as beside each other. `other` spans
            // 380 to 480 and `beside` 470 to 570, so their 10 shared units are let through.
            const bool sideBySide = ra.x + ra.width - rb.x <= 20.0f || rb.x + rb.width - ra.x <= 20.0f;
            // The loops visit each pair both ways round, so handling only the case with `a` on top
            // still covers them.
            if (ra.y <= rb.y && !sideBySide) {
                EXPECT_LE(Overlap(a, b), 0.111f) << a->GetTag() << b->GetTag();
            }
        }
    // Floaters side by side leave each other be: both rose alike.
    EXPECT_NEAR(other->GetY() - beside->GetY(), 410.0f - 405.0f, 0.5f);
}

// Floaters that each come on their own (a patient's gained hearts, then the
// score of the game that won them) share tag 0 in sequences of their own:
// over one spot they are two sources and come apart, not one blot of text.
TEST_F(FloaterLayerTest, FloatersOfTwoSequencesOverOneSpotComeApartThoughTheirTagsAgree) {
    BonusFloater* hearts = Add(0, 400.0f, 400.0f);
    layer->AddSequence(sequence);
    // The first sequence is handed to the layer before this member is overwritten, because
    // `hearts` is still read at the end.
    sequence = shift->StartFloaterSequence();
    BonusFloater* score = Add(0, 400.0f, 400.0f);
    layer->AddSequence(sequence);
    Run(60);
    ASSERT_TRUE(hearts->IsStarted() && score->IsStarted());
    // Which of the two gives way upwards is left open, and only the distance between them is
    // required.
    const bool heartsAbove = hearts->GetY() < score->GetY();
    BonusFloater* upper = heartsAbove ? hearts : score;
    BonusFloater* lower = heartsAbove ? score : hearts;
    EXPECT_LE(Overlap(upper, lower), 0.111f) << hearts->GetY() << " " << score->GetY();
}

TEST_F(FloaterLayerTest, NothingLeavesTheScreen) {
    const KX::Pointf screen(1024.0f, 768.0f);
    world.App().GetGameWindow()->SetUnitSize(screen.x, screen.y);
    // Locations are bottom centres of boxes 100 x 40, so this one spans x from -130 to -30 and the
    // one at y = -50 spans -90 to -50. Each starts wholly beyond its edge.
    BonusFloater* left = Add(1, -80.0f, 300.0f);
    BonusFloater* right = Add(2, 1100.0f, 600.0f);
    BonusFloater* top = Add(3, 300.0f, -50.0f);
    BonusFloater* bottom = Add(4, 700.0f, 900.0f);
    layer->AddSequence(sequence);
    // The tick that starts them moves each just back over the edge it
    // crossed, up to 30 units beyond the screen above and below.
    Run(1);
    const auto box = [](BonusFloater* floater) { return floater->GetBoundingRectRelativeTo(true, true, nullptr); };
    EXPECT_NEAR(box(left).minX, 0.0f, 0.01f);
    EXPECT_NEAR(box(right).maxX, screen.x, 0.01f);
    EXPECT_NEAR(box(top).minY, -30.0f, 0.01f);
    EXPECT_NEAR(box(bottom).maxY, screen.y + 30.0f, 0.01f);
    // A second tick lets the floaters rise again, and the limits must hold then too, not just on
    // the tick that starts them.
    Run(1);
    for (BonusFloater* floater : {left, right, top, bottom}) {
        EXPECT_GE(box(floater).minX, -0.01f) << floater->GetTag();
        EXPECT_LE(box(floater).maxX, screen.x + 0.01f) << floater->GetTag();
        EXPECT_GE(box(floater).minY, -30.01f) << floater->GetTag();
        EXPECT_LE(box(floater).maxY, screen.y + 30.01f) << floater->GetTag();
    }
}

// With the target 'coins' neither the score nor the bonus counts. With 'score' both do, 50 + 7 =
// 57, and the batch test shows that leaving the target out adds as well.
TEST_F(BonusFloaterTest, OnlyAFloaterForTheScoreAddsToIt) {
    const int before = shift->GetScore().GetValue();
    Build("{ text = '%s', target = 'coins' }", shift->GetAnimationRoot(), 50, {7});
    EXPECT_EQ(shift->GetScore().GetValue(), before);
    Build("{ text = '%s', target = 'score' }", shift->GetAnimationRoot(), 50, {7});
    EXPECT_EQ(shift->GetScore().GetValue(), before + 57);
}

TEST_F(BonusFloaterTest, ItsWaitsPutOffItsTurnItsStretchAndTheNextTurnAndANegativeWaitOnlyHastensItsEnd) {
    const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
    // Only 'x' passes its chain on, to 'y'. 'z' hangs on the root again, so its negative wait is
    // measured from the same start as the waits of 'x'.
    const std::shared_ptr<KX::Modifier> next =
        Build("{ text = 'x', delayBeforeFloaterStarts = 200, delayBeforeScaleBegins = 100 }", root, 1);
    Build("{ text = 'y' }", next, 1);
    Build("{ text = 'z', delayBeforeFloaterStarts = -100 }", root, 1);
    AdvanceTo(20);
    EXPECT_TRUE(floaters[2]->IsStarted()) << "a negative wait is no wait";
    AdvanceTo(280);
    // 'x' is due at 200 + 100 = 300 ms, since both of its waits come before its start, and until
    // then it keeps its starting width of 0.4.
    EXPECT_FALSE(floaters[0]->IsStarted());
    EXPECT_FLOAT_EQ(floaters[0]->GetScaleX(), 0.4f) << "not stretching yet";
    AdvanceTo(330);
    EXPECT_TRUE(floaters[0]->IsStarted());
    EXPECT_GT(floaters[0]->GetScaleX(), 0.4f);
    // The next turn comes 300 ms after its own wait of 200, the stretch's wait not counted.
    AdvanceTo(480);
    // 'y' is due at 200 + 300 = 500 ms, between the samples at 480 and 530.
    EXPECT_FALSE(floaters[1]->IsStarted());
    AdvanceTo(530);
    EXPECT_TRUE(floaters[1]->IsStarted());
    // Removed at 4001 ms less twice the negative wait's 100.
    AdvanceTo(3780);
    // For 'z' the removal falls at 4001 - 2 * 100 = 3801 ms, although its start was not moved
    // forward.
    EXPECT_FALSE(ReadyForRemove(floaters[2]));
    AdvanceTo(3830);
    EXPECT_TRUE(ReadyForRemove(floaters[2]));
    EXPECT_FALSE(floaters[2]->IsVisible());
}

// The zero colours apply only when a number is shown and that number is 0, so 'none' with a score
// of 0 keeps its red.
TEST_F(BonusFloaterTest, TheFontColoursPaintItsLayersAndANumberOfNothingTakesTheZeroColours) {
    // The list has one colour, so only layer 0 turns grey and layer 1 keeps its font colour. A
    // layer that no list names stays opaque white, as the last case shows.
    world.Run("floaters = { zeroFloaterColor = { 0xFF808080 } }");
    const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
    struct Case {
        const char* description;
        int score;
        uint32_t layer0, layer1;
    } const cases[] = {
        {"{ text = '%s', fontColor = { 0xFFFF0000, 0xFF00FF00 } }", 5, 0xFFFF0000u, 0xFF00FF00u},
        {"{ text = '+%s', fontColor = { 0xFFFF0000, 0xFF00FF00 } }", 0, 0xFF808080u, 0xFF00FF00u},
        {"{ text = 'none', fontColor = { 0xFFFF0000 } }", 0, 0xFFFF0000u, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        Build(c.description, root, c.score);
        EXPECT_EQ(floaters.back()->GetLayerColor(0).packed, c.layer0) << c.description;
        EXPECT_EQ(floaters.back()->GetLayerColor(1).packed, c.layer1) << c.description;
    }
}

// Builds one floater per side. The value 1234 reaches the extra label through its own argument and
// is grouped like the score.
TEST_F(BonusFloaterTest, TheExtraLabelShowsItsValueBesideTheNumberOnTheSideItNames) {
    const std::shared_ptr<KX::Modifier> root = shift->GetAnimationRoot();
    for (const bool right : {true, false}) {
        KX::SmartPtr<BonusFloater> floater(new BonusFloater());
        floater->BuildSequence(world.Run(std::string("return { text = '%s', width = 80, height = 20, extraText = { "
                                                     "text = 'x%s', rightDisplacement = ") +
                                         (right ? "true" : "false") + " } }"),
                               root, root, 5, KX::KXVector<int>(), nullptr, 1234, -1, 0);
        sequence->AddFloater(floater, 0);
        KX::Label* extra = floater->GetExtraLabel();
        ASSERT_NE(extra, nullptr);
        // With a width of 0 both sides would lie at x = 0, and the position check below could not
        // tell them apart.
        ASSERT_GT(floater->GetWidth(), 0.0f);
        EXPECT_EQ(extra->GetText(), "x1,234");
        // The label is anchored by the edge that faces the number, so a longer text grows away
        // from the number instead of over it.
        EXPECT_EQ(extra->GetAnchor().kind, right ? KX::AnchorPoint::Left : KX::AnchorPoint::Right);
        EXPECT_FLOAT_EQ(extra->GetX(), (right ? 0.5f : -0.5f) * floater->GetWidth()) << right;
    }
}

}  // namespace
