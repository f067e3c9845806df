#pragma once
// What the two rules about runs of one product share: the product put on
// the tray last and how many of it came in a row. Both pass at the end of
// the shift unless they failed, and show no count.

#include "source/game/challenges/Challenge.h"

class ProductRunChallenge : public Challenge {
public:
    void Setup(const KX::LuaVar& description) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

protected:
    KX::utf8string m_LastProduct;
    int m_RunLength = 0;
};
