#include "source/game/TrayQueue.h"

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "source/cm/Level.h"
#include "source/cm/Object.h"
#include "source/game/OrderBalloon.h"
#include "source/game/ProductAnimations.h"

namespace {
constexpr int kClearFadeMs = 500;
}  // namespace

TrayQueue::TrayQueue(Tray* owner, Object* character) : m_Owner(owner), m_Character(character) {}

TrayQueue::~TrayQueue() = default;

void TrayQueue::ClearCurrentIngredients() {
    m_Current.Clear();
    if (m_CompoundBalloon) {
        OrderBalloon* balloon = m_CompoundBalloon.Get();
        if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(balloon);
        std::shared_ptr<KX::Modifier> fade =
            ProductAnimations::On<KX::ModifierAlpha>(balloon, 0.0f, kClearFadeMs, false, KX::Easing());
        ProductAnimations::RunOnLevel(fade);
        fade->AtEnd(ProductAnimations::On<KX::ModifierObsolete>(balloon));
        m_CompoundBalloon = KX::SmartPtr<OrderBalloon>();
    }
    // The next update sets the first preview's icon again.
    if (!m_PreviewNodes.IsEmpty()) m_PreviewNodes[0]->SetName(KX::utf8string());
}

bool TrayQueue::HasIngredientFrom(const Object* source) const {
    for (const IngDesc& ingredient : m_Current)
        if (ingredient.source.Get() == source) return true;
    return false;
}

KX::utf8string TrayQueue::GetCurrentName() const {
    KX::utf8string joined;
    for (const IngDesc& ingredient : m_Current) joined += ingredient.name;
    return joined;
}

void TrayQueue::Tick(int elapsedMs) {
    if (m_AutoCloseDuration > 0 && m_Elapsed < m_AutoCloseDuration) {
        m_Elapsed += elapsedMs;
        if (m_Elapsed >= m_AutoCloseDuration) ClearCurrentIngredients();
    }
    Level* level = GetCurrentLevel();
    if (m_CompoundBalloon && level) {
        const float factor = level->GetTimeFactor();
        if (m_CompoundBalloon->GetColor().alpha > factor) m_CompoundBalloon->SetAlpha(factor);
    }
}
