#pragma once
// ChallengeManager: the challenges of a shift; one of them is current.

#include <memory>

#include "engine/core/BaseObject.h"
#include "source/game/Challenge.h"

class ChallengeManager : public KX::BaseObject {
public:
    ChallengeManager() = default;
    ~ChallengeManager() override = default;

    Challenge* GetCurrentChallenge() const { return m_Current.get(); }
    void SetCurrentChallenge(const std::shared_ptr<Challenge>& challenge) { m_Current = challenge; }

private:
    std::shared_ptr<Challenge> m_Current;
};
