/*
 * Keeps the finished products of a tray in slots, slides them together as gaps open, and animates
 * their arrival, removal and melting. Each product is held twice: in m_Products, which is what
 * gets counted, and as a child node of m_TraySprite, whose order and tags drive the layout.
 * ThrowToTray adds the product at once and then flies a copy to its slot; the removal paths take
 * it out of the list first or last, while its node lives on until its animation makes it obsolete.
 * Ingredient work is passed to one TrayQueue per character, and the Lua class exposes both sides.
 */
#include "source/game/products/Tray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/ModifierSound.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/hints/Hints.h"
#include "source/game/products/ProductAnimations.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Products slide this far per millisecond on each axis.
constexpr float kSlideSpeed = 0.7f;
constexpr int kDeleteFrameMs = 60;
constexpr int kFlyFadeMs = 240;
constexpr float kFlyCurve = -240.0f;
// A thrown product's flight waits this long, arcs this high, and the tray
// dips this far under it.
constexpr int kThrowDelayMs = 15;
constexpr float kTrayThrowCurve = -480.0f;
constexpr float kDipDepth = 4.0f;
constexpr int kDipDownMs = 40;
constexpr int kDipUpMs = 80;
constexpr int kFlashMs = 100;
constexpr int kWarningBlinkMs = 80;
constexpr int kWarningBlinks = 6;
constexpr int kDecayFrameMs = 90;
constexpr int kDecayFadeMs = 240;

// Script values that are missing or not numbers count as 0, so callers need no check of their own.
float NumberOr0(const KX::LuaVar& value) { return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f; }
int WholeOr0(const KX::LuaVar& value) { return static_cast<int>(NumberOr0(value)); }
// A script's point table; (0, 0) for anything else.
KX::Pointf PointOr0(const KX::LuaVar& point) {
    return point.IsTable() ? KX::Pointf(NumberOr0(point.Get("x")), NumberOr0(point.Get("y"))) : KX::Pointf();
}

// Gives an empty value outside a level, which the number helpers above turn into 0.
KX::LuaVar LuaGlobal(const char* name) {
    Level* level = GetCurrentLevel();
    return level ? level->GetTable().GetGlobals().Get(name) : KX::LuaVar();
}

std::shared_ptr<KX::Modifier> Call(std::function<void()> function) {
    return KX::CreateFunctionModifier(std::move(function));
}

// Looked up through the application's resources: a sound step made by name
// alone would not find them.

// startIngredient's one array: the character, the duration, the balloon's
// point and pointer kind, whether a start of a product may merge, the source.
bool StartIngredientFromLua(Tray* tray, const KX::LuaVar& arguments) {
    // The order matters: the position in this list is the pointer kind passed on, and
    // kPointerPoint is the position of "point". An unknown name gives a negative index and falls
    // back to it.
    static const char* const kPointerKinds[] = {"none", "point", "mediumPoint", "longPoint", "bubble", "custom"};
    constexpr int kPointerPoint = 1;
    // When the argument is not a table, each entry reads as an empty value and takes its default.
    auto item = [&arguments](int index) { return arguments.IsTable() ? arguments.Get(index) : KX::LuaVar(); };
    Object* character = nullptr;
    if (!item(1).TryToObject(character)) character = nullptr;
    const int duration = static_cast<int>(item(2).ToNumberOrZero());
    const KX::Pointf point = PointOr0(item(3));
    const int kind = item(4).ToOption(kPointerKinds, 6);
    const KX::LuaVar flag = item(5);
    Object* source = nullptr;
    if (!item(6).TryToObject(source)) source = nullptr;
    // Merging needs a real boolean true; a missing flag or a value of another type counts as
    // false.
    return tray->GetQueue(character)->StartIngredient(duration, point, kind < 0 ? kPointerPoint : kind,
                                                      flag.IsBoolean() && flag.ToBoolean(), source);
}

using ProductAnimations::On;
using ProductAnimations::RunOnLevel;
using ProductAnimations::StopAnimationsOf;

// Moves by at most step and lands exactly on the target instead of passing it. From 100 towards
// 92, a step of 5 gives 95 and a step of 11.2 gives 92.
float Approach(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value < target ? value + step : value - step;
}

// A product's icon is its first child.
Object* IconOf(KX::GameNode* product) { return product ? dynamic_cast<Object*>(product->GetFirstChild()) : nullptr; }

// Without an application or window the result is the "no mouse" position, so callers can test it
// against icons like any other point.
KX::Pointf MousePosition() {
    KX::Application* app = GetApp();
    KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
    return window ? window->GetMousePosition()
                  : KX::Pointf(KX::InputHandler::kNoMousePosition, KX::InputHandler::kNoMousePosition);
}

KX::Pointf LastClickPosition() {
    KX::Application* app = GetApp();
    const KX::InputHandler* input = app ? app->GetInputHandler().get() : nullptr;
    return input ? input->lastMousePosition
                 : KX::Pointf(KX::InputHandler::kNoMousePosition, KX::InputHandler::kNoMousePosition);
}

}  // namespace

// One blink modifier serves the previews of all queues, so they pulse in step. It is made here but
// does not run until Setup puts it on the level's animation root.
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

// The picture depends on the layout, the size and whether the tray is displayed, so each of those
// setters calls this again. With a maximum of 4 the names are "tray4:widebar" and
// "side_tray4:widebar". A tray that is not displayed has no image.
void Tray::UpdateImage() {
    if (!m_Displayed) {
        SetImage(nullptr);
        return;
    }
    const KX::utf8string name =
        KX::utf8string(m_SideLayout ? "side_tray" : "tray") + KX::IntToString(m_MaxSize) + ":widebar";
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

// The image is changed before GetHeight is read, because the side layout counts its first slot up
// from the bottom of the new picture. With a height of 500 the first slot is at y 409 and the
// next, 86 higher, at y 323.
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
    // Products already on the tray jump to the new slots instead of sliding. Previews are skipped,
    // since Tick gives the queues their positions.
    if (!m_Displayed) return;
    KX::Pointf slot = m_FirstSlot;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetTag() == TrayProductTag::Preview) continue;
        child->SetLocation(slot.x, slot.y);
        slot = KX::Pointf(slot.x + m_SlotStep.x, slot.y + m_SlotStep.y);
    }
}

// Returns null on a full tray, before the combo, the hints or the challenge are touched. Otherwise
// the product counts from this moment, even if its picture is still flying in.
KX::Sprite* Tray::AddProduct(const KX::utf8string& name, const KX::LuaVar& source) {
    if (IsFull()) return nullptr;
    MazLevel* level = MazLevel::GetCurrent();
    if (level) {
        // Making a product ends a run of deliveries.
        level->SetDeliveryCombo(0);
        level->SetBonusFloaterCounter(1);
    }
    Hints::SetNeverShowHint(KX::utf8string("make ") + name);

    KX::SmartPtr<KX::Sprite> node(new KX::Sprite());
    node->SetTag(TrayProductTag::Removable);
    node->SetName(name);
    // Kept in the product's own Lua table, so scripts can later tell where the product came from.
    node->GetTable()["source"] = source;
    AddProductNode(node.Get());

    // The icon has to be the node's first child: IconOf finds it by that position, and clicking,
    // highlighting, removal and melting all go through IconOf.
    KX::SmartPtr<Object> icon(new Object());
    icon->SetName(KX::utf8string("icon"));
    icon->SetAnchorKind(KX::AnchorPoint::Center);
    icon->SetImage(level ? level->GetProductIcon(name) : nullptr);
    icon->SetClickable(true);
    node->AddChild(icon.Get());

    const KX::LuaVar settings = level ? level->GetProductSettings(name) : KX::LuaVar();
    const KX::LuaVar removable = settings.IsTable() ? settings.Get("canBeRemovedFromTray") : KX::LuaVar();
    // Only an explicit false fixes the product to the tray. Missing settings, or a value that is
    // not a boolean, leave it removable by a click.
    if (removable.IsBoolean() && !removable.ToBoolean()) {
        node->SetTag(TrayProductTag::Fixed);
        icon->SetClickable(false);
        icon->GetTable()["doHighlight"] = false;
    }
    return node.Get();
}

// Puts the node in the list and one slot step behind the last child that is not a preview. That
// child may be a product on its way out, so in a row with its last node at x 149 the new one
// starts at x 241 and slides up when the gap opens.
void Tray::AddProductNode(KX::Sprite* node) {
    m_Products.PushBack(KX::SmartPtr<KX::Sprite>(node));
    node->SetLocation(m_FirstSlot.x, m_FirstSlot.y);
    KX::GameNode* last = nullptr;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetTag() != TrayProductTag::Preview) last = child;
    }
    // Products always come before the previews.
    if (last) {
        // Only the axis of the layout is taken from the last node; the other keeps the first
        // slot's value set above.
        if (m_SideLayout)
            node->SetY(last->GetLocation().y + m_SlotStep.y);
        else
            node->SetX(last->GetLocation().x + m_SlotStep.x);
        KX::GameNode::InsertAfter(last, node);
    } else if (KX::GameNode* first = m_TraySprite->GetFirstChild()) {
        KX::GameNode::InsertBefore(first, node);
    } else {
        m_TraySprite->AddChild(node);
    }
    // The node is in m_Products by now, so the count before the change is one less than the
    // current count.
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) {
        const int count = m_Products.Count();
        challenge->OnTrayCountChanged(count - 1, count, m_MaxSize, false);
        challenge->OnProductAddedToTray(node);
    }
}

// Products move first, so the previews line up behind where the products are in this tick and not
// where they were in the last one.
void Tray::Tick(int elapsedMs) {
    TickProducts(elapsedMs);
    if (m_Queues.empty()) return;
    // The previews of every queue follow one another from the first free slot.
    KX::Pointf previewSlot = SlotAfterProducts();
    // Done once per tick, ahead of the queues, since it is shared by all of them.
    TrayQueue::PrepareTrayIcons();
    // By index: a script hook may ask for a new queue on the way.
    for (size_t i = 0; i < m_Queues.size(); ++i) m_Queues[i]->Tick(elapsedMs, previewSlot);
}

// Measures from the last product's current location, not from a count of products, so previews
// follow along while products are still sliding. Nodes that are leaving still take up room here.
KX::Pointf Tray::SlotAfterProducts() const {
    KX::Pointf slot = m_FirstSlot;
    if (!m_Displayed) return slot;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetTag() == TrayProductTag::Preview) continue;
        if (m_SideLayout)
            slot.y = child->GetLocation().y + m_SlotStep.y;
        else
            slot.x = child->GetLocation().x + m_SlotStep.x;
    }
    return slot;
}

// Each product aims one slot step behind the place its predecessor has just moved to, so a row
// closes up as a chain. At 0.7 per millisecond, a tick of 16 ms moves a node by at most 11.2 on
// each axis.
void Tray::TickProducts(int elapsedMs) {
    if (!m_Displayed) return;
    const float step = kSlideSpeed * static_cast<float>(elapsedMs);
    const KX::Pointf mouse = MousePosition();
    KX::Pointf target = m_FirstSlot;
    for (KX::GameNode* child = m_TraySprite->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Previews are placed by their queues; moving them here too would have both sides set the
        // same position.
        if (child->GetTag() == TrayProductTag::Preview) continue;
        const KX::Pointf at = child->GetLocation();
        child->SetLocation(Approach(at.x, target.x, step), Approach(at.y, target.y, step));
        const KX::Pointf moved = child->GetLocation();
        target = KX::Pointf(moved.x + m_SlotStep.x, moved.y + m_SlotStep.y);
        // Set on each tick for each icon, since a product can slide under a mouse that stands
        // still, or away from it.
        if (Object* icon = IconOf(child))
            icon->SetMouseState(icon->IsInside(mouse.x, mouse.y) ? MouseStateHighlighted : MouseStateNone);
    }
}

// Removes at most one product per click. The click counts as handled in all cases, also when the
// tray is not displayed or no icon was hit.
bool Tray::OnClick() {
    if (!m_Displayed) return true;
    const KX::Pointf click = LastClickPosition();
    // A copy, because RemoveProduct takes the entry out of m_Products while this loop runs.
    const KX::KXVector<KX::SmartPtr<KX::Sprite>> products = m_Products;
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        // Leaves out fixed products and those already leaving, so a second click cannot remove a
        // product again during its animation.
        if (product->GetTag() != TrayProductTag::Removable) continue;
        Object* icon = IconOf(product.Get());
        if (icon && icon->IsInside(click.x, click.y)) {
            RemoveProduct(product.Get());
            break;
        }
    }
    return true;
}

// Takes one product off without a customer getting it, which is why the challenge calls pass
// false; RemoveProductsToTarget passes true.
void Tray::RemoveProduct(KX::Sprite* product) {
    if (!product) return;
    // Held until the removal is set up: the list may hold the last reference.
    const KX::SmartPtr<KX::Sprite> held(product);
    // Ends a pending melt too: its steps have the product as client, and would otherwise melt a
    // product that is no longer on the tray.
    StopAnimationsOf(product);
    const int before = m_Products.Count();
    m_Products.Remove(held);
    // Told after the list has changed, so a challenge that looks at the tray no longer finds the
    // product there.
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) {
        challenge->OnProductRemovedFromTray(product, false);
        challenge->OnTrayCountChanged(before, m_Products.Count(), m_MaxSize, false);
    }
    bool replaced = false;
    // The level's script may play its own removal. If its hook returns a true value, PlayRemoval
    // is skipped and the node, with its tag unchanged, is left to the script.
    if (Level* level = GetCurrentLevel()) {
        KX::LuaVar table = level->GetTable();
        if (table.Get("onRemoveProductFromTray").IsCallable())
            replaced = IsTrue(table["onRemoveProductFromTray"].CallMethod({GetTable(), product->GetTable()}));
    }
    if (!replaced) PlayRemoval(product);
    // The tutorial takes over from here: no second removal until its script
    // has shown what happened.
    MazLevel* mazLevel = MazLevel::GetCurrent();
    if (mazLevel && mazLevel->IsTutorialActive()) {
        SetClickable(false);
        if (TaskSystem* tasks = mazLevel->GetTaskSystem())
            tasks->CreateAnimation(KX::utf8string("tutorial6"), KX::LuaVar(), KX::LuaVar());
    }
}

// Plays the crossing-out of a product that has already left m_Products. The node keeps its place
// among the children until it is obsolete, so the products behind it close up after the animation
// and not during it.
void Tray::PlayRemoval(KX::Sprite* product) {
    Hints::SetNeverShowHint(KX::utf8string("remove product form tray"));
    // From here OnClick ignores the node, while the sliding code still counts it as filling its
    // slot.
    product->SetTag(TrayProductTag::Leaving);
    const std::shared_ptr<KX::Image> image = KX::GetImageResource(KX::utf8string("delete"));
    KX::SmartPtr<KX::Sprite> cross(new KX::Sprite(0.0f, 0.0f, image));
    cross->SetAnchorKind(KX::AnchorPoint::Center);
    product->AddChild(cross.Get());
    Object* icon = IconOf(product);
    if (icon) icon->SetClickable(false);
    // The cross sets the length of the whole removal: a "delete" picture of 8 frames takes 480 ms,
    // and the icon's fade and growth last just as long. A missing picture counts as one frame.
    const int frames = image ? std::max(1, image->GetFrameCount()) : 1;
    const int duration = frames * kDeleteFrameMs;

    const KX::Easing linear;
    // Without an icon a plain delay of the same length carries the chain, so the node still goes
    // at the right time.
    std::shared_ptr<KX::Modifier> fade = std::make_shared<KX::ModifierDelay>(duration);
    if (icon) fade = On<KX::ModifierAlpha>(icon, 0.0f, duration, false, linear);
    RunOnLevel(fade);
    if (icon) fade->Also(On<KX::ModifierScale>(icon, 1.1f, 1.1f, duration, false, linear, 1));
    std::shared_ptr<KX::Modifier> play = KX::ModifierFrame::Create(
        cross.Get(), kDeleteFrameMs, 1, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop);
    if (play) {
        play->SetClient(cross.Get());
        fade->Also(play);
    }
    // Hung on the fade, which sets the timing; the icon and the cross are children and go with the
    // product node.
    fade->AtEnd(On<KX::ModifierObsolete>(product));
    PlaySampleByName(KX::utf8string("remove_item_from_tray:sound"), 1.0f, 0.0f, 1.0f);
}

// The loop takes entries out of m_Products, so the list passed in must be a separate one, as the
// script binding builds it. Each product is reported to the challenge on its own, but the change
// of count is reported once, after the loop.
void Tray::RemoveProductsToTarget(const KX::KXVector<KX::SmartPtr<KX::Sprite>>& products, KX::GameNode* target) {
    const int before = m_Products.Count();
    MazLevel* level = MazLevel::GetCurrent();
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        if (!product) continue;
        StopAnimationsOf(product.Get());
        product->SetTag(TrayProductTag::Leaving);
        // The icon flies off alone while the empty product node stays behind to hold its slot
        // until the flight ends. With no icon there is no flight, and the node goes at once.
        std::shared_ptr<KX::Modifier> flight = RemoveIconToTarget(IconOf(product.Get()), target);
        if (flight)
            flight->AtEnd(On<KX::ModifierObsolete>(product.Get()));
        else
            product->SetObsolete(true);
        m_Products.Remove(product);
        if (Challenge* challenge = ChallengeManager::ShiftChallenge())
            challenge->OnProductRemovedFromTray(product.Get(), true);
        // Handled per product, so a name that occurs twice in the list is taken off the level's
        // ordered products twice.
        if (level) level->RemoveOrderedProduct(product->GetName());
    }
    if (Challenge* challenge = ChallengeManager::ShiftChallenge())
        challenge->OnTrayCountChanged(before, m_Products.Count(), m_MaxSize, true);
}

// Sends an icon to the target and returns the last step of the animation, so that a caller can
// hang its own clean-up on it. Returns null without an icon; without a target the icon shrinks
// away where it is.
std::shared_ptr<KX::Modifier> Tray::RemoveIconToTarget(KX::Sprite* icon, KX::GameNode* target) {
    if (!icon) return nullptr;
    const KX::Easing linear;
    if (!target) {
        std::shared_ptr<KX::Modifier> shrink = On<KX::ModifierScale>(icon, 0.0f, 0.0f, kFlyFadeMs, false, linear, 1);
        RunOnLevel(shrink);
        return shrink;
    }
    // Read before the icon changes its parent below, since the flight must start from where the
    // product stood on the tray.
    KX::GameNode* from = icon->GetParent() ? icon->GetParent() : icon;
    const KX::Pointf start = from->GetScreenLocation();
    const KX::Pointf centre = target->GetCenter();
    const KX::Pointf location = target->GetLocation();
    // The target's centre relative to its location. The flight follows the target node, so an
    // offset keeps the end point on its centre even if the target moves meanwhile.
    const KX::Pointf endOffset(centre.x - location.x, centre.y - location.y);
    Level* level = GetCurrentLevel();
    const KX::LuaVar throwDuration = level ? level->GetTable().GetGlobals().Get("globalThrowDuration") : KX::LuaVar();
    // A missing or non-numeric global gives a flight of 0 ms.
    const int duration = throwDuration.IsNumber() ? static_cast<int>(throwDuration.ToNumber()) : 0;
    // Keeps the icon alive while it moves from the product node to the top layer, where it is
    // drawn above the rest of the level.
    const KX::SmartPtr<KX::Sprite> held(icon);
    if (level && level->GetTopLayer()) level->GetTopLayer()->AddChild(icon);

    const KX::Pointf curve(0.0f, kFlyCurve);
    auto follow = std::make_shared<KX::ModifierFollow>(KX::SmartPtr<KX::GameNode>(target), start, curve, endOffset,
                                                       curve, duration, linear);
    follow->SetClient(icon);
    RunOnLevel(follow);
    // The fade is timed to finish with the flight: at 600 ms it waits 360 ms and fades for 240 ms.
    // A flight shorter than the fade starts fading at once, and the fade then outlasts it.
    std::shared_ptr<KX::Modifier> chain =
        follow->Also(std::make_shared<KX::ModifierDelay>(std::max(0, duration - kFlyFadeMs)));
    chain = chain->AtEnd(On<KX::ModifierAlpha>(icon, 0.0f, kFlyFadeMs, false, linear));
    return chain->AtEnd(On<KX::ModifierObsolete>(icon));
}

void Tray::AddToPreviewBlink(KX::Sprite* preview) { m_PreviewBlink->AddNode(preview); }

// Finds the character's queue or makes one, so even a script that merely asks about a character
// adds a queue. The returned pointer stays good when m_Queues grows, because the vector holds
// pointers to the queues and not the queues themselves. A null character gets a queue of its own.
TrayQueue* Tray::GetQueue(Object* character) {
    for (const std::unique_ptr<TrayQueue>& queue : m_Queues)
        if (queue->GetCharacter() == character) return queue.get();
    m_Queues.push_back(std::make_unique<TrayQueue>(this, character));
    return m_Queues.back().get();
}

// Puts the product on the tray at once, dimmed, and flies a copy of its icon there; on landing the
// copy goes and the real icon turns solid. On a full tray AddProduct gives null, so there is no
// icon and nothing is thrown.
void Tray::ThrowToTray(TrayQueue* queue, const KX::utf8string& name, const KX::Pointf& point,
                       const KX::LuaVar& source) {
    KX::Sprite* product = AddProduct(name, source);
    Object* icon = IconOf(product);
    if (!icon) return;
    Level* level = GetCurrentLevel();
    LevelLayer* top = level ? level->GetTopLayer() : nullptr;
    const KX::Easing linear;

    // The flyer shows from the start when it leaves the compound balloon.
    KX::SmartPtr<KX::Sprite> flyer(new KX::Sprite(*icon));
    // Without a compound balloon the flyer starts invisible and fades in during the first third of
    // the flight.
    flyer->SetAlpha(queue && queue->GetCompoundBalloon() ? 1.0f : 0.0f);
    flyer->SetLocation(point.x, point.y);
    if (top) top->AddChild(flyer.Get());
    // Half transparent, the icon marks the slot as taken until the flyer lands.
    icon->SetAlpha(0.5f);
    // A copy of the icon laid over it and drawn additively, used for the flash on landing and the
    // warning before melting. As a child of the icon it needs location (0, 0) instead of the one
    // it copied.
    KX::SmartPtr<KX::Sprite> glow(new KX::Sprite(*icon));
    glow->SetLocation(0.0f, 0.0f);
    glow->SetBlendMode(KX::eBlendAdditive);
    glow->SetAlpha(0.0f);
    icon->AddChild(glow.Get());

    const int flight = WholeOr0(LuaGlobal("globalThrowDuration"));
    const KX::Pointf onScreen = icon->GetScreenLocation();
    // The flyer lives in the top layer, so the slot's screen position is converted to that layer's
    // coordinates. It is worked out once, at the throw.
    const KX::Pointf end = top ? top->GlobalToLocal(onScreen.x, onScreen.y) : onScreen;
    // The dip returns to this stored height and not to the tray's current one; otherwise a throw
    // landing during another's dip would leave the tray lower each time.
    const float restY = NumberOr0(GetTable().Get("originalY"));

    std::shared_ptr<KX::Modifier> wait = On<KX::ModifierDelay>(flyer.Get(), kThrowDelayMs);
    RunOnLevel(wait);
    // Runs beside the flight, as both start when the short wait ends. A flight of 450 ms gives a
    // fade of 150 ms.
    wait->AtEnd(On<KX::ModifierAlpha>(flyer.Get(), 1.0f, flight / 3, false, linear));
    const KX::Pointf curve(0.0f, kTrayThrowCurve);
    std::shared_ptr<KX::Modifier> landed = wait->AtEnd(
        On<KX::ModifierFollow>(flyer.Get(), KX::SmartPtr<KX::GameNode>(), point, curve, end, curve, flight, linear));

    if (level && level->GetChallengeManager()) {
        // The manager is asked for when the product lands: a new shift may
        // have replaced the one there was at the throw.
        const KX::SmartPtr<KX::Sprite> held(product);
        // The result replaces landed, so the dip, the sound and the swap of pictures below come
        // after the challenge has been told. The held pointer keeps the product alive until then.
        landed = landed->AtEnd(Call([held] {
            Level* now = GetCurrentLevel();
            if (ChallengeManager* challenges = now ? now->GetChallengeManager() : nullptr)
                challenges->OnTrayProductShown(held.Get());
        }));
    }
    const float x = GetLocation().x;
    std::shared_ptr<KX::Modifier> dip =
        On<KX::ModifierLocationLine>(this, x, restY + kDipDepth, kDipDownMs, false, linear);
    // The way back up hangs on the dip, while the sound and the other steps below hang on landed
    // itself and do not wait for the tray.
    landed->AtEnd(dip)->AtEnd(On<KX::ModifierLocationLine>(this, x, restY, kDipUpMs, false, linear));

    landed->AtEnd(std::make_shared<KX::ModifierSound>(KX::utf8string("food_on_tray:sound"), 1.0f, 0.0f, 1.0f, 0));
    landed->AtEnd(On<KX::ModifierObsolete>(flyer.Get()));
    // A duration of 0 makes the icon solid in the same moment the flyer goes, so the product does
    // not seem to vanish in between.
    landed->AtEnd(On<KX::ModifierAlpha>(icon, 1.0f, 0, false, linear));
    std::shared_ptr<KX::Modifier> last =
        landed->AtEnd(On<KX::ModifierBlink>(glow.Get(), 0.0f, 1.0f, kFlashMs, kFlashMs, 0, 0, 2, true, KX::Easing()));

    MazLevel* maz = MazLevel::GetCurrent();
    const KX::LuaVar settings = maz ? maz->GetProductSettings(name) : KX::LuaVar();
    // Missing settings or a missing duration give 0, and the product then never melts.
    const int melt = settings.IsTable() ? WholeOr0(settings.Get("meltDuration")) : 0;
    if (melt > 0) {
        // On the product's own chain, so taking the product off stops it.
        std::shared_ptr<KX::ModifierGroup> melting = last->AddGroup(name + "_melting");
        // The warning is part of the melting time: 6 blinks of 80 ms up and 80 ms down make 960
        // ms. A product with 10000 ms waits 9040 ms and then blinks. With less than 960 ms the
        // wait is 0 and the blinking still runs in full.
        const int warning = kWarningBlinks * 2 * kWarningBlinkMs;
        std::shared_ptr<KX::Modifier> step =
            melting->AtEnd(On<KX::ModifierDelay>(product, std::max(0, melt - warning)));
        step = step->AtEnd(On<KX::ModifierBlink>(glow.Get(), 0.0f, 1.0f, kWarningBlinkMs, kWarningBlinkMs, 0, 0,
                                                 kWarningBlinks, true, KX::Easing()));
        step->AtEnd(CreateTrayFunctionModifier(&Tray::MeltProduct, product));
        // The glow is removed after last, so last has to become the melting group; otherwise the
        // glow would be gone before the warning blink needs it.
        last = melting;
        Hints::ShowMeltingProductsHint(product);
    }
    last->AtEndNow(On<KX::ModifierObsolete>(glow.Get()));
    PlaySampleByName(KX::utf8string("food_to_tray:sound"), 1.0f, 0.0f, 1.0f);
}

// Wraps a member function as an animation step. The smart pointers keep the tray and the product
// alive as long as the step exists, and having the product as client lets StopAnimationsOf cancel
// it.
std::shared_ptr<KX::Modifier> Tray::CreateTrayFunctionModifier(void (Tray::*member)(KX::Sprite*), KX::Sprite* product) {
    const KX::SmartPtr<Tray> self(this);
    const KX::SmartPtr<KX::Sprite> held(product);
    std::shared_ptr<KX::Modifier> step = Call([self, member, held] { (self.Get()->*member)(held.Get()); });
    step->SetClient(product);
    return step;
}

// Shows the product spoiling. It is tagged as leaving at once, so a click no longer removes it,
// but it stays in m_Products until DropMeltedProduct runs after the fade.
void Tray::MeltProduct(KX::Sprite* product) {
    Object* icon = IconOf(product);
    if (!icon) return;
    PlaySampleByName(KX::utf8string("corra_negative_effect_customer:sound"), 0.5f, -0.8f, 1.0f);
    PlaySampleByName(KX::utf8string("pour_juice:sound"), 1.0f, -0.8f, 1.0f);
    product->SetTag(TrayProductTag::Leaving);
    Level* level = GetCurrentLevel();
    const KX::utf8string section = level ? level->GetIconSection() : KX::utf8string();
    // For a product "#tea" the picture is "product#tea_decay:" followed by the level's icon
    // section.
    icon->SetImage(KX::GetImageResource(KX::utf8string("product") + product->GetName() + "_decay:" + section));

    std::shared_ptr<KX::Modifier> decay =
        KX::ModifierFrame::Create(icon, kDecayFrameMs, 1, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop);
    // When no frame animation could be made, a delay of 0 takes its place, so that the fade and
    // the removal still have a step to follow.
    if (decay)
        decay->SetClient(icon);
    else
        decay = On<KX::ModifierDelay>(icon, 0);
    RunOnLevel(decay);
    std::shared_ptr<KX::Modifier> fade =
        decay->AtEnd(On<KX::ModifierAlpha>(product, 0.0f, kDecayFadeMs, false, KX::Easing()));
    fade->AtEnd(On<KX::ModifierObsolete>(product));
    fade->AtEnd(CreateTrayFunctionModifier(&Tray::DropMeltedProduct, product));
}

// Ends a melt by taking the product out of the list. Unlike RemoveProduct it does not ask the
// script hook or play the cross, as the product has already faded out.
void Tray::DropMeltedProduct(KX::Sprite* product) {
    const KX::SmartPtr<KX::Sprite> held(product);
    StopAnimationsOf(product);
    const int before = m_Products.Count();
    m_Products.Remove(held);
    PlaySampleByName(KX::utf8string("remove_item_from_tray:sound"), 1.0f, 0.0f, 1.0f);
    // The challenge hears of an ordinary removal first, then that the cause was melting, and last
    // of the new count.
    if (Challenge* challenge = ChallengeManager::ShiftChallenge()) {
        challenge->OnProductRemovedFromTray(product, false);
        challenge->OnProductMelted(product);
        challenge->OnTrayCountChanged(before, m_Products.Count(), m_MaxSize, false);
    }
}

// Flashes the tray with an additive copy of its own picture laid on top, which removes itself
// after the third blink. With full the copy is tinted and the "tray is full" sound plays.
void Tray::DoBlink(bool full) {
    if (!m_Displayed) return;
    KX::SmartPtr<KX::Sprite> glow(new KX::Sprite(0.0f, 0.0f, GetImage()));
    AddChild(glow.Get());
    glow->SetAlpha(0.0f);
    glow->SetBlendMode(KX::eBlendAdditive);
    if (full) {
        glow->SetColor(KX::Color(0.5f, 1.0f, 0.4f, 0.4f));
        PlaySampleByName(KX::utf8string("tray_is_full:sound"), 1.0f, 0.0f, 1.0f);
    }
    std::shared_ptr<KX::Modifier> blink =
        On<KX::ModifierBlink>(glow.Get(), 0.0f, 1.0f, 100, 100, 0, 0, 3, true, KX::Easing());
    RunOnLevel(blink);
    blink->AtEnd(On<KX::ModifierObsolete>(glow.Get()));
}

// Bit i locks slot i, counted from 0. In the row layout the value 12 has bits 2 and 3 set and puts
// locks at x 241 and 333. The places come from the current layout, so SetSideLayout has to be
// called before this.
void Tray::ShowLockedSlots(uint32_t bits) {
    const std::shared_ptr<KX::Image> image = KX::GetImageResource(KX::utf8string("locked_slot"));
    for (int i = 0; i < 32; ++i) {
        if (!(bits & (1u << i))) continue;
        const float index = static_cast<float>(i);
        KX::SmartPtr<KX::Sprite> lock(
            new KX::Sprite(m_FirstSlot.x + index * m_SlotStep.x, m_FirstSlot.y + index * m_SlotStep.y, image));
        lock->SetAnchorKind(KX::AnchorPoint::Center);
        // Added to the tray itself and not to m_TraySprite, whose children are treated as products
        // or previews and would be slid along.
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
                    // Scripts get a new list counted from 1, so changing it does not change the
                    // tray.
                    for (const KX::SmartPtr<KX::Sprite>& product : t->m_Products)
                        list[list.GetLength() + 1] = product->GetTable();
                    return list;
                })
        // The icon to fly comes in the place of the tray.
        .Method("removeIconToTarget",
                [](KX::Sprite* icon, KX::GameNode* target) -> KX::LuaObject* {
                    return RemoveIconToTarget(icon, target).get();
                })
        .Method("removeProductsToTarget",
                [](Tray* t, const KX::LuaVar& list, KX::GameNode* target) {
                    // Collects the sprites in a list of its own, which also holds references to
                    // them while the tray lets go of its own. Entries that are not sprites are
                    // skipped.
                    KX::KXVector<KX::SmartPtr<KX::Sprite>> products;
                    for (KX::LuaTableIterator it(list); !it.AtEnd(); it.Next()) {
                        KX::Sprite* product = nullptr;
                        if (it.Value().TryToObject(product) && product)
                            products.PushBack(KX::SmartPtr<KX::Sprite>(product));
                    }
                    t->RemoveProductsToTarget(products, target);
                })
        .Method("doBlink", &Tray::DoBlink)
        .Method("commitProduct",
                [](Tray* t, Object* character, const KX::utf8string& name, const KX::LuaVar& point,
                   const KX::LuaVar& source) { t->ThrowToTray(t->GetQueue(character), name, PointOr0(point), source); })
        .Method("getCurrentIngredientList",
                [state](Tray* t, Object* character) {
                    KX::LuaVar list = KX::LuaVar::NewTableOn(state);
                    for (const IngDesc& ingredient : t->GetQueue(character)->GetCurrent())
                        list[list.GetLength() + 1] =
                            ingredient.source ? ingredient.source->GetTable() : KX::LuaVar(state);
                    return list;
                })
        .Method("getIngredientSource",
                [state](Tray* t, Object* character, int index) {
                    const KX::KXVector<IngDesc>& current = t->GetQueue(character)->GetCurrent();
                    // Scripts count from 1, so index 1 reads current[0]. An index out of range, or
                    // an ingredient without a source, gives nil.
                    if (index < 1 || index > current.Count() || !current[index - 1].source) return KX::LuaVar(state);
                    return current[index - 1].source->GetTable();
                })
        .Method("getProductScreenPos",
                [](Tray* t, Object* character, const KX::LuaVar& object) {
                    return t->GetQueue(character)->GetProductScreenPos(object);
                })
        .Method("startIngredient", &StartIngredientFromLua)
        .Method("commitIngredient", [](Tray* t, Object* character,
                                       Object* source) { return t->GetQueue(character)->CommitIngredient(source); })
        .Method("checkCompoundIngredients",
                [](Tray* t, Object* character) { t->GetQueue(character)->CheckCompoundIngredients(); })
        .Method("isValidNextIngredient",
                [](Tray* t, Object* character, const KX::utf8string& name) {
                    return t->GetQueue(character)->IsValidNextIngredient(name);
                })
        .Method("makesValidProductOrStart",
                [](Tray* t, Object* character, const KX::utf8string& name) {
                    return t->GetQueue(character)->MakesValidProductOrStart(name);
                })
        .Method("makesValidProduct",
                [](Tray* t, Object* character, const KX::utf8string& name) {
                    return t->GetQueue(character)->MakesValidProduct(name);
                })
        .Method("clearCurrentIngredients",
                [](Tray* t, Object* character) { t->GetQueue(character)->ClearCurrentIngredients(); })
        .Method("getCurrentIngredients",
                [](Tray* t, Object* character) { return t->GetQueue(character)->GetCurrentName(); })
        .Method("getCurrentIngredientCount",
                [](Tray* t, Object* character) { return t->GetQueue(character)->GetCurrent().Count(); })
        .Method("setCompoundBallonAutoCloseDuration",
                [](Tray* t, Object* character, int ms) { t->GetQueue(character)->SetAutoCloseDuration(ms); });
}
