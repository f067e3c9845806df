#pragma once
// BonusFloater: one text that pops up over the level when the player earns
// something: a number formatted into its text, an optional extra label, a
// sound, an optional coin that jumps off, then it rises, fades and goes.
// Everything it does over time is queued as modifiers when it is built: the
// caller passes the modifier after whose end its turn starts and gets back
// the one after whose end the next floater's turn starts.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Label.h"

namespace KX {
class Modifier;
}

class FloaterSequence;
class MazLevel;

class BonusFloater : public KX::Label {
public:
    using ModifierPtr = std::shared_ptr<KX::Modifier>;

    BonusFloater();
    ~BonusFloater() override;

    // A label's own setup from a description stays reachable.
    using KX::Label::Setup;
    // Reads "bonusScores" (or "bonusScore"), "score", "extraLabelValue" and
    // "tailEffectIdx" from the description, builds the floater and adds it
    // to the sequence under the tag. Returns the next floater's chain start.
    ModifierPtr Setup(FloaterSequence& sequence, int tag, const KX::LuaVar& description,
                      const ModifierPtr& parentRoot, const ModifierPtr& chainStart, int* soundCounter);
    // Builds the floater's look and queues its turn after chainStart; the
    // level score grows by score plus the last bonus at once (unless the
    // description's "target" says otherwise). The counter, when given,
    // picks the sound among the description's "sounds" and is advanced.
    ModifierPtr BuildSequence(const KX::LuaVar& description, const ModifierPtr& parentRoot,
                              const ModifierPtr& chainStart, int score, const KX::KXVector<int>& bonuses,
                              int* soundCounter, int extraLabelValue, int tailEffectIdx, int plusValue);
    // An invisible floater that only carries a sound and a coin that jumps
    // to the target; added to the sequence under the tag. Returns chainStart.
    ModifierPtr AddCoinJump(FloaterSequence& sequence, int tag, const KX::LuaVar& description,
                            const ModifierPtr& parentRoot, const ModifierPtr& chainStart, int* soundCounter,
                            KX::GameNode* target, int durationMs, int height, bool useTail);

    int GetScore() const { return m_Score; }
    const KX::KXVector<int>& GetBonuses() const { return m_Bonuses; }
    KX::Label* GetExtraLabel() const;
    bool IsStarted() const { return m_Started; }
    void MarkStarted() { m_Started = true; }
    float& PushSpeed() { return m_PushSpeed; }

private:
    // The display counts up the value this floater already added to the
    // score, spread over 200 ms around the coin's landing.
    void CatchUpScore(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, const KX::utf8string& targetText);
    // A coin from the floater to the target node, gone on landing.
    void CoinJumpToNode(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, KX::GameNode* target,
                        int durationMs, int height);

    MazLevel* m_Level = nullptr;
    int m_Score = 0;
    KX::KXVector<int> m_Bonuses;
    KX::WeakPtr<KX::Label> m_ExtraLabel;
    KX::WeakPtr<KX::Label> m_BonusLabel;
    bool m_Started = false;
    float m_PushSpeed = 0.0f;
};
