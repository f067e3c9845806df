// The score bar and its stars: the bar fills towards the star marks as the
// shown score grows, the label shows the score, and each star is celebrated
// once when the score first reaches it (a text floater, a sound, a burst and
// sparkles at the star) and reported to the shift's challenge.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/widgets/Label.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kStarCount = 3;
// What the stars' frames and tags are when reached, and when not.
constexpr int kReachedFrame = 2;
constexpr int kUnreachedFrame = 0;
constexpr int kReachedTag = 1;
// The horizontal marker never runs past this x; the vertical one never above this y.
constexpr float kMarkerLimit = 800.0f;
// The clip rectangle is cut to the fill along the bar alone. Across it, it runs from -1000 to
// 3000, so the bar's thickness is not clipped.
constexpr float kClipReach = 1000.0f;
constexpr float kClipSpan = 4000.0f;
constexpr float kLabelGap = 5.0f;

const char* const kShiftCloseDialog = "shift_close";
const char* const kParticleLibrary = "effects:particles";
constexpr int kCelebrationStepMs = 400;
constexpr int kCelebrationPauseMs = 2000;
constexpr float kStarParticleScale = 2.0f;
constexpr float kFloaterRise = 50.0f;
constexpr float kBurstX = 1213.5f;
constexpr float kBurstScale = 2.0f;

struct StarCelebration {
    const char* effect;
    const char* text;
    const char* sound;
    const char* burst;
};
// The first star plays the sound named after three stars and the third the
// one named after one: the names count the stars still to go.
constexpr StarCelebration kStarCelebrations[kStarCount] = {
    {"got_target", "MONEY_1STAR_REACHED", "3star_score_reached:sound", "target_reached"},
    {"got_expert", "MONEY_2STAR_REACHED", "2star_score_reached:sound", "expert_reached"},
    {"got_expert", "MONEY_3STAR_REACHED", "1star_score_reached:sound", "expert_reached"},
};

// Gives null when there is no application or no resource manager yet.
std::shared_ptr<KX::ParticleLibrary> EffectsLibrary() {
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    return resources ? resources->GetParticleLibrary(KX::utf8string(kParticleLibrary)) : nullptr;
}

// (v - a) / (b - a); 1 when the bounds are equal.
float InverseLerp(int a, int b, int v) { return a == b ? 1.0f : static_cast<float>(v - a) / static_cast<float>(b - a); }

}  // namespace

// Maps the score to a fill from 0 to 1, piecewise linear so that the bar's end meets each star
// exactly where it is drawn. With marks 1000, 2000, 3000, 4000 and stars at 0.25, 0.5, 0.75, a
// score of 1500 gives 0.25 + 0.25 * 0.5 = 0.375. With challenge set, one straight piece runs from
// the first star to the end: 2500 gives 0.25 + 0.75 * 0.5 = 0.625. Scores past the last mark are
// held at 1.
float ScoreBarFill(int score, const int t[4], const float p[3], bool challenge) {
    if (score < t[0]) return p[0] * InverseLerp(0, t[0], score);
    if (challenge) return p[0] + (1.0f - p[0]) * InverseLerp(t[0], t[3], std::min(score, t[3]));
    if (score < t[1]) return p[0] + (p[1] - p[0]) * InverseLerp(t[0], t[1], score);
    if (score < t[2]) return p[1] + (p[2] - p[1]) * InverseLerp(t[1], t[2], score);
    return p[2] + (1.0f - p[2]) * InverseLerp(t[2], t[3], std::min(score, t[3]));
}

// Linear scale on which the third star's score lies at the bar's right end. With left 100, width
// 400 and star3Score 2000, a score of 500 gives 100 + 400 * 25 / 100 = 200, plus the marker
// offset.
float MazLevel::GetScoreBarPosition(float score, int /*ignored*/) {
    const float left = m_ScoreBar ? m_ScoreBar->GetLeft() : 0.0f;
    // A level without a third star has no scale: its marks sit at the bar's start.
    if (star3Score <= 0) return left + m_StarMarkerOffsetX;
    const float width = m_ScoreBar ? m_ScoreBar->GetWidth() : 0.0f;
    return left + width * (score * 100.0f / static_cast<float>(star3Score)) / 100.0f + m_StarMarkerOffsetX;
}

// Works from the displayed score, not from a final total. The star tags carry state from one call
// to the next: they are compared first and rewritten at the end, and that order is what makes a
// star count as newly reached.
void MazLevel::UpdateScoreFloaters() {
    const int s = m_Score.GetDisplayedValue();
    const int thresholds[kStarCount + 1] = {star1Score, star2Score, star3Score, m_ScoreBarMax};
    const bool allStars = m_StarIndicators[0] && m_StarIndicators[1] && m_StarIndicators[2];

    // The fill needs all three indicators, because their places on screen define its scale.
    if (m_ScoreBar && allStars && m_ScoreBarMax > 0) UpdateScoreBarFill(s, thresholds);

    if (auto* value = dynamic_cast<KX::Label*>(m_ScoreValue.Get())) {
        value->SetText(KX::FormatGroupedInteger(s, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL"))));
        // Placed after the text is set, against the caption's right edge: a caption at 20 that is
        // 100 wide puts the value at 125.
        if (m_ScoreText) value->SetX(m_ScoreText->GetX() + m_ScoreText->GetWidth() + kLabelGap);
    }

    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const bool closing = scene && scene->HasDialog(KX::utf8string(kShiftCloseDialog));
    // While the closing dialog is up nothing is celebrated or reported, but the loop at the end
    // still updates the tags. A star reached in that time is therefore not made up for later.
    if (!closing && m_IsGamePlayLevel && star1Score >= 1 && allStars) {
        bool reached[kStarCount];
        bool newlyReached[kStarCount];
        for (int i = 0; i < kStarCount; ++i) {
            reached[i] = m_StarIndicators[i]->GetTag() == kReachedTag;
            // A jump from 0 to 2500 with marks at 1000, 2000 and 3000 marks stars 1 and 2 as new.
            // Star 2 alone is celebrated, while the manager hears of 1 and then 2.
            newlyReached[i] = s >= thresholds[i] && !reached[i];
        }
        // One celebration a tick: the highest star newly reached.
        for (int i = kStarCount - 1; i >= 0; --i) {
            if (newlyReached[i]) {
                CelebrateStar(i + 1);
                break;
            }
        }
        // The challenge hears of every star, lowest first.
        if (ChallengeManager* manager = GetChallengeManager()) {
            for (int i = 0; i < kStarCount; ++i) {
                if (newlyReached[i]) manager->OnStarReached(i + 1);
            }
        }
    }

    // Must stay after the checks above, which read the old tags. Runs for whatever indicators
    // exist, even when the set is incomplete.
    for (int i = 0; i < kStarCount; ++i) {
        KX::Sprite* indicator = m_StarIndicators[i].Get();
        if (!indicator) continue;
        const bool on = s >= thresholds[i];
        indicator->SetFrame(on ? kReachedFrame : kUnreachedFrame);
        indicator->SetTag(on ? kReachedTag : 0);
    }
}

// The caller guarantees the bar and all three indicators, which are used here without a check.
void MazLevel::UpdateScoreBarFill(int s, const int thresholds[4]) {
    KX::Sprite& bar = *m_ScoreBar;
    const float origin = isGuiAtSide ? bar.GetBottom() : bar.GetLeft();
    const float length = isGuiAtSide ? bar.GetHeight() : bar.GetWidth();
    float positions[kStarCount] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kStarCount; ++i) {
        const KX::Sprite& indicator = *m_StarIndicators[i];
        const float at = isGuiAtSide ? indicator.GetY() : indicator.GetX();
        // Distance from the bar's start as a share of its length, the unit ScoreBarFill expects.
        // The absolute value lets the same formula serve the upright bar, where y falls as the bar
        // rises.
        positions[i] = length != 0.0f ? std::fabs(at - origin) / length : 0.0f;
    }
    const float fill = ScoreBarFill(s, thresholds, positions, false) * length;
    if (isGuiAtSide) {
        // The upright bar fills from its bottom: with the bottom at 1400, height 600 and half
        // filled, the clip runs from y 1100 to 1400 and the marker sits at 1100.
        bar.SetClipRect(KX::Rectf(-kClipReach, origin - fill, kClipSpan, fill));
        if (m_ScoreMarker) m_ScoreMarker->SetLocation(bar.GetCenterX(), std::max(origin - fill, kMarkerLimit));
    } else {
        bar.SetClipRect(KX::Rectf(origin, -kClipReach, fill, kClipSpan));
        if (m_ScoreMarker) m_ScoreMarker->SetLocation(std::min(origin + fill, kMarkerLimit), bar.GetCenterY());
    }
}

// Takes a star from 1 to 3 whose indicator exists; UpdateScoreFloaters checks this first. The
// floater and the sound start at once, while burst and sparkles go through the animation chain and
// are left out when there is no animation root.
void MazLevel::CelebrateStar(int star) {
    const StarCelebration& celebration = kStarCelebrations[star - 1];
    KX::Sprite* indicator = m_StarIndicators[star - 1].Get();

    if (std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot()) {
        // The chain waits 400 ms, fires the burst, then waits 2000 and 400 ms before the sparkles,
        // which thus come 2800 ms after it begins. Each step hangs on the one before, so chain
        // must be reassigned every time.
        std::shared_ptr<KX::Modifier> chain = root->AtEnd(std::make_shared<KX::ModifierDelay>(kCelebrationStepMs));
        // The burst runs later, when the level or its top layer may be gone. Weak pointers let it
        // do nothing then, instead of keeping either alive.
        KX::WeakPtr<MazLevel> level(this);
        KX::WeakPtr<KX::GameNode> layer(m_TopLayer.Get());
        auto burst = KX::CreateFunctionModifier([level, layer, star]() {
            KX::SmartPtr<MazLevel> self = level.Lock();
            KX::SmartPtr<KX::GameNode> top = layer.Lock();
            if (self && top) self->PlayStarBurst(top.Get(), star);
        });
        burst->SetClient(m_TopLayer.Get());
        chain = chain->AtEnd(burst);
        chain = chain->AtEnd(std::make_shared<KX::ModifierDelay>(kCelebrationPauseMs));
        chain = chain->AtEnd(std::make_shared<KX::ModifierDelay>(kCelebrationStepMs));
        chain->AtEnd(KX::CreateParticlesModifierAt(indicator, EffectsLibrary(), KX::utf8string(celebration.effect),
                                                   kStarParticleScale));
    }

    const KX::Pointf centre = indicator->GetGlobalCenter();
    CreateTextFloater(KX::utf8string(celebration.text), centre.x, centre.y - kFloaterRise);
    PlaySampleByName(KX::utf8string(celebration.sound), 1.0f, 0.0f, 1.0f);
}

// Adds a started effect to the layer, halfway down the window. The local pointer holds the effect
// until the layer shares it.
void MazLevel::PlayStarBurst(KX::GameNode* layer, int star) {
    if (!layer || star < 1 || star > kStarCount) return;
    KX::SmartPtr<KX::ParticleEffect> effect(
        new KX::ParticleEffect(EffectsLibrary(), KX::utf8string(kStarCelebrations[star - 1].burst)));
    KX::Application* app = GetApp();
    const auto& window = app ? app->GetGameWindow() : nullptr;
    effect->SetLocation(kBurstX, window ? window->GetUnitHeight() * 0.5f : 0.0f);
    effect->SetUniformScale(kBurstScale);
    effect->Start();
    layer->AddChildShared(KX::SmartPtr<KX::GameNode>(effect.Get()));
}
