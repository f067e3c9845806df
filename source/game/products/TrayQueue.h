#pragma once
// TrayQueue: the ingredients one character has gathered towards a product,
// kept on that character's tray, and the balloon that shows them combining.

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Sprite.h"

class Object;
class OrderBalloon;
class Tray;

// One gathered ingredient and the station that yields it.
struct IngDesc {
    KX::utf8string name;
    KX::SmartPtr<Object> source;
};

// The ingredients of one product, in the order they are made.
using IngredientSequence = KX::KXVector<IngDesc>;
using IngredientSequences = KX::KXVector<IngredientSequence>;

// A product's name is its ingredients' names run together.
KX::utf8string JoinIngredientNames(const IngredientSequence& ingredients);

class TrayQueue : public KX::Interface {
public:
    TrayQueue(Tray* owner, Object* character);
    ~TrayQueue() override;

    Object* GetCharacter() const { return m_Character; }
    OrderBalloon* GetCompoundBalloon() const { return m_CompoundBalloon.Get(); }
    const KX::KXVector<IngDesc>& GetCurrent() const { return m_Current; }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetPreviewNodes() const { return m_PreviewNodes; }

    // What the gathered ingredients and the character's pending work tasks
    // (running first, then waiting) will make, one sequence per product. The
    // hook, on each work object, names the ingredient it yields; a sequence
    // ends where the next name no longer leads to a product, and is kept
    // when it names one or its last station's isValidProductForCommit says so.
    IngredientSequences CollectIngredientSequences(const char* hook) const;
    // The character starts working at the source: the balloon shows the
    // ingredient joining the product so far. False when nothing pending
    // comes from the source.
    bool StartIngredient(int duration, const KX::Pointf& point, int pointerKind, bool mergeStart, Object* source);
    // The source's work is done: its ingredient joins the gathered ones.
    bool CommitIngredient(Object* source);
    // After a task was cancelled or changed: drops gathered ingredients that
    // can no longer become a product.
    void CheckCompoundIngredients();
    bool IsValidNextIngredient(const KX::utf8string& name) const;
    bool MakesValidProductOrStart(const KX::utf8string& name) const;
    bool MakesValidProduct(const KX::utf8string& name) const;
    // Whether the products pending here would fill the tray.
    bool WillFillTray() const;
    // Lets every work object ready its tray icon name before the previews ask.
    static void PrepareTrayIcons();

    // The balloon part of starting an ingredient: a new balloon (when nothing
    // is gathered or there is none) shows `next` arriving; otherwise the
    // product so far and `next` move together, and when they `merge` into a
    // product the balloon goes. Durations follow max(100, duration).
    void ShowInBalloon(int duration, const KX::Pointf& point, int pointerKind, const IngDesc& next, bool merge,
                       bool popSound);
    // Makes the balloon when nothing is gathered or there is none, and puts
    // its three slots back in place; true when it is new.
    bool OpenBalloon(const KX::Pointf& point, int pointerKind);
    // The station's work yielded the ingredient: it joins the gathered ones
    // and the first preview shows it again on the next update.
    void Gather(const IngDesc& ingredient);
    // At least max(n, 1) preview nodes on the tray; they are hidden, never
    // destroyed, when not needed.
    void EnsurePreviewNodes(int n);
    // Where a product made here starts its flight: the balloon's right slot
    // while there is a balloon, else the object's own getProductCenter.
    KX::LuaVar GetProductScreenPos(const KX::LuaVar& object) const;
    // Empties the gathered ingredients; the balloon fades out and goes.
    void ClearCurrentIngredients();
    bool HasIngredientFrom(const Object* source) const;
    // The joined name of the gathered ingredients.
    KX::utf8string GetCurrentName() const;
    // Above 0: the ingredients are dropped this long after the last start.
    void SetAutoCloseDuration(int ms) { m_AutoCloseDuration = ms; }
    // The tray's per-frame part for this queue: the auto close, the
    // balloon's alpha, which never rises above the level's time factor, and
    // the previews of the pending products from the slot given on, which
    // moves past them.
    void Tick(int elapsedMs, KX::Pointf& previewSlot);

private:
    void UpdatePreviews(KX::Pointf& slot);
    // The icon of a product is worth showing when its resource exists.
    bool HasIcon(const KX::utf8string& product) const;

    Tray* m_Owner;
    Object* m_Character;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_PreviewNodes;
    KX::KXVector<IngDesc> m_Current;
    KX::SmartPtr<OrderBalloon> m_CompoundBalloon;
    int m_AutoCloseDuration = -1;
    int m_Elapsed = 0;
};
