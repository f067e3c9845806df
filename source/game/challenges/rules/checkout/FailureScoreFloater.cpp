#include "source/game/challenges/rules/checkout/FailureScoreFloater.h"

#include "engine/core/RefCount.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"

namespace {

constexpr int kLightRed = 0xFF8888;
constexpr int kRed = 0xFF0000;
constexpr int kTextSize = 70;

// What the floater adds to the score: its value and its last bonus.
int ScoreOf(const BonusFloater& floater) {
    const KX::KXVector<int>& bonuses = floater.GetBonuses();
    return floater.GetScore() + (bonuses.IsEmpty() ? 0 : bonuses[bonuses.Count() - 1]);
}

}  // namespace

std::shared_ptr<KX::Modifier> FailureScoreFloater(FloaterSequence* sequence, BonusFloater* score,
                                                  const KX::LuaVar& textId, const std::shared_ptr<KX::Modifier>& root,
                                                  const std::shared_ptr<KX::Modifier>& chain) {
    if (!sequence || !score || ScoreOf(*score) != 0) return chain;
    KX::LuaState* state = score->GetTable().GetState();
    if (!state) return chain;
    // The text id goes to the floater as it is: the floater only puts a
    // number in place of its "%s" and never reads the text as a format.
    KX::LuaVar description = KX::LuaVar::NewTableOn(state);
    description["id"] = "generic";
    description["textId"] = textId;
    KX::LuaVar colours = KX::LuaVar::NewTableOn(state);
    colours[1] = kLightRed;
    colours[2] = kRed;
    description["fontColor"] = colours;
    description["x"] = score->GetX();
    description["y"] = score->GetY();
    description["textSize"] = kTextSize;
    description["align"] = "center";
    KX::SmartPtr<BonusFloater> failure(new BonusFloater());
    return failure->Setup(*sequence, 0, description, root, chain, nullptr);
}
