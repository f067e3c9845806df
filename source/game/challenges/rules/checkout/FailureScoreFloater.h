#pragma once
// The red text a score rule shows in place of a payment that earned nothing:
// at the payment's floater, in its turn in the checkout's chain. A payment
// that scored keeps its floaters and the chain goes on unchanged.

#include <memory>

namespace KX {
class LuaVar;
class Modifier;
}  // namespace KX

class BonusFloater;
class FloaterSequence;

// The chain start of the checkout's next floater.
std::shared_ptr<KX::Modifier> FailureScoreFloater(FloaterSequence* sequence, BonusFloater* score,
                                                  const KX::LuaVar& textId, const std::shared_ptr<KX::Modifier>& root,
                                                  const std::shared_ptr<KX::Modifier>& chain);
