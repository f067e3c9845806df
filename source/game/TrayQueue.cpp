#include "source/game/TrayQueue.h"

#include <algorithm>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/Object.h"
#include "source/game/OrderBalloon.h"
#include "source/game/ProductAnimations.h"
#include "source/game/Tray.h"
#include "source/game/mazlevel/MazLevel.h"

namespace {

using ProductAnimations::StopAnimationsOf;

constexpr int kAnchorCentre = 4;
constexpr int kClearFadeMs = 500;
// The compound balloon: one row of three cells above the work place.
constexpr int kBalloonWidth = 220;
constexpr int kBalloonHeight = 120;
constexpr int kBalloonCell = 60;
constexpr int kBalloonLayer = 7;
constexpr int kShortestStepMs = 100;
constexpr int kShortestFadeInMs = 200;
constexpr int kMergeExtraMs = 20;
constexpr int kMergeFadeMs = 10;
constexpr int kJoinFadeMs = 100;
constexpr int kPlusBackMs = 150;

// Along x only: y stays where the slot is.
std::shared_ptr<KX::Modifier> MoveToX(KX::Sprite* slot, float x, int ms) {
    return ProductAnimations::On<KX::ModifierLocationLine>(slot, x, slot->GetLocation().y, ms, false, KX::Easing());
}

}  // namespace

TrayQueue::TrayQueue(Tray* owner, Object* character) : m_Owner(owner), m_Character(character) {}

TrayQueue::~TrayQueue() = default;

void TrayQueue::ClearCurrentIngredients() {
    m_Current.Clear();
    if (m_CompoundBalloon) {
        OrderBalloon* balloon = m_CompoundBalloon.Get();
        StopAnimationsOf(balloon);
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

void TrayQueue::ShowInBalloon(int duration, const KX::Pointf& point, int pointerKind, const IngDesc& next,
                              bool merge, bool popSound) {
    using ProductAnimations::On;
    using ProductAnimations::RunOnLevel;
    MazLevel* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    if (!level) return;
    const bool newBalloon = m_Current.IsEmpty() || !m_CompoundBalloon;
    if (newBalloon) {
        if (m_CompoundBalloon) m_CompoundBalloon->SetObsolete(true);
        m_CompoundBalloon = KX::SmartPtr<OrderBalloon>(new OrderBalloon(2, 6));
        OrderBalloon* balloon = m_CompoundBalloon.Get();
        balloon->SetFrameSize(pointerKind, kBalloonWidth, kBalloonHeight);
        balloon->AddSlot(nullptr);
        balloon->AddSlot(KX::GetImageResource(KX::utf8string("compound_merge_plus")));
        balloon->AddSlot(nullptr);
        balloon->SetMaxSlotsPerRow(-1);
        balloon->SetCellSize(kBalloonCell, 0);
        balloon->SetLocation(point.x, point.y);
        if (LevelLayer* game = level->GetLayer(0)) game->AddChild(balloon);
        if (LevelLayer* above = level->GetLayer(kBalloonLayer))
            KX::GameNode::ReparentKeepingScreenPosition(above, balloon, false, false);
    }
    OrderBalloon* balloon = m_CompoundBalloon.Get();
    balloon->ArrangeSlots();
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& slots = balloon->GetSlots();
    if (slots.Count() < 3) return;
    KX::Sprite* left = slots[0].Get();
    KX::Sprite* plus = slots[1].Get();
    KX::Sprite* right = slots[2].Get();
    for (KX::Sprite* slot : {left, plus, right}) {
        StopAnimationsOf(slot);
        slot->SetAlpha(1.0f);
    }

    const KX::Easing linear;
    const int d = std::max(kShortestStepMs, duration);
    if (newBalloon) {
        left->SetImage(level->GetProductIcon(next.name));
        right->SetAlpha(0.0f);
        balloon->SetAlpha(0.0f);
        RunOnLevel(On<KX::ModifierAlpha>(balloon, 1.0f, std::max(kShortestFadeInMs, d), false, linear));
    } else {
        const KX::utf8string combined = GetCurrentName() + next.name;
        left->SetImage(level->GetProductIcon(GetCurrentName()));
        right->SetImage(level->GetProductIcon(next.name));
        const int t = static_cast<int>(0.6 * d);
        RunOnLevel(On<KX::ModifierAlpha>(plus, 0.0f, static_cast<int>(0.55 * d), false, linear));
        std::shared_ptr<KX::Modifier> wait = On<KX::ModifierDelay>(right, d - t);
        RunOnLevel(wait);
        if (merge) {
            std::shared_ptr<KX::Modifier> move = wait->AtEnd(MoveToX(left, 0.0f, t + kMergeExtraMs));
            wait->AtEnd(MoveToX(right, 0.0f, t + kMergeExtraMs));
            move->AtEnd(On<KX::ModifierAlpha>(left, 0.0f, kMergeFadeMs, false, linear));
            move->AtEnd(On<KX::ModifierAlpha>(right, 0.0f, kMergeFadeMs, false, linear));
            move->AtEnd(On<KX::ModifierAlpha>(balloon, 0.0f, d, false, linear))
                ->AtEnd(On<KX::ModifierObsolete>(balloon));
        } else {
            std::shared_ptr<KX::Modifier> move = wait->AtEnd(MoveToX(right, left->GetLocation().x, t));
            move->AtEnd(On<KX::ModifierAlpha>(right, 0.0f, kJoinFadeMs, false, linear));
            const KX::SmartPtr<KX::Sprite> held(left);
            const std::shared_ptr<KX::Image> icon = level->GetProductIcon(combined);
            move->AtEnd(KX::CreateFunctionModifier([held, icon] { held->SetImage(icon); }))
                ->AtEnd(On<KX::ModifierAlpha>(plus, 1.0f, kPlusBackMs, false, linear));
        }
    }
    if (newBalloon && popSound) PlaySampleByName(KX::utf8string("balloon_pops_up:sound"), 1.0f, 0.0f, 1.0f);
}

void TrayQueue::Gather(const IngDesc& ingredient) {
    m_Current.PushBack(ingredient);
    EnsurePreviewNodes(1);
    m_PreviewNodes[0]->SetName(KX::utf8string());
}

void TrayQueue::EnsurePreviewNodes(int n) {
    KX::Sprite* holder = m_Owner ? m_Owner->GetTraySprite() : nullptr;
    while (m_PreviewNodes.Count() < std::max(n, 1)) {
        KX::SmartPtr<KX::Sprite> node(new KX::Sprite());
        node->SetTag(TrayProductTag::Preview);
        KX::SmartPtr<KX::Sprite> picture(new KX::Sprite());
        picture->SetAnchorKind(kAnchorCentre);
        node->AddChild(picture.Get());
        m_PreviewNodes.PushBack(node);
        if (holder) holder->AddChild(node.Get());
        if (m_Owner) m_Owner->AddToPreviewBlink(node.Get());
    }
}

KX::LuaVar TrayQueue::GetProductScreenPos(const KX::LuaVar& object) const {
    OrderBalloon* balloon = m_CompoundBalloon.Get();
    if (m_Owner && balloon && balloon->GetParent() && balloon->GetSlots().Count() >= 3) {
        KX::LuaVar point = KX::LuaVar::NewTableOn(m_Owner->GetTable().GetState());
        const KX::Pointf at = balloon->GetLocation();
        const KX::Pointf contents = balloon->GetContents()->GetLocation();
        point["x"] = at.x + contents.x;
        point["y"] = at.y + contents.y + balloon->GetSlots()[2]->GetLocation().y;
        return point;
    }
    const KX::LuaVar centre = object.IsTable() ? object.Get("getProductCenter") : KX::LuaVar();
    return centre.IsCallable() ? centre.Call({object}) : KX::LuaVar();
}
