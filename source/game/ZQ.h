#pragma once
// ZQ: the special character whose orders either the hero serves or the
// judge answers; it draws each order's product from one of two lists.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "source/cm/MazCharacter.h"

class ZQ : public MazCharacter {
public:
    ZQ() = default;
    ~ZQ() override = default;

    // Products of the orders the judge answers.
    KX::KXVector<KX::utf8string>& GetJudgeProducts() { return m_JudgeProducts; }
    // Products of the orders the hero serves.
    KX::KXVector<KX::utf8string>& GetServedProducts() { return m_ServedProducts; }
    // A group at its table asks it to start; its next tick does.
    bool IsStartPending() const { return m_StartPending; }
    void SetStartPending(bool pending) { m_StartPending = pending; }
    // Set when it has finished a group's treatment; the group reads and clears it.
    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }

private:
    bool m_StartPending = false;
    bool m_Finished = false;
    KX::KXVector<KX::utf8string> m_JudgeProducts;
    KX::KXVector<KX::utf8string> m_ServedProducts;
};
