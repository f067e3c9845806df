/*
 * Counts the seconds since a time mark that each walk of the hero moves forward to the present
 * level time. Every tick goes through UpdateIdle, which first looks whether the special animation
 * is due and then updates the count. Setup decides when that animation is due and which one it is.
 */
#include "source/game/challenges/rules/movement/DontDoAnythingForSecondsChallenge.h"

#include "engine/core/Log.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeManager.h"

DontDoAnythingForSecondsChallenge::DontDoAnythingForSecondsChallenge() {
    BindLuaClass("DontDoAnythingForSecondsChallenge");
}

void DontDoAnythingForSecondsChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    // Set after the base Setup, which reads the goal. With a goal of 30 and no valid seconds
    // given, the animation waits for 30; with 10 given, it starts at a count of 10.
    m_SecondsBeforeSpecial = m_Goal;
    if (!description.IsTable()) return;
    const KX::LuaVar seconds = description.Get("secondsBeforeSpecialAnimation");
    if (seconds.IsNumber()) {
        m_SecondsBeforeSpecial = static_cast<int>(seconds.ToNumberOrZero());
    } else if (!seconds.IsNil()) {
        // Read as 0 it would start the special animation from the first second.
        KX_LOG_WARNING(
            "DontDoAnythingForSecondsChallenge: \"secondsBeforeSpecialAnimation\" is a %s, not a number; "
            "the goal of %d seconds stands",
            seconds.GetTypeName().c_str(), m_Goal);
    }
    const KX::LuaVar animation = description.Get("specialAnimation");
    if (animation.IsString() || animation.IsNumber()) m_SpecialAnimation = animation.ToString();
}

void DontDoAnythingForSecondsChallenge::Update(int) { UpdateIdle(); }

void DontDoAnythingForSecondsChallenge::OnTravel(float, KX::utf8string characterName) {
    // An empty name stands for the hero, so the walks of named characters leave the mark alone.
    if (!characterName.IsEmpty() || !m_Manager) return;
    m_TimeMarkMs = m_Manager->GetLevelTime();
    // The count drops to 0 without a word to the bar.
    RecalculateProgress();
}

void DontDoAnythingForSecondsChallenge::UpdateIdle() {
    Character* hero = GetLevelHero();
    if (hero && ClampedProgress() >= m_SecondsBeforeSpecial) {
        const KX::utf8string& playing = hero->GetCurrentAnimation().animation;
        // Without the first test the animation would start over on every tick; without the second
        // it would cut into a walk.
        if (playing != m_SpecialAnimation && playing != "walk")
            hero->PlayAnimationByName(m_SpecialAnimation, 1, 2, -1, 0, false, 2, -1, -1, {});
    }
    UpdateProgress();
}

void DontDoAnythingForSecondsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DontDoAnythingForSecondsChallenge", "Challenge");
}
