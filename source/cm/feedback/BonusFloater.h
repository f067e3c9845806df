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
#include "engine/math/Rectangle_t.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Label.h"

namespace KX {
class Modifier;
class ParticleEffect;
class Sprite;
}  // namespace KX

class FloaterSequence;
class Level;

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
    ModifierPtr Setup(FloaterSequence& sequence, int tag, const KX::LuaVar& description, const ModifierPtr& parentRoot,
                      const ModifierPtr& chainStart, int* soundCounter);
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

    // A coin from the floater (its bonus label when it has one) in an arc
    // to the level's score marker, with a trail and a burst at the start
    // (neither on a phone). With the target text "score" the shown score
    // counts up this floater's value over 200 ms around the landing.
    void CoinJump(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, int tailEffectIdx,
                  const KX::utf8string& targetText);
    // The same coin to the given node over the given time and height; no
    // score is counted.
    void CoinJumpToNode(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, int tailEffectIdx,
                        KX::GameNode* target, int durationMs, int height, bool useTail);

    // The box the floater layer stacks and separates, in the sequence's
    // coordinates: the text with its extra and bonus labels, flattened
    // towards its bottom while the floater is still scaling in.
    KX::Rectf GetFloaterRect() const;

    int GetScore() const { return m_Score; }
    const KX::KXVector<int>& GetBonuses() const { return m_Bonuses; }
    KX::Label* GetExtraLabel() const;
    KX::Label* GetBonusLabel() const;
    bool IsStarted() const { return m_Started; }
    void MarkStarted() { m_Started = true; }
    float& PushSpeed() { return m_PushSpeed; }

private:
    // What a launched coin leaves behind for the end of its flight.
    struct CoinFlight {
        KX::SmartPtr<KX::Sprite> coin;
        KX::SmartPtr<KX::ParticleEffect> trail;  // none without an emitter or on a phone
        ModifierPtr grow;                        // the coin's first scale step
    };
    // Makes the coin (and the trail with its burst when trailName names an
    // emitter) and queues its flight onto the target under parentRoot,
    // beside the coin's first scale step to growTo in growMs.
    CoinFlight LaunchCoin(const ModifierPtr& parentRoot, const KX::LuaVar& coinJump, KX::GameNode* target,
                          float startScale, int durationMs, int height, const KX::utf8string& trailName, float growTo,
                          int growMs);
    // After `after`: the trail stops bending, the coin is hidden, and 4 s
    // later it goes.
    static void LandCoin(const ModifierPtr& after, const CoinFlight& flight);
    // The display counts up the value this floater already added to the
    // score, spread over 200 ms around the coin's landing.
    void CatchUpScore(const ModifierPtr& parentRoot, int durationMs);

    // The current level at construction when it keeps floater scores.
    Level* m_Level = nullptr;
    int m_Score = 0;
    KX::KXVector<int> m_Bonuses;
    KX::WeakPtr<KX::Label> m_ExtraLabel;
    KX::WeakPtr<KX::Label> m_BonusLabel;
    bool m_Started = false;
    float m_PushSpeed = 0.0f;
};
