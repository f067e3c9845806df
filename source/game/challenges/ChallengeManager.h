#pragma once
// ChallengeManager: the challenges of a shift; one of them is current. The
// level makes one at each shift start of a level with a challenge bar and
// keeps it for the shift; scripts reach it through the level table's
// "challengeManager".

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"
#include "source/game/challenges/Challenge.h"

class Level;

class ChallengeManager : public KX::BaseObject, public KX::LuaObject {
public:
    ChallengeManager();
    explicit ChallengeManager(Level* level);
    ~ChallengeManager() override = default;

    Challenge* GetCurrentChallenge() const { return m_Current.get(); }
    // The running level's current challenge; null without a level, a manager or a challenge.
    static Challenge* ShiftChallenge();
    void SetCurrentChallenge(const std::shared_ptr<Challenge>& challenge) { m_Current = challenge; }

    // Every level tick while the level plays.
    virtual void Update(int elapsedMs, float levelTimeMs);
    // Asked when the shift has closed and the last patient is gone: whether
    // the challenge counts as completed. Nothing is completed without a rule.
    virtual bool CheckCompletedAtEnd();
    // The bar's text and icon for the shift's option suffix; empty without a rule.
    virtual KX::utf8string GetDescriptionText(const KX::utf8string& optionSuffix) const;
    virtual KX::utf8string GetBarIcon(const KX::utf8string& optionSuffix) const;

    // --- challenge link: the outcome is told to the level once; a
    // challenge that failed is never completed and the reverse ---
    void Complete();
    // The level ends a challenge shift delayMs later (never when negative).
    void Fail(int delayMs);
    bool IsCompleted() const { return m_Completed; }
    bool IsFailed() const { return m_Failed; }
    // Hands a walk (above 0 pixels) to the current challenge; the empty name
    // is the hero.
    void OnTravel(float distance, const KX::utf8string& characterName);

    // A thrown product has landed on the tray: the current challenge hears of
    // it whatever the challenge's outcome, since a rule may change the
    // product's icon here.
    void OnTrayProductShown(KX::Sprite* product);

    // --- score bar and stars ---
    // The shift's score reached star 1, 2 or 3: whether the current
    // challenge takes it as completing.
    bool OnStarReached(int stars);

private:
    std::shared_ptr<Challenge> m_Current;
    // --- challenge link ---
    bool m_Completed = false;
    bool m_Failed = false;
};
