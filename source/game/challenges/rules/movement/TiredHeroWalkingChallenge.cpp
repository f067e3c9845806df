/*
 * Runs a meter from 0 to 1 that rises while the hero walks and falls while it does not, with
 * separate rates for the rested and the tired hero. Update moves the meter and calls BecomeTired
 * at the full end or BecomeRested at the empty end; in between the hero keeps its present state.
 * Setup reads the rates and remembers the normal speed, which BecomeRested needs later.
 */
#include "source/game/challenges/rules/movement/TiredHeroWalkingChallenge.h"

#include <algorithm>

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/rules/movement/HeroMovement.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr const char* kTiredLayer = "tired";
constexpr const char* kRedFill = "challenge_fill_red:gamescene";
constexpr const char* kNormalFill = "challenge_fill:gamescene";
constexpr const char* kTiredText = "TIRED_HERO";
constexpr int kBlinkMs = 100;

// A key that is missing or not a number gives the fallback, so a description may name only the
// rates it changes.
float NumberOr(const KX::LuaVar& description, const char* key, float fallback) {
    const KX::LuaVar value = description.Get(key);
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : fallback;
}

bool FlagOr(const KX::LuaVar& description, const char* key) {
    const KX::LuaVar value = description.Get(key);
    return value.IsBoolean() && value.ToBoolean();
}

// Looked up anew on each use and null without a current level, so callers must test it.
ChallengeBar* Bar() {
    MazLevel* level = MazLevel::GetCurrent();
    return level ? level->GetChallengeBar() : nullptr;
}

}  // namespace

TiredHeroWalkingChallenge::TiredHeroWalkingChallenge() { BindLuaClass("TiredHeroWalkingChallenge"); }

void TiredHeroWalkingChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    if (description.IsTable()) {
        m_Drop = NumberOr(description, "drop", 1.0f);
        m_Inc = NumberOr(description, "inc", 1.0f);
        m_DropTired = NumberOr(description, "dropTired", 1.0f);
        m_IncTired = NumberOr(description, "incTired", 1.0f);
        m_TiredWalkSpeed = static_cast<int>(NumberOr(description, "walkSpeed", 300.0f));
        m_ShowFloater = FlagOr(description, "showFloater");
    }
    // The bar shows the meter, whatever goal the description gave.
    m_Goal = kMeterGoal;
    Character* hero = GetLevelHero();
    // Must be read before the tired start below writes its own "walkSpeed", or the tired speed
    // would be taken for the normal one. A 0 means that no speed was found.
    if (hero) m_NormalWalkSpeed = static_cast<int>(hero->CalcValue(KX::utf8string("walkSpeed"), 0.0f));
    if (!description.IsTable() || !FlagOr(description, "startTired")) return;
    // The meter has to start full: at 0 the first tick of standing would end the tiredness at
    // once.
    m_Tiredness = 1.0f;
    m_Tired = true;
    if (hero) {
        hero->GetTable()["walkSpeed"] = m_TiredWalkSpeed;
        hero->SetAppearance(KX::utf8string(kTiredLayer), KX::utf8string(kTiredLayer), 0);
    }
    if (ChallengeBar* bar = Bar()) {
        bar->SetFillImage(KX::utf8string(kRedFill));
        bar->StartBlink(-1, kBlinkMs);
    }
}

void TiredHeroWalkingChallenge::Update(int dtMs) {
    Character* hero = GetLevelHero();
    if (!hero) return;
    // A hero whose walking is paused counts as standing, so the meter falls even though its walk
    // task remains.
    const bool walking = HeroMovement::IsWalking(*hero);
    // Rates are shares of the meter per second. With "inc" at 0.1, a walking tick of 500 ms adds
    // 0.05; the default of 1 fills the empty meter in one second.
    const float rate = walking ? (m_Tired ? m_IncTired : m_Inc) : -(m_Tired ? m_DropTired : m_Drop);
    const float next = m_Tiredness + static_cast<float>(dtMs) * rate / 1000.0f;
    // Held within 0 and 1, so that the tests below meet the ends exactly: 0.98 plus 0.05 becomes
    // 1, not 1.03.
    m_Tiredness = next <= 0.0f ? 0.0f : std::min(next, 1.0f);
    // Each change also asks for the matching movement, so the two can never both happen in one
    // tick.
    if (!m_Tired && walking && m_Tiredness >= 1.0f) BecomeTired(*hero);
    if (m_Tired && !walking && m_Tiredness <= 0.0f) BecomeRested(*hero);
    // The meter is scaled to the bar's goal of 10000, so 0.25 shows as 2500.
    SetProgress(static_cast<int>(static_cast<float>(m_Goal) * m_Tiredness));
}

void TiredHeroWalkingChallenge::BecomeTired(Character& hero) {
    m_Tired = true;
    hero.GetTable()["walkSpeed"] = m_TiredWalkSpeed;
    hero.SetAppearance(KX::utf8string(kTiredLayer), KX::utf8string(kTiredLayer), 0);
    // The hero is walking at this point, so the walk animation is started again after the change
    // of look.
    hero.PlayAnimationByName(KX::utf8string("walk"), -1, 2, -1, 0, false, 2, -1, -1, {});
    MazLevel* level = MazLevel::GetCurrent();
    if (m_ShowFloater && level) {
        const KX::Pointf at = hero.GetFloaterPosition();
        level->CreateTextFloater(KX::utf8string(kTiredText), at.x, at.y);
    }
    if (ChallengeBar* bar = Bar()) {
        bar->SetFillImage(KX::utf8string(kRedFill));
        bar->StartBlink(-1, kBlinkMs);
    }
}

// Undoes what BecomeTired and a tired start set: speed, look, bar image and blinking.
void TiredHeroWalkingChallenge::BecomeRested(Character& hero) {
    m_Tired = false;
    // A hero without a speed of its own goes back to the walking code's
    // default: a speed of 0 would leave it standing for the rest of the shift.
    if (m_NormalWalkSpeed > 0)
        hero.GetTable()["walkSpeed"] = m_NormalWalkSpeed;
    else
        hero.GetTable()["walkSpeed"] = KX::LuaVar();
    hero.RemoveAppearance(KX::utf8string(kTiredLayer));
    hero.PlayDefaultAnimation();
    if (ChallengeBar* bar = Bar()) {
        bar->SetFillImage(KX::utf8string(kNormalFill));
        bar->StopBlink();
    }
}

void TiredHeroWalkingChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "TiredHeroWalkingChallenge", "Challenge");
}
