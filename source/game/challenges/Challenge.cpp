/*
 * Holds the shared machinery of a shift's challenge: reading its description, changing its count
 * and passing the result on. A change of count goes through the alert state, then the level, then
 * the goal check, which asks the manager to complete. The manager, the level and the bar are each
 * looked up or tested for null before use, so a rule also works while one of them is absent. The
 * factory makes a rule that counts script triggers.
 */
#include "source/game/challenges/Challenge.h"

#include <algorithm>

#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kAlertBlinkMs = 200;
constexpr const char* kAlertFill = "challenge_fill_red:gamescene";
constexpr const char* kNormalFill = "challenge_fill:gamescene";

ChallengeBar* CurrentBar() {
    MazLevel* level = MazLevel::GetCurrent();
    return level ? level->GetChallengeBar() : nullptr;
}

// The plain rule: each "challenge" trigger of the level counts one.
class PlainChallenge : public Challenge {
public:
    // Goes through SetProgress, so with a goal of 3 the third trigger also completes the challenge
    // at once when a manager is set.
    void OnChallengeTrigger(const KX::LuaVar&) override { SetProgress(m_Progress + 1); }
};

}  // namespace

// The name has to match the one given to DefineLuaClass in RegisterLuaClass. Rule classes derived
// from this one pass through here too.
Challenge::Challenge() { BindLuaClass("Challenge"); }

Challenge::~Challenge() = default;

// Keys that are absent leave the field defaults in place: a goal of 1 and a visible bar.
void Challenge::Setup(const KX::LuaVar& description) {
    KX::LuaObject::Setup(description);
    if (!description.IsTable()) return;
    description.TryGetString(KX::utf8string("description"), m_Description);
    // Any goal that is there counts as a number: a word gives 0.
    const KX::LuaVar goal = description.Get("goal");
    if (!goal.IsNil()) m_Goal = static_cast<int>(goal.ToNumberOrZero());
    description.TryGetString(KX::utf8string("id"), m_Id);
    description.TryGetBool(KX::utf8string("bar"), m_ShowProgress);

    // The icons matter only where there is a bar to show them.
    if (!CurrentBar()) return;
    KX::utf8string spriteName;
    if (description.TryGetString(KX::utf8string("spriteName"), spriteName)) {
        MazLevel* level = MazLevel::GetCurrent();
        SpriteExt* sprite = level ? level->GetSpriteExt(spriteName) : nullptr;
        if (sprite) m_BarIcon = sprite->GetImage();
        // A given spriteName settles the icon even if no such sprite is found; challengeBarIcon is
        // then not looked at.
        return;
    }
    KX::utf8string iconName;
    if (description.TryGetString(KX::utf8string("challengeBarIcon"), iconName) && !iconName.IsEmpty()) {
        KX::Application* app = GetApp();
        KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
        if (resources) m_BarIcon = resources->GetImage(iconName);
    }
}

// With a goal of 5, a count of 7 gives 5 and a count of -2 gives 0.
int Challenge::ClampedProgress() const { return m_Progress <= 0 ? 0 : std::min(m_Progress, m_Goal); }

// Stores the value unclamped, so the count may pass the goal or fall below 0; ClampedProgress does
// the limiting where it is wanted.
void Challenge::SetProgress(int value) {
    if (m_Manager && m_Manager->IsCompleted()) return;
    if (value == m_Progress) return;
    const bool rose = value > m_Progress;
    m_Progress = value;
    const float alertFraction = GetAlertFraction();
    if (alertFraction > 0.0f) {
        // With a fraction of 0.3 and a goal of 10, a count of 2 is in alert and a count of 4 is
        // not. The bar is touched only when the state flips, so the blink is not restarted on each
        // change.
        const bool alert = alertFraction > static_cast<float>(m_Progress) / static_cast<float>(m_Goal);
        if (alert != m_InAlert) {
            m_InAlert = alert;
            ShowAlertFill(alert);
        }
    }
    TellLevelOfProgress(BlinksOnProgress() && rose);
    // Comes last, so the level has heard of the final count before the manager is asked to
    // complete.
    CheckGoalReached();
}

// RecalculateProgress is expected to write m_Progress directly, without SetProgress, as the level
// is told here. Comparing clamped counts keeps moves past the goal quiet: with a goal of 5, going
// from 7 to 8 tells the level nothing.
void Challenge::UpdateProgress() {
    const int before = ClampedProgress();
    RecalculateProgress();
    const int after = ClampedProgress();
    if (before != after) TellLevelOfProgress(m_Progress < before);
    CheckGoalReached();
}

void Challenge::CheckGoalReached() {
    // A rule that passes unless failed is not completed here by default, because CompletesOnGoal
    // then answers false.
    if (m_Manager && CompletesOnGoal() && m_Progress >= m_Goal) m_Manager->Complete();
}

void Challenge::ShowAlertFill(bool alert) {
    ChallengeBar* bar = CurrentBar();
    if (!bar) return;
    if (alert) {
        bar->StartBlink(-1, kAlertBlinkMs);
        bar->SetFillImage(KX::utf8string(kAlertFill));
    } else {
        bar->StopBlink();
        bar->SetFillImage(KX::utf8string(kNormalFill));
    }
}

void Challenge::TellLevelOfProgress(bool blink) {
    if (MazLevel* level = MazLevel::GetCurrent()) level->OnChallengeProgress(blink);
}

// --- shared behaviours ---

bool Challenge::FirstStarScoreReached() {
    MazLevel* level = MazLevel::GetCurrent();
    // Compares the displayed score, so the answer follows what the player sees.
    return level && level->GetScore().GetDisplayedValue() >= level->star1Score;
}

// A value of 1 fails the challenge, a value of 2 does not.
void Challenge::FailBelowTwo(int value) {
    if (value < 2) FailNow();
}

void Challenge::FailNow() {
    if (m_Manager) m_Manager->Fail(kFailDelayMs);
}

// Writes the count without telling the level or checking the goal, which makes it fit for use
// inside RecalculateProgress. Fractions are cut off: a level time of 12500 and a mark of 4000 give
// 8. Once the manager is settled as completed the count stays frozen.
void Challenge::SetSecondsSince(float markMs) {
    if (!m_Manager || m_Manager->IsCompleted() || m_Manager->IsCompletedAtEnd()) return;
    m_Progress = static_cast<int>((m_Manager->GetLevelTime() - markMs) / 1000.0f);
}

// --- factory and script class ---

std::shared_ptr<KX::BaseObject> Challenge::ChallengeFactory::Create(const KX::LuaVar& description) {
    auto rule = std::make_shared<PlainChallenge>();
    rule->Setup(KX::LuaVar(description));
    rule->Layout();
    return rule;
}

void Challenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<Challenge> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "Challenge", "LuaObject"));
    (void)binder;
}
