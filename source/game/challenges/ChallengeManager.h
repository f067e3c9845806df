#pragma once
// ChallengeManager: the challenge of one shift. The level makes it when a
// shift played with a challenge starts, keeps it in the level table as
// "challengeManager" (scripts report events through its methods) and asks it
// at the end. It makes the rule named in challenges[episode][shift], owns
// it, and is the one place where the outcome is kept: completed during the
// shift, completed at its end, or failed. Once completed or failed nothing
// changes the outcome again.
//
// A shift whose entry names no rule that can be made keeps a manager
// without a rule: it logs one error when it is made and then answers every
// question as a shift without a challenge.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"
#include "source/game/challenges/Challenge.h"

namespace KX {
class Image;
class LuaState;
class Sprite;
}  // namespace KX

class ChallengeManager : public KX::BaseObject, public KX::LuaObject {
public:
    // Makes the rule of the current player's episode and shift.
    ChallengeManager();
    ~ChallengeManager() override;

    // The shift's rule; null for a manager without one.
    Challenge* GetCurrentChallenge() const { return m_Challenge.get(); }
    // The running level's rule; null without a level, a manager or a rule.
    static Challenge* ShiftChallenge();
    // Gives the manager a rule made elsewhere (scripted tests, rules made by hand).
    void SetCurrentChallenge(const std::shared_ptr<Challenge>& challenge);

    // --- outcome ---
    void Complete();
    // The level ends a challenge shift delayMs later (never when negative).
    void Fail(int delayMs);
    // Star 1, 2 or 3 reached: whether the rule takes it as completing.
    bool OnStarReached(int stars);
    // Asked when the running phase ends and again for the level's result.
    bool CheckCompletedAtEnd();
    bool IsCompleted() const { return m_Completed; }
    bool IsCompletedAtEnd() const { return m_CompletedAtEnd; }
    bool IsFailed() const { return m_Failed; }

    // --- forwarding ---
    // Every level tick; the level time freezes at the outcome.
    void Update(int dtMs, float levelTime);
    // A walk above 0 pixels; the empty name is the hero.
    void OnTravel(float distance, KX::utf8string characterName);
    // A thrown product landed on the tray.
    void OnTrayProductShown(KX::Sprite* product);
    // Milliseconds of level time while the challenge was open.
    float GetLevelTime() const { return m_LevelTime; }

    // --- queries ---
    // clamp(progress, 0, goal) / max(goal, 1); 0 without a rule.
    float GetProgressFraction() const;
    // The rule's description text id with the suffix, localised, every "%g"
    // the grouped display goal; empty without a rule.
    KX::utf8string GetDescriptionText(const KX::utf8string& suffix) const;
    // The rule's own icon, else "challenge-icon<shift><suffix>:<room>";
    // empty without a rule.
    std::shared_ptr<KX::Image> GetBarIcon(const KX::utf8string& suffix) const;
    // The "category" of the product in the level's "productSettings".
    static KX::utf8string GetProductCategory(const KX::utf8string& productName);

    class ChallengeManagerFactory;
    // "ChallengeManager" with base "LuaObject" and the script's thirteen methods.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void MakeRule();

    bool m_Completed = false;
    bool m_CompletedAtEnd = false;
    bool m_Failed = false;
    std::shared_ptr<Challenge> m_Challenge;
    float m_LevelTime = 0.0f;
};

class ChallengeManager::ChallengeManagerFactory : public KX::SharedFactoryFor<ChallengeManager> {};
