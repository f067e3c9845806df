#pragma once
// Hints: the level's hint engine, the node "Hints" under every level and the
// Lua global `hints`. It is the one door through which the game opens hint
// dialogs (checking the player's hint switch and never-show list, choosing
// the dialog's layer, queueing the station tips one per frame), and each
// frame it points one arrow at the most useful next action.

#include <functional>
#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "engine/math/Point_t.h"
#include "source/dialogs/HintDialog.h"

namespace KX {
class ModifierGroup;
class Sprite;
}  // namespace KX

class CustomerGroup;
class IngredientButton;
class Object;
class SpriteExt;
class Task;
struct HintArrowDescription;
struct HintDialogDescription;

class Hints : public KX::GameNode {
public:
    static constexpr int kDefaultWaitMs = 2000;
    // Importance every arrow of an id not yet seen gains.
    static constexpr float kUnseenBonus = 10000000.0f;
    static constexpr int kDirectionNone = -1;

    Hints();
    ~Hints() override;

    // --- GameNode ---
    // The per-frame work: the frame's arrow candidates, one queued dialog,
    // the arrow of the frame.
    void Tick(int elapsedMs) override;
    // The factory's path: the wait of arrows without their own is the
    // global DEFAULT_HINT_ARROW_WAIT_DURATION.
    void Setup(const KX::LuaVar& description) override;

    // --- dialogs ---
    // The current player will not be shown the hint again.
    static void SetNeverShowHint(const KX::utf8string& hintId);
    // Runs `show` when the current player may be shown the hint; `fallback`
    // is accepted for the callers' sake and never run. Whether `show` ran.
    static bool TryShowHint(const KX::utf8string& hintId, const std::function<void()>& show,
                            const std::function<bool()>& fallback = nullptr);
    // The hint of the script's hint table, pointing at the subject when one
    // is given, opened when it then has a live target; else null.
    static KX::SmartPtr<HintDialog> CreateHint(const KX::utf8string& hintId, KX::GameNode* subject);
    // Opens a hint dialog of the description in the layer it belongs to.
    // Null (logged) when the scene makes no hint dialog of that name.
    static KX::SmartPtr<HintDialog> ShowHintDialog(const std::shared_ptr<HintDialogDescription>& description,
                                                   const KX::utf8string& dialogName);
    // The instant hint about one object: closed by any click, pointing from
    // below left at its top right; never shown again.
    static void ShowSubjectHint(const KX::utf8string& hintId, KX::GameNode* subject);
    // A hint closed by any click that keeps input from the level, about the
    // target; callers set its pointer before ShowDescribedHint.
    static std::shared_ptr<HintDialogDescription> DescribeInstantHint(const KX::utf8string& hintId,
                                                                      KX::GameNode* target);
    // Opens the hint dialog of the description, lays it out and marks the
    // hint as seen for good.
    static void ShowDescribedHint(const std::shared_ptr<HintDialogDescription>& description);
    // Once per player: products can melt, about one that just landed.
    static void ShowMeltingProductsHint(KX::Sprite* product);
    // Once per player: the hero's tray is full, about that tray.
    static void DoTrayFullTip();
    // TryShowHint with CreateHint's dialog about the subject, which `adjust`
    // may change before the dialog is laid out again; the hint is then never
    // shown again. Whether it was shown.
    static bool OfferHint(const KX::utf8string& hintId, KX::GameNode* subject,
                          const std::function<void(HintDialogDescription&)>& adjust,
                          const std::function<bool()>& fallback = nullptr);

    // A description waiting for the tick, one per id; null when the id may
    // not be shown (unless forced) or is queued already.
    std::shared_ptr<HintDialogDescription> QueueHintDialog(const KX::utf8string& hintId, bool force);
    // The same about one subject, with the given flags and pointer; shown
    // hints come again when the flags ask for that.
    std::shared_ptr<HintDialogDescription> QueueSubjectHintDialog(const KX::utf8string& hintId, KX::Sprite* subject,
                                                                  uint32_t flags, int pointerType);
    // Opens the oldest queued description; whether there was one.
    bool ShowNextQueuedDialog();
    const KX::KXVector<std::shared_ptr<HintDialogDescription>>& GetDialogQueue() const { return m_DialogQueue; }

    // --- arrows ---
    // The record of the id, made on its first request, with this frame's
    // target, direction, importance and permissions.
    std::shared_ptr<HintArrowDescription> RequestArrow(float importance, const KX::utf8string& id, SpriteExt* target,
                                                       int direction, bool mayCancelCurrentHint,
                                                       bool mayBeCancelledByOtherHint, int waitMs);
    // The most important ready arrow of the frame goes on screen.
    void ChooseArrow(int elapsedMs);
    // Every other arrow's sprite shrinks away; records not requested this
    // frame are forgotten.
    void HideArrowsExcept(const std::shared_ptr<HintArrowDescription>& kept);
    static void RemoveArrowSprite(SpriteExt* sprite, bool animated);
    // An arrow pointing at the target, in the level's top layer (or beside
    // the target), bobbing and glowing.
    static KX::SmartPtr<SpriteExt> CreateArrowSprite(const KX::utf8string& id, int direction, SpriteExt* target,
                                                     const KX::Pointf& extraOffset, bool useLocalPosition);
    // An arrow standing at the position in the parent's own coordinates,
    // bobbing and glowing in the active scene's animations: the form for
    // screens without a level, such as the map.
    static KX::SmartPtr<SpriteExt> CreateArrowSprite(const KX::utf8string& id, int direction, KX::GameNode* parent,
                                                     const KX::Pointf& position);
    // An arrow of that name at the offset from the target's place, beside
    // the target in its parent, turned by the kind (0 up, 1 down, 2 left,
    // 3 right); hidden unless shown. Null without a target in a parent.
    static KX::SmartPtr<SpriteExt> CreateHintArrow(const KX::utf8string& name, int kind, KX::GameNode* target,
                                                   const KX::Pointf& offset, bool show);
    static KX::Pointf GetArrowOffset(int direction, SpriteExt* target);
    static void StartArrowWave(SpriteExt* container, int direction);
    // The same on the given animation root.
    static void StartArrowWave(SpriteExt* container, int direction, const std::shared_ptr<KX::ModifierGroup>& root);
    const KX::KXVector<std::shared_ptr<HintArrowDescription>>& GetArrows() const { return m_Arrows; }
    const std::shared_ptr<HintArrowDescription>& GetCurrentArrow() const { return m_CurrentArrow; }
    int GetDefaultWaitMs() const { return m_DefaultWaitMs; }

    // --- next-action rules ---
    // Requests this frame's arrows and queues the station tips.
    void CollectArrowCandidates();

    class HintsFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    struct Frame;
    bool RequestOrderHints(Object* subject, CustomerGroup* group, float importance, const Frame& frame);
    static void ShowInstantHint(const KX::utf8string& hintId, KX::GameNode* subject, int anchorKind);

    KX::KXVector<std::shared_ptr<HintArrowDescription>> m_Arrows;
    // Whether this engine belongs to that level (is under it).
    bool BelongsTo(const Level& level) const;

    KX::KXVector<std::shared_ptr<HintDialogDescription>> m_DialogQueue;
    std::shared_ptr<HintArrowDescription> m_CurrentArrow;
    int m_DefaultWaitMs = kDefaultWaitMs;
    KX::WeakPtr<Object> m_OrderSubject;
};

// Registered under "Hints".
class Hints::HintsFactory : public KX::FactoryFor<Hints> {};
