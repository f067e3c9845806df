// The score bar and its stars: how far the bar fills and where its marker
// stands for a shown score, the score label, where the star marks sit, and
// which star is celebrated and reported to the challenge as the score moves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Label.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Writes down the stars it hears of.
class StarChallenge : public Challenge {
public:
    bool OnStarReached(int stars) override {
        reported.push_back(stars);
        return false;
    }
    std::vector<int> reported;
};

// The level controller with a challenge and a HUD set by the test: a bar
// at (100, 50), 800 wide, with its star marks at a quarter, a half and
// three quarters of it; thresholds 100, 200, 300, full at 400.
class ScoreLevel : public MazLevel {
public:
    ChallengeManager* GetChallengeManager() override { return &challenges; }

    void BuildHud() {
        m_ScoreBar = new KX::Sprite(100.0f, 50.0f, 800.0f, 20.0f);
        m_ScoreMarker = new KX::GameNode();
        for (int i = 0; i < 3; ++i) m_StarIndicators[i] = new KX::Sprite(300.0f + 200.0f * i, 20.0f, 10.0f, 10.0f);
        m_ScoreText = new KX::Sprite(10.0f, 0.0f, 60.0f, 20.0f);
        m_ScoreValue = new KX::Label();
        star1Score = 100;
        star2Score = 200;
        star3Score = 300;
        m_ScoreBarMax = 400;
    }
    // The bar stands upright at (100, 100), 400 high, its marks rising from its bottom.
    void StandBarAtSide() {
        isGuiAtSide = true;
        m_ScoreBar = new KX::Sprite(100.0f, 100.0f, 20.0f, 400.0f);
        for (int i = 0; i < 3; ++i) m_StarIndicators[i]->SetY(400.0f - 100.0f * i);
    }
    void Show(int score) {
        m_Score.SetValues(score, score);
        UpdateScoreFloaters();
    }
    void DropStar(int index) { m_StarIndicators[index] = nullptr; }

    KX::Sprite* Bar() const { return m_ScoreBar.Get(); }
    KX::GameNode* Marker() const { return m_ScoreMarker.Get(); }
    KX::Sprite* Star(int index) const { return m_StarIndicators[index].Get(); }
    KX::Label* Value() const { return dynamic_cast<KX::Label*>(m_ScoreValue.Get()); }

    ChallengeManager challenges;
};

class MazLevelScoreTest : public CmTest::ObjectFixture {
public:
    MazLevelScoreTest() : ObjectFixture("Level", CmTest::kScriptWithEffects) {
        EXPECT_TRUE(UseDemoEffects());
        shift = new ScoreLevel();
        Adopt(shift);
        shift->SetTopLayer(shift->GetLayer(8));
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        shift->challenges.SetCurrentChallenge(challenge);
        shift->BuildHud();
        world.Run("texts = texts or {}; texts.DIGIT_GROUPING_SYMBOL = '.'");
        world.Run("floaters = { generic = { text = '', textSize = 17 } }");
        tree = KX::AnimTree::GetGlobal();
        if (tree) tree->AtEnd(shift->GetAnimationRoot());
    }

    KX::Rectf Clip() const {
        const auto& shape = shift->Bar()->GetClipShape();
        return shape ? shape->GetBounds() : KX::Rectf(0.0f, 0.0f, -1.0f, -1.0f);
    }
    // "frame/tag" of each star mark.
    std::string Stars() const {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            text += (i ? " " : "") + std::to_string(shift->Star(i)->GetFrame()) + "/" +
                    std::to_string(shift->Star(i)->GetTag());
        }
        return text;
    }
    // The sounds asked for since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> asked = sounds.asked;
        sounds.asked.clear();
        return asked;
    }
    int Floaters() const { return shift->GetFloaterLayer()->GetSequences().Count(); }
    // The particle effects right under the node.
    int EffectsUnder(KX::GameNode* node) const {
        int count = 0;
        for (KX::GameNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
            count += dynamic_cast<KX::ParticleEffect*>(child) ? 1 : 0;
        return count;
    }
    void AdvanceTo(int ms) {
        for (; now < ms; now += 10) tree->Advance(10);
    }
    void Run(const std::string& code) { world.Run(code); }
    // A scene shown with a dialog of that name.
    void OpenDialog(const char* name) {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        world.Run("scenes = scenes or {} scenes.probe = { class = 'Scene' }");
        scenes->GotoScene("probe", 0, 0);
        for (int frame = 0; frame < 5 && !scenes->GetActiveScene(); ++frame) scenes->Update(16);
        ASSERT_TRUE(scenes->GetActiveScene());
        KX::SmartPtr<KX::Dialog> dialog(new KX::Dialog());
        dialog->SetName(name);
        scenes->GetActiveScene()->AddToDialogs(dialog);
    }

    CmTest::SoundRecorder sounds;
    ScoreLevel* shift = nullptr;
    std::shared_ptr<StarChallenge> challenge = std::make_shared<StarChallenge>();
    std::shared_ptr<KX::AnimTree> tree;
    int now = 0;
};

TEST_F(MazLevelScoreTest, TheBarFillsBetweenTheStarMarksAndItsMarkerStopsAt800) {
    struct Case {
        int score;
        float fill;
        float markerX;
    } const cases[] = {
        {0, 0.0f, 100.0f},     {50, 100.0f, 200.0f},  {100, 200.0f, 300.0f},  {250, 500.0f, 600.0f},
        {350, 700.0f, 800.0f}, {400, 800.0f, 800.0f}, {1000, 800.0f, 800.0f},
    };
    for (const Case& c : cases) {
        shift->Show(c.score);
        const KX::Rectf clip = Clip();
        EXPECT_FLOAT_EQ(clip.x, 100.0f) << c.score;
        EXPECT_FLOAT_EQ(clip.width, c.fill) << c.score;
        EXPECT_FLOAT_EQ(shift->Marker()->GetX(), c.markerX) << c.score;
        EXPECT_FLOAT_EQ(shift->Marker()->GetY(), 60.0f) << c.score;
    }

    // Upright, the bar fills upwards from its bottom at 500.
    shift->StandBarAtSide();
    shift->Show(250);
    const KX::Rectf clip = Clip();
    EXPECT_FLOAT_EQ(clip.y, 250.0f);
    EXPECT_FLOAT_EQ(clip.height, 250.0f);
    EXPECT_FLOAT_EQ(shift->Marker()->GetX(), 110.0f);

    // Without a star mark the bar is left as it was; the label still follows.
    shift->DropStar(1);
    shift->Show(12345);
    EXPECT_FLOAT_EQ(Clip().height, 250.0f);
    EXPECT_EQ(shift->Value()->GetText().Bytes(), "12.345");
    EXPECT_FLOAT_EQ(shift->Value()->GetX(), 75.0f);
}

TEST_F(MazLevelScoreTest, StarMarksSitAlongTheBarAndAtItsStartWithoutAThirdStar) {
    EXPECT_FLOAT_EQ(shift->GetScoreBarPosition(150.0f, 0), 100.0f + 400.0f - 30.0f);
    EXPECT_FLOAT_EQ(shift->GetScoreBarPosition(300.0f, 0), 100.0f + 800.0f - 30.0f);
    for (const int t3 : {0, -5}) {
        shift->star3Score = t3;
        const float x = shift->GetScoreBarPosition(150.0f, 0);
        EXPECT_TRUE(std::isfinite(x)) << t3;
        EXPECT_FLOAT_EQ(x, 70.0f) << t3;
    }
}

TEST_F(MazLevelScoreTest, AJumpPastTwoStarsCelebratesTheHigherAndReportsBoth) {
    shift->Show(50);
    EXPECT_EQ(Stars(), "0/0 0/0 0/0");
    EXPECT_TRUE(Sounds().empty());

    shift->Show(250);
    EXPECT_EQ(Stars(), "2/1 2/1 0/0");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"2star_score_reached:sound"});
    EXPECT_EQ(challenge->reported, (std::vector<int>{1, 2}));
    EXPECT_EQ(Floaters(), 1);

    // Nothing new: the first star is never celebrated afterwards.
    shift->Show(260);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(challenge->reported.size(), 2u);

    // The star at exactly its threshold; the first star's sound is named after three.
    shift->Show(300);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"1star_score_reached:sound"});
    EXPECT_EQ(challenge->reported.back(), 3);

    // A penalty clears a star; reaching it again celebrates it again.
    shift->Show(150);
    EXPECT_EQ(Stars(), "2/1 0/0 0/0");
    shift->Show(200);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"2star_score_reached:sound"});
    shift->Show(0);
    shift->Show(100);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"3star_score_reached:sound"});
    EXPECT_EQ(challenge->reported, (std::vector<int>{1, 2, 3, 2, 1}));
}

TEST_F(MazLevelScoreTest, ACelebrationBurstsAfter400MsAndSparklesAtTheStarAfter2800Ms) {
    shift->Show(100);
    KX::GameNode* top = shift->GetTopLayer();
    AdvanceTo(390);
    EXPECT_EQ(EffectsUnder(top), 0);
    AdvanceTo(420);
    ASSERT_EQ(EffectsUnder(top), 1);
    auto* burst = dynamic_cast<KX::ParticleEffect*>(top->GetFirstChild());
    EXPECT_FLOAT_EQ(burst->GetX(), 1213.5f);
    EXPECT_FLOAT_EQ(burst->GetScaleX(), 2.0f);
    EXPECT_EQ(EffectsUnder(shift->Star(0)), 0);
    AdvanceTo(2790);
    EXPECT_EQ(EffectsUnder(shift->Star(0)), 0);
    AdvanceTo(2820);
    EXPECT_EQ(EffectsUnder(shift->Star(0)), 1);
}

struct UncountedCase {
    const char* name;
    void (*prepare)(MazLevelScoreTest&);
};

void PrintTo(const UncountedCase& c, std::ostream* out) { *out << c.name; }

class MazLevelUncountedStars : public MazLevelScoreTest, public ::testing::WithParamInterface<UncountedCase> {};

TEST_P(MazLevelUncountedStars, NoStarIsCelebratedOrReportedButTheMarksFollowTheScore) {
    GetParam().prepare(*this);
    shift->Show(250);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(challenge->reported.empty());
    EXPECT_EQ(Floaters(), 0);
    EXPECT_EQ(Stars(), "2/1 2/1 0/0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MazLevelUncountedStars,
    ::testing::Values(UncountedCase{"ShiftClosing", [](MazLevelScoreTest& t) { t.OpenDialog("shift_close"); }},
                      UncountedCase{"NotAGameplayLevel",
                                    [](MazLevelScoreTest& t) { t.Run("level.isGamePlayLevel = false"); }},
                      UncountedCase{"FirstStarAtZero", [](MazLevelScoreTest& t) { t.shift->star1Score = 0; }}),
    [](const ::testing::TestParamInfo<UncountedCase>& info) { return std::string(info.param.name); });

}  // namespace
