/*
 * Keeps the hover of an event-driven level object up to date: mouse moves, and drawn frames while
 * drawing is on, feed the pointer position to UpdateHover, which sets the highlight, the system
 * cursor request and the cursor sprite together. OnLevelInitialized has to run once the level has
 * its event; until then there is no cursor sprite, and the request is for the hand cursor. The
 * event's table is fetched anew at each use, so a script that sets "completed" is heeded at the
 * next update. Setup, reset and description pass through both bases, Object first.
 */
#include "source/game/scenery/EventObject.h"

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/game/app/MazApp.h"

namespace {

// The system cursors a custom cursor may ask for, by id.
const char* const kMousePointers[] = {"arrow",       "hand", "pointHand", "iBeam", "wait",
                                      "appStarting", "help", "dont",      "none"};
constexpr int kCursorHand = 1;
constexpr int kCursorFrameMs = 150;

// The position in the list is the cursor id: "wait" gives 4, while an unlisted name or a value
// that is no string gives -1.
int MousePointerId(const KX::LuaVar& name) {
    if (!name.IsString()) return -1;
    const KX::utf8string text = name.AsString();
    for (int id = 0; id < static_cast<int>(sizeof(kMousePointers) / sizeof(kMousePointers[0])); ++id)
        if (text == kMousePointers[id]) return id;
    return -1;
}

// The level event's script table; nil outside a level with an event.
KX::LuaVar EventTable() {
    Level* level = GetCurrentLevel();
    Event* event = level ? level->GetEvent() : nullptr;
    return event ? event->GetTable() : KX::LuaVar();
}

}  // namespace

EventObject::EventObject() {
    BindLuaClass("EventObject");
    m_CursorRequest.SetCursorId(kCursorHand);
    SetClickable(false);
}

// The cursor sprite lives in the top layer, not under this object: it has
// to be let go of explicitly.
EventObject::~EventObject() {
    if (m_CursorSprite) m_CursorSprite->SetObsolete(true);
}

void EventObject::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    KX::iInputListener::Setup(description);
}

void EventObject::Reset() {
    Object::Reset();
    KX::iInputListener::Reset();
}

void EventObject::Describe(KX::LuaVar& description) {
    Object::Describe(description);
    KX::iInputListener::Describe(description);
}

void EventObject::ResetInputState() {
    Object::ResetInputState();
    KX::iInputListener::ResetInputState();
}

// Reading the pointer here as well keeps the hover right when the object moves or the level's
// state changes under a still mouse. With m_DoRender off this refresh stops too, and only mouse
// moves update the hover.
void EventObject::Render(KX::Graphics& graphics) {
    if (!m_DoRender) return;
    SpriteExt::Render(graphics);
    KX::Application* app = GetApp();
    if (app && app->GetGameWindow()) UpdateHover(app->GetGameWindow()->GetMousePosition());
}

bool EventObject::OnMouseMove(const KX::MouseMessageData& mouse) {
    // Keeps the object alive should something in the update drop the last other hold on it.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    UpdateHover(KX::Pointf(mouse.x, mouse.y));
    return false;
}

void EventObject::OnLevelInitialized() {
    Level* level = GetCurrentLevel();
    if (level && level->GetEvent()) {
        const KX::LuaVar cursor = EventTable().Get("customCursor");
        if (cursor.IsTable()) {
            // A later call reuses the sprite, so an image or anchor the table leaves out keeps its
            // earlier value.
            if (!m_CursorSprite) m_CursorSprite = new KX::Sprite();
            const KX::LuaVar image = cursor.Get("image");
            if (image.IsString()) {
                m_CursorSprite->SetImage(KX::GetImageResource(image.AsString()));
                // Hidden until UpdateHover finds the pointer over the object.
                m_CursorSprite->SetVisible(false);
            }
            const KX::LuaVar x = cursor.Get("x");
            const KX::LuaVar y = cursor.Get("y");
            if (IsTrue(x) || IsTrue(y)) {
                // Starts from the present anchor, so a table that gives only x leaves y as it was.
                KX::Pointf anchor = m_CursorSprite->GetAnchor().GetPoint();
                if (x.IsNumber()) anchor.x = static_cast<float>(x.ToNumber());
                if (y.IsNumber()) anchor.y = static_cast<float>(y.ToNumber());
                m_CursorSprite->SetAnchor(KX::AnchorPoint(anchor));
            }
            const int pointer = MousePointerId(cursor.Get("mousePointer"));
            // Id 0, "arrow", and the -1 of an unknown name leave the requested cursor as it was,
            // at first the hand.
            if (pointer > 0) m_CursorRequest.SetCursorId(pointer);
        }
        if (m_CursorSprite && level->GetTopLayer()) level->GetTopLayer()->AddChild(m_CursorSprite.Get());
    }
    if (m_CursorSprite)
        GetLevelAnimationRoot()->AtEnd(KX::ModifierFrame::Create(
            m_CursorSprite.Get(), kCursorFrameMs, -1, KX::ModifierFrame::kForward, KX::ModifierFrame::kLoop));
}

bool EventObject::IsHintDialogOpen() {
    const KX::SmartPtr<KX::Scene> scene(KX::Application::GetMainActiveScene());
    // The hint dialog has no class of its own yet: any dialog under its name counts.
    return scene && scene->FindChild<KX::Dialog>(KX::utf8string(kHintDialogName), true) != nullptr;
}

// The object counts as hovered only while the level plays, no work task is on it, it is visible
// and holds the point, and no hint dialog is open.
void EventObject::UpdateHover(const KX::Pointf& point) {
    if (IsTrue(EventTable().Get("completed"))) {
        if (m_CursorSprite) m_CursorSprite->SetVisible(false);
        return;
    }
    bool hovered = false;
    Level* level = GetCurrentLevel();
    if (level && level->IsPlaying() && GetWorkTaskCount() == 0 && IsVisible() && IsInside(point.x, point.y)) {
        hovered = !IsHintDialogOpen();
        if (m_CursorSprite) {
            KX::GameNode* parent = m_CursorSprite->GetParent();
            // The sprite hangs in another layer, so the screen point has to be turned into its
            // parent's coordinates, not this object's.
            const KX::Pointf local = parent ? parent->GlobalToLocal(point.x, point.y) : point;
            m_CursorSprite->SetLocation(local.x, local.y);
        }
    }
    SetMouseState(hovered ? MouseStateHighlighted : MouseStateNone);
    // The highlight follows the hover alone; m_UseCustomCursor decides only about the cursor
    // request and the sprite.
    const bool shown = m_UseCustomCursor && hovered;
    m_CursorRequest.SetActive(shown);
    if (m_CursorSprite) m_CursorSprite->SetVisible(shown);
}

void EventObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using E = EventObject;
    KX::LuaVar classTable = KX::DefineLuaClass<Object>(state, "EventObject", "Object");
    KX::iInputListener::RegisterLuaMethods(classTable);
    KX::LuaClassBinder<EventObject> bind(state, classTable);
    bind.Member("doRender", &E::m_DoRender)
        .Member("useCustomCursor", &E::m_UseCustomCursor)
        .Member("numSteps", &E::m_NumSteps)
        .Member("stepsDone", &E::m_StepsDone)
        .Method("onLevelInitialized", [](E* e) { e->OnLevelInitialized(); });
}
