#include "source/cm/BonusFloater.h"

#include "engine/modifiers/Modifier.h"
#include "source/cm/FloaterSequence.h"

BonusFloater::BonusFloater() {}

BonusFloater::~BonusFloater() = default;

BonusFloater::ModifierPtr BonusFloater::Setup(FloaterSequence&, int, const KX::LuaVar&, const ModifierPtr&,
                                              const ModifierPtr& chainStart, int*) {
    return chainStart;
}

BonusFloater::ModifierPtr BonusFloater::BuildSequence(const KX::LuaVar&, const ModifierPtr&,
                                                      const ModifierPtr& chainStart, int,
                                                      const KX::KXVector<int>&, int*, int, int, int) {
    return chainStart;
}

BonusFloater::ModifierPtr BonusFloater::AddCoinJump(FloaterSequence&, int, const KX::LuaVar&, const ModifierPtr&,
                                                    const ModifierPtr& chainStart, int*, KX::GameNode*, int, int,
                                                    bool) {
    return chainStart;
}

KX::Label* BonusFloater::GetExtraLabel() const { return nullptr; }
