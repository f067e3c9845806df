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

class TrayQueue : public KX::Interface {
public:
    TrayQueue(Tray* owner, Object* character);
    ~TrayQueue() override;

    Object* GetCharacter() const { return m_Character; }
    OrderBalloon* GetCompoundBalloon() const { return m_CompoundBalloon.Get(); }
    const KX::KXVector<IngDesc>& GetCurrent() const { return m_Current; }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetPreviewNodes() const { return m_PreviewNodes; }

    // The balloon part of starting an ingredient: a new balloon (when nothing
    // is gathered or there is none) shows `next` arriving; otherwise the
    // product so far and `next` move together, and when they `merge` into a
    // product the balloon goes. Durations follow max(100, duration).
    void ShowInBalloon(int duration, const KX::Pointf& point, int pointerKind, const IngDesc& next,
                       bool merge, bool popSound);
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
    // The tray's per-frame part for this queue: the auto close and the
    // balloon's alpha, which never rises above the level's time factor.
    void Tick(int elapsedMs);

private:
    Tray* m_Owner;
    Object* m_Character;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_PreviewNodes;
    KX::KXVector<IngDesc> m_Current;
    KX::SmartPtr<OrderBalloon> m_CompoundBalloon;
    int m_AutoCloseDuration = -1;
    int m_Elapsed = 0;
};
