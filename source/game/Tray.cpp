#include "source/game/Tray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/graphics/Image.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/Level.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/LuaTruth.h"
#include "source/game/Challenge.h"
#include "source/game/MazApp.h"
#include "source/game/ProductAnimations.h"
#include "source/game/Hints.h"
#include "source/game/mazlevel/MazLevel.h"

namespace {

constexpr int kAnchorCentre = 4;
constexpr int kBlendAdditive = 1;
// Products slide this far per millisecond on each axis.
constexpr float kSlideSpeed = 0.7f;
constexpr int kDeleteFrameMs = 60;
constexpr int kFlyFadeMs = 240;
constexpr float kFlyCurve = -240.0f;

MazLevel* CurrentMazLevel() { return dynamic_cast<MazLevel*>(GetCurrentLevel()); }

using ProductAnimations::On;
using ProductAnimations::RunOnLevel;

void StopAnimationsOf(KX::GameNode* node) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(node);
}

float Approach(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value < target ? value + step : value - step;
}

// A product's icon is its first child.
Object* IconOf(KX::GameNode* product) { return product ? dynamic_cast<Object*>(product->GetFirstChild()) : nullptr; }

KX::Pointf MousePosition() {
    KX::Application* app = GetApp();
    KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
    return window ? window->GetMousePosition() : KX::Pointf(KX::InputHandler::kNoMousePosition, KX::InputHandler::kNoMousePosition);
}

KX::Pointf LastClickPosition() {
    KX::Application* app = GetApp();
    const KX::InputHandler* input = app ? app->GetInputHandler().get() : nullptr;
    return input ? input->lastMousePosition : KX::Pointf(KX::InputHandler::kNoMousePosition, KX::InputHandler::kNoMousePosition);
}

}  // namespace

Tray::Tray()
    : m_TraySprite(new KX::Sprite()),
      m_PreviewBlink(std::make_shared<KX::ModifierBlink>(0.3f, 0.5f, 800, 800, 0, 0, -1, true, KX::Easing())) {
    UpdateImage();
    BindLuaClass("Tray");
    SetClickable(true);
    m_CursorRequest.SetCursorId(0);
}

Tray::~Tray() = default;

void Tray::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    AddChild(m_TraySprite.Get());
    RunOnLevel(m_PreviewBlink);
}

void Tray::UpdateImage() {
    if (!m_Displayed) {
        SetImage(nullptr);
        return;
    }
    const KX::utf8string name = KX::utf8string(m_SideLayout ? "side_tray" : "tray") + KX::IntToString(m_MaxSize) + ":widebar";
    SetImage(KX::GetImageResource(name));
}

void Tray::SetMaxSize(int count) {
    m_MaxSize = count;
    UpdateImage();
}

void Tray::SetDisplayed(bool displayed) {
    m_Displayed = displayed;
    UpdateImage();
}

void Tray::SetSideLayout(bool side) {
    m_SideLayout = side;
    UpdateImage();
    if (side) {
        m_SlotStep = KX::Pointf(0.0f, -86.0f);
        m_FirstSlot = KX::Pointf(66.0f, GetHeight() - 91.0f);
    } else {
        m_SlotStep = KX::Pointf(92.0f, 0.0f);
        m_FirstSlot = KX::Pointf(57.0f, 55.0f);
    }
    if (!m_Displayed) return;
    KX::Pointf slot = m_FirstSlot;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetTag() == TrayProductTag::Preview) continue;
        child->SetLocation(slot.x, slot.y);
        slot = KX::Pointf(slot.x + m_SlotStep.x, slot.y + m_SlotStep.y);
    }
}

KX::Sprite* Tray::AddProduct(const KX::utf8string& name, const KX::LuaVar& source) {
    if (IsFull()) return nullptr;
    MazLevel* level = CurrentMazLevel();
    if (level) {
        // Making a product ends a run of deliveries.
        level->SetDeliveryCombo(0);
        level->SetBonusFloaterCounter(1);
    }
    Hints::SetNeverShowHint(KX::utf8string("make ") + name);

    KX::SmartPtr<KX::Sprite> node(new KX::Sprite());
    node->SetTag(TrayProductTag::Removable);
    node->SetName(name);
    node->GetTable()["source"] = source;
    AddProductNode(node.Get());

    KX::SmartPtr<Object> icon(new Object());
    icon->SetName(KX::utf8string("icon"));
    icon->SetAnchorKind(kAnchorCentre);
    icon->SetImage(level ? level->GetProductIcon(name) : nullptr);
    icon->SetClickable(true);
    node->AddChild(icon.Get());

    const KX::LuaVar settings = level ? level->GetProductSettings(name) : KX::LuaVar();
    const KX::LuaVar removable = settings.IsTable() ? settings.Get("canBeRemovedFromTray") : KX::LuaVar();
    if (removable.IsBoolean() && !removable.ToBoolean()) {
        node->SetTag(TrayProductTag::Fixed);
        icon->SetClickable(false);
        icon->GetTable()["doHighlight"] = false;
    }
    return node.Get();
}

void Tray::AddProductNode(KX::Sprite* node) {
    m_Products.PushBack(KX::SmartPtr<KX::Sprite>(node));
    node->SetLocation(m_FirstSlot.x, m_FirstSlot.y);
    KX::GameNode* last = nullptr;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetTag() != TrayProductTag::Preview) last = child;
    }
    // Products always come before the previews.
    if (last) {
        if (m_SideLayout)
            node->SetY(last->GetLocation().y + m_SlotStep.y);
        else
            node->SetX(last->GetLocation().x + m_SlotStep.x);
        KX::GameNode::InsertAfter(last, node);
    } else {
        m_TraySprite->AddChild(node);
    }
    if (Challenge* challenge = CurrentChallenge()) {
        const int count = m_Products.Count();
        challenge->OnTrayCountChanged(count - 1, count, m_MaxSize, false);
        challenge->OnProductAddedToTray(node);
    }
}

void Tray::Tick(int elapsedMs) {
    if (!m_Displayed) return;
    const float step = kSlideSpeed * static_cast<float>(elapsedMs);
    const KX::Pointf mouse = MousePosition();
    KX::Pointf target = m_FirstSlot;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetTag() == TrayProductTag::Preview) continue;
        const KX::Pointf at = child->GetLocation();
        child->SetLocation(Approach(at.x, target.x, step), Approach(at.y, target.y, step));
        const KX::Pointf moved = child->GetLocation();
        target = KX::Pointf(moved.x + m_SlotStep.x, moved.y + m_SlotStep.y);
        if (Object* icon = IconOf(child))
            icon->SetMouseState(icon->IsInside(mouse.x, mouse.y) ? MouseStateHighlighted : MouseStateNone);
    }
}

bool Tray::OnClick() {
    if (!m_Displayed) return true;
    const KX::Pointf click = LastClickPosition();
    const KX::KXVector<KX::SmartPtr<KX::Sprite>> products = m_Products;
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        if (product->GetTag() != TrayProductTag::Removable) continue;
        Object* icon = IconOf(product.Get());
        if (icon && icon->IsInside(click.x, click.y)) {
            RemoveProduct(product.Get());
            break;
        }
    }
    return true;
}

void Tray::RemoveProduct(KX::Sprite* product) {
    if (!product) return;
    // Held until the removal is set up: the list may hold the last reference.
    const KX::SmartPtr<KX::Sprite> held(product);
    StopAnimationsOf(product);
    const int before = m_Products.Count();
    m_Products.Remove(held);
    if (Challenge* challenge = CurrentChallenge()) {
        challenge->OnProductRemovedFromTray(product, false);
        challenge->OnTrayCountChanged(before, m_Products.Count(), m_MaxSize, false);
    }
    bool replaced = false;
    if (Level* level = GetCurrentLevel()) {
        KX::LuaVar table = level->GetTable();
        if (table.Get("onRemoveProductFromTray").IsCallable())
            replaced = IsTrue(table["onRemoveProductFromTray"].CallMethod({GetTable(), product->GetTable()}));
    }
    if (!replaced) PlayRemoval(product);
}

void Tray::PlayRemoval(KX::Sprite* product) {
    Hints::SetNeverShowHint(KX::utf8string("remove product form tray"));
    product->SetTag(TrayProductTag::Leaving);
    const std::shared_ptr<KX::Image> image = KX::GetImageResource(KX::utf8string("delete"));
    KX::SmartPtr<KX::Sprite> cross(new KX::Sprite(0.0f, 0.0f, image));
    cross->SetAnchorKind(kAnchorCentre);
    product->AddChild(cross.Get());
    Object* icon = IconOf(product);
    if (icon) icon->SetClickable(false);
    const int frames = image ? std::max(1, image->GetFrameCount()) : 1;
    const int duration = frames * kDeleteFrameMs;

    const KX::Easing linear;
    std::shared_ptr<KX::Modifier> fade = std::make_shared<KX::ModifierDelay>(duration);
    if (icon) fade = On<KX::ModifierAlpha>(icon, 0.0f, duration, false, linear);
    RunOnLevel(fade);
    if (icon) fade->Also(On<KX::ModifierScale>(icon, 1.1f, 1.1f, duration, false, linear, 1));
    std::shared_ptr<KX::Modifier> play = KX::ModifierFrame::Create(cross.Get(), kDeleteFrameMs, 1, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop);
    if (play) {
        play->SetClient(cross.Get());
        fade->Also(play);
    }
    fade->AtEnd(On<KX::ModifierObsolete>(product));
    PlaySampleByName(KX::utf8string("remove_item_from_tray:sound"), 1.0f, 0.0f, 1.0f);
}

void Tray::RemoveProductsToTarget(const KX::KXVector<KX::SmartPtr<KX::Sprite>>& products, KX::GameNode* target) {
    const int before = m_Products.Count();
    MazLevel* level = CurrentMazLevel();
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        if (!product) continue;
        StopAnimationsOf(product.Get());
        product->SetTag(TrayProductTag::Leaving);
        std::shared_ptr<KX::Modifier> flight = RemoveIconToTarget(IconOf(product.Get()), target);
        if (flight)
            flight->AtEnd(On<KX::ModifierObsolete>(product.Get()));
        else
            product->SetObsolete(true);
        m_Products.Remove(product);
        if (Challenge* challenge = CurrentChallenge()) challenge->OnProductRemovedFromTray(product.Get(), true);
        if (level) level->RemoveOrderedProduct(product->GetName());
    }
    if (Challenge* challenge = CurrentChallenge())
        challenge->OnTrayCountChanged(before, m_Products.Count(), m_MaxSize, true);
}

std::shared_ptr<KX::Modifier> Tray::RemoveIconToTarget(KX::Sprite* icon, KX::GameNode* target) {
    if (!icon) return nullptr;
    const KX::Easing linear;
    if (!target) {
        std::shared_ptr<KX::Modifier> shrink = On<KX::ModifierScale>(icon, 0.0f, 0.0f, kFlyFadeMs, false, linear, 1);
        RunOnLevel(shrink);
        return shrink;
    }
    KX::GameNode* from = icon->GetParent() ? icon->GetParent() : icon;
    const KX::Pointf start = from->GetScreenLocation();
    const KX::Pointf centre = target->GetCenter();
    const KX::Pointf location = target->GetLocation();
    const KX::Pointf endOffset(centre.x - location.x, centre.y - location.y);
    Level* level = GetCurrentLevel();
    const KX::LuaVar throwDuration = level ? level->GetTable().GetGlobals().Get("globalThrowDuration") : KX::LuaVar();
    const int duration = throwDuration.IsNumber() ? static_cast<int>(throwDuration.ToNumber()) : 0;
    const KX::SmartPtr<KX::Sprite> held(icon);
    if (level && level->GetTopLayer()) level->GetTopLayer()->AddChild(icon);

    const KX::Pointf curve(0.0f, kFlyCurve);
    auto follow = std::make_shared<KX::ModifierFollow>(KX::SmartPtr<KX::GameNode>(target), start, curve, endOffset,
                                                       curve, duration, linear);
    follow->SetClient(icon);
    RunOnLevel(follow);
    std::shared_ptr<KX::Modifier> chain = follow->Also(std::make_shared<KX::ModifierDelay>(std::max(0, duration - kFlyFadeMs)));
    chain = chain->AtEnd(On<KX::ModifierAlpha>(icon, 0.0f, kFlyFadeMs, false, linear));
    return chain->AtEnd(On<KX::ModifierObsolete>(icon));
}

void Tray::DoBlink(bool full) {
    if (!m_Displayed) return;
    KX::SmartPtr<KX::Sprite> glow(new KX::Sprite(0.0f, 0.0f, GetImage()));
    AddChild(glow.Get());
    glow->SetAlpha(0.0f);
    glow->SetBlendMode(kBlendAdditive);
    if (full) {
        glow->SetColor(KX::Color(0.5f, 1.0f, 0.4f, 0.4f));
        PlaySampleByName(KX::utf8string("tray_is_full:sound"), 1.0f, 0.0f, 1.0f);
    }
    std::shared_ptr<KX::Modifier> blink = On<KX::ModifierBlink>(glow.Get(), 0.0f, 1.0f, 100, 100, 0, 0, 3, true, KX::Easing());
    RunOnLevel(blink);
    blink->AtEnd(On<KX::ModifierObsolete>(glow.Get()));
}

void Tray::ShowLockedSlots(uint32_t bits) {
    const std::shared_ptr<KX::Image> image = KX::GetImageResource(KX::utf8string("locked_slot"));
    for (int i = 0; i < 32; ++i) {
        if (!(bits & (1u << i))) continue;
        const float index = static_cast<float>(i);
        KX::SmartPtr<KX::Sprite> lock(new KX::Sprite(m_FirstSlot.x + index * m_SlotStep.x,
                                                     m_FirstSlot.y + index * m_SlotStep.y, image));
        lock->SetAnchorKind(kAnchorCentre);
        AddChild(lock.Get());
    }
}

void Tray::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Tray> binder(state, KX::DefineLuaClass<Object>(state, "Tray", "Object"));
    binder.Getter("maxSize", &Tray::GetMaxSize)
        .Getter("full", &Tray::IsFull)
        .Getter("products",
                [state](Tray* t) {
                    KX::LuaVar list = KX::LuaVar::NewTableOn(state);
                    for (const KX::SmartPtr<KX::Sprite>& product : t->m_Products) list[list.GetLength() + 1] = product->GetTable();
                    return list;
                })
        // The icon to fly comes in the place of the tray.
        .Method("removeIconToTarget",
                [](KX::Sprite* icon, KX::GameNode* target) -> KX::LuaObject* {
                    return RemoveIconToTarget(icon, target).get();
                })
        .Method("removeProductsToTarget",
                [](Tray* t, const KX::LuaVar& list, KX::GameNode* target) {
                    KX::KXVector<KX::SmartPtr<KX::Sprite>> products;
                    for (KX::LuaTableIterator it(list); !it.AtEnd(); it.Next()) {
                        KX::Sprite* product = nullptr;
                        if (it.Value().TryToObject(product) && product) products.PushBack(KX::SmartPtr<KX::Sprite>(product));
                    }
                    t->RemoveProductsToTarget(products, target);
                })
        .Method("doBlink", &Tray::DoBlink);
}
