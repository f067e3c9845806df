/*
 * Carries a dialog through its life: components are built into a content layer, the panel is sized
 * and placed, shown, closed or hidden, drawn over an optional cover, and bound to Lua. Setup
 * attaches the layer and builds the components before it reads the dialog's own keys. Show places
 * the dialog, opens input to the children, calls the script hook and then the C++ one, and lays
 * the tree out last. Layout repeats the sizing and the centring, so an auto-centred dialog moved
 * by hand goes back to the middle. Close and Hide end in the same state and differ in the hooks
 * they call.
 */
#include "engine/widgets/Dialog.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/KXVector.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/Matrix3x3.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Layer.h"

namespace KX {

namespace {

// A table is let through as well as a function; whether it can really be called is not checked
// here.
bool IsFunctionOrTable(const LuaVar& value) { return value.IsFunction() || value.IsTable(); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

Dialog::Dialog() : BorderSprite(0.0f, 0.0f, nullptr), m_Content(new Layer()) {
    // No input reaches the components before the dialog is shown, and nothing
    // below a dialog takes input while it is there.
    SetSelfInputActive(true);
    SetChildrenInputActive(false);
    SetModal(true);
    BindLuaClass("Dialog");
}

// Defined here, where Layer is a complete type: the header just forward-declares it, and the
// SmartPtr member has to release it.
Dialog::~Dialog() = default;

GameWindowAbstract* Dialog::GetGameWindow() {
    Application* application = Application::GetSenderApplication();
    return application ? application->GetGameWindow().get() : nullptr;
}

void Dialog::AttachContent() {
    // The parent check lets both Setup and Show call this: once the layer has a parent, it is not
    // added again.
    if (m_Content && !m_Content->GetParent()) AddChild(m_Content.Get());
}

// ---------------------------------------------------------------------------
// Showing, closing, hiding

void Dialog::CallHook(const char* name) {
    const LuaVar& table = GetTable();
    // A dialog without a Lua table, or without a usable field of this name, simply goes on with no
    // hook.
    if (!table.IsTable()) return;
    const LuaVar hook = table.Get(name);
    if (IsFunctionOrTable(hook)) hook.Call(table);
}

void Dialog::Show() {
    AttachContent();
    ApplyAutoCenter();

    // centerOnScreen places the scaled extent, ignoring anchor, offsets and parents.
    const LuaVar& table = GetTable();
    // This overrides the place ApplyAutoCenter has just chosen, but if autoCenter is set too, the
    // next Layout centres by autoCenter again.
    if (table.IsTable() && table.Get("centerOnScreen").ToBoolean()) {
        const float w = GetWidth() * GetScaleX();
        const float h = GetHeight() * GetScaleY();
        GameWindowAbstract* window = GetGameWindow();
        // A dialog with no extent yet stays where it is. In a window of 1024 by 768 units, one of
        // 400 by 301 goes to x 312 and y 233: floor turns 233.5 into a whole unit.
        if (window && w != 0.0f && h != 0.0f) {
            SetLocation(std::floor((window->GetUnitWidth() - w) * 0.5f),
                        std::floor((window->GetUnitHeight() - h) * 0.5f));
        }
    }

    // Input opens before the hook and OnShow run, so either of them can switch it off again and
    // have the last word.
    SetChildrenInputActive(true);
    CallHook("onShow");
    m_State = kStateShown;
    OnShow();

    // Every node lays itself out again; collected first, since scripts may
    // change the tree while they lay out.
    KXVector<SmartPtr<GameNode>> nodes;
    // Each entry holds a reference, so a node that a script removes during the loop below stays
    // alive until the loop has passed it. Nodes added meanwhile are not in the list and get no
    // Layout from it.
    VisitTree(this, [&nodes](GameNode* node) {
        nodes.PushBack(SmartPtr<GameNode>(node));
        return eTraverseContinue;
    });
    for (const SmartPtr<GameNode>& node : nodes) node->Layout();
}

void Dialog::Close() {
    // State and input change before the hook, so the script already finds the dialog closed and
    // its components deaf to clicks. Taking the dialog out of the scene is a separate call,
    // RemoveFromScene.
    m_State = kStateClosed;
    SetChildrenInputActive(false);
    CallHook("onClose");
    OnClosed();
}

void Dialog::Hide() {
    m_State = kStateClosed;
    SetChildrenInputActive(false);
    CallHook("onHide");
    OnHidden();
}

void Dialog::PrepareRender() {}

void Dialog::RemoveFromScene() {
    Application* application = Application::GetSenderApplication();
    if (!application || !application->GetSceneManager()) return;
    const SmartPtr<Scene>& scene = application->GetSceneManager()->GetActiveScene();
    if (scene) scene->RemoveDialog(this);
}

// ---------------------------------------------------------------------------
// Components

void Dialog::AddComponent(GameNode* node, bool connectCommands) {
    if (!node || !m_Content) return;
    m_Content->AddChild(node);
    // Connected after the node has its place in the tree. The flag covers the whole subtree, so
    // children that the node gains later are not reached by this call.
    if (connectCommands) ConnectChildCommands(node);
}

void Dialog::AddComponents(const LuaVar& components, bool connectCommands) {
    if (!components.IsTable()) return;
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory) return;
    // Taken first: making a component runs scripts, and a table must not
    // gain keys while it is walked.
    KXVector<LuaVar> descriptions;
    for (LuaTableIterator it(components); !it.AtEnd(); it.Next()) descriptions.PushBack(it.Value());
    for (const LuaVar& description : descriptions) {
        // The smart pointer owns the new object until the content layer takes it. An object that
        // is not a GameNode casts to null and is dropped.
        SmartPtr<GameNode> node = SmartPtrCast<GameNode>(factory->CreateObjectFromDescription(description));
        if (node) AddComponent(node.Get(), connectCommands);
    }
}

// ---------------------------------------------------------------------------
// Size and placement

void Dialog::ReapplySize() {
    SetSize(GetWidth(), GetHeight());
    ResolveAnchors();
}

// The minimum is also passed on as the new width, so a value below the present width asks for a
// narrower dialog and not just for a lower limit; SetWidth relies on this. Setting the same
// minimum twice returns early and does not undo a size that was changed some other way.
void Dialog::SetMinWidth(float width) {
    // A NaN on either side never compares equal, so it is applied.
    if (width == m_MinWidth) return;
    m_MinWidth = width;
    SetSize(width, GetHeight());
}

void Dialog::SetMinHeight(float height) {
    if (height == m_MinHeight) return;
    m_MinHeight = height;
    SetSize(GetWidth(), height);
}

void Dialog::SetAutoEnlarge(bool autoEnlarge) {
    if (autoEnlarge == m_AutoEnlarge) return;
    m_AutoEnlarge = autoEnlarge;
    ReapplySize();
}

// Works out the screen point for the top-left corner, converts it to the parent's space and adds
// anchor and offsets. With a window 1000 units wide, a dialog 400 wide, an anchor of 200, an
// offset of 10 and an untransformed parent, dx is 300 and the location 510, which puts the left
// edge at 310.
void Dialog::ApplyAutoCenter() {
    if (!m_AutoCenter) return;
    float dx = 0.0f;
    float dy = 0.0f;
    if (GameWindowAbstract* window = GetGameWindow()) {
        // Measured unscaled: the dialog's own scale does not move its centre.
        const Pointf scale = GetScale();
        // LocalToGlobal works with the scale set here, so nothing may return before the old scale
        // is put back below.
        SetUniformScale(1.0f);
        // The difference of two transformed corners is the extent on the screen: the scale of the
        // parents counts, while the dialog's present position cancels out.
        const Pointf p0 = LocalToGlobal(0.0f, 0.0f, true);
        const Pointf p1 = LocalToGlobal(GetWidth(), GetHeight(), true);
        dx = (window->GetUnitWidth() - (p1.x - p0.x)) * 0.5f;
        dy = (window->GetUnitHeight() - (p1.y - p0.y)) * 0.5f;
        SetScale(scale);
    }
    if (GameNode* parent = GetParent()) {
        // The centre offsets are added after this conversion, so they count in the parent's units
        // and not in screen units.
        const Pointf local = parent->GlobalToLocal(dx, dy);
        dx = local.x;
        dy = local.y;
    }
    // The anchor offset is added so that the top-left corner lands on the point.
    SetLocation(GetAnchor().x + dx + m_DialogCenterOffsetX, GetAnchor().y + dy + m_DialogCenterOffsetY);
}

void Dialog::ScaleToFillScreen() {
    GameWindowAbstract* window = GetGameWindow();
    const float width = GetWidth();
    const float height = GetHeight();
    if (!window || width == 0.0f || height == 0.0f) return;
    const float factor = window->GetScaleFactor();
    // The negated test refuses a NaN factor along with zero and negative ones.
    if (!(factor > 0.0f)) return;
    const float sx = static_cast<float>(window->GetWidth()) / width;
    const float sy = static_cast<float>(window->GetHeight()) / height;
    // The larger ratio wins, so the dialog covers the window and may overhang on one axis. For a
    // window of 2000 by 1000, a dialog of 800 by 500 and a factor of 2, the ratios are 2.5 and 2
    // and the scale is 1.25: 800 * 1.25 * 2 fills the 2000, and the height reaches 1250.
    SetUniformScale(std::max(sx, sy) / factor);
}

void Dialog::Layout() {
    BorderSprite::Layout();
    // Done on each layout, so components added later are reached by the next one. Switching the
    // option off leaves the sprites already marked as they are.
    if (m_RoundAllPositions) {
        VisitTree(this, [](GameNode* node) {
            if (Sprite* sprite = dynamic_cast<Sprite*>(node)) sprite->SetRoundPos(true);
            return eTraverseContinue;
        });
    }
    ReapplySize();
    // Centring reads width and height, so it has to follow the sizing.
    ApplyAutoCenter();
}

// ---------------------------------------------------------------------------
// Description

void Dialog::Reset() {
    BorderSprite::Reset();
    iInputListener::Reset();
    // Written straight to the fields: the setters would resize the dialog in the middle of the
    // reset.
    m_AutoCenter = false;
    m_AutoEnlarge = true;
    m_MinWidth = -1.0f;
    m_MinHeight = -1.0f;
    m_CoverColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void Dialog::Setup(const LuaVar& description) {
    AttachContent();
    // Components first: the dialog's own keys may refer to them.
    if (description.IsTable()) AddComponents(description.Get("components"), true);
    BorderSprite::Setup(description);
    iInputListener::Setup(description);
    if (!description.IsTable()) return;

    bool flag = false;
    // The flag is just stored here; the dialog moves at the next Layout or Show. SetAutoEnlarge,
    // in contrast, sets the size again at once when its value changes.
    if (description.TryGetBool("autoCenter", flag)) m_AutoCenter = flag;
    if (description.TryGetBool("autoEnlarge", flag)) SetAutoEnlarge(flag);

    const LuaVar cover = description.Get("coverColor");
    // A plain false switches the cover off through its alpha and keeps the other channels. A
    // missing key, like true, leaves the cover alone.
    if (cover.IsBoolean() && !cover.ToBoolean()) {
        m_CoverColor.alpha = 0.0f;
        m_CoverColor.UpdatePacked();
    } else if (cover.IsNumber() || cover.IsTable() || cover.IsString()) {
        m_CoverColor = Color(cover);
        m_CoverColor.UpdatePacked();
    }

    if (description.TryGetBool("roundAllPositions", flag)) m_RoundAllPositions = flag;
    const LuaVar minWidth = description.Get("minWidth");
    if (minWidth.IsNumber()) SetMinWidth(static_cast<float>(minWidth.ToNumber()));
    const LuaVar minHeight = description.Get("minHeight");
    if (minHeight.IsNumber()) SetMinHeight(static_cast<float>(minHeight.ToNumber()));

    LuaVar table = GetTable();
    if (!table.IsTable()) return;
    // The hooks are copied to the dialog's own table because CallHook looks them up there. A key
    // that is missing or not callable keeps the hook set earlier.
    for (const char* key : {"onShow", "onClose", "onHide"}) {
        const LuaVar hook = description.Get(key);
        if (hook.IsCallable()) table[key] = hook;
    }
}

void Dialog::Describe(LuaVar& description) {
    BorderSprite::Describe(description);
    iInputListener::Describe(description);
    if (!description.IsTable()) return;
    // These keys are written just when they differ from the values Reset gives, so an absent key
    // stands for the default. A cover with alpha 0 but some other channel set still counts as
    // different.
    if (m_AutoCenter) description["autoCenter"] = true;
    if (!m_AutoEnlarge) description["autoEnlarge"] = false;
    const Color& c = m_CoverColor;
    if (c.alpha != 0.0f || c.red != 0.0f || c.green != 0.0f || c.blue != 0.0f) {
        LuaVar color = description.NewTable();
        c.ToLua(color);
        description["coverColor"] = color;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void Dialog::Render(Graphics& graphics) {
    PrepareRender();
    if (m_CoverColor.alpha > 0.0f) {
        GameWindowAbstract* window = GetGameWindow();
        const float w = window ? window->GetUnitWidth() : 0.0f;
        const float h = window ? window->GetUnitHeight() : 0.0f;
        graphics.ResetSettings();
        // The dialog's own alpha scales that of the cover, so the two fade together.
        graphics.SetColor(m_CoverColor.ScaleAlpha(GetColor().alpha));
        // Appended as it is, not combined with the entries below it: the
        // cover spans the screen wherever the dialog stands.
        graphics.AppendTransform(Matrix3x3(true));
        // Spans from one screen before the origin to three screens past it: for a width of 1000,
        // from -1000 to 3000. Without a window the rectangle is empty.
        graphics.FillRectangle(Rectf(-w, -h, 4.0f * w, 4.0f * h));
        graphics.PopTransform();
    }
    BorderSprite::Render(graphics);
}

// ---------------------------------------------------------------------------
// Input

void Dialog::CallMouseHook(const char* name, const MouseMessageData& mouse) {
    const LuaVar& table = GetTable();
    lua_State* L = table.GetLuaState();
    if (!L || !table.IsTable()) return;
    const LuaVar hook = table.Get(name);
    if (!IsFunctionOrTable(hook)) return;
    LuaStackGuard guard(L);
    // CallPrepared needs the stack height from before the function was pushed. The 5 counts the
    // dialog's table, x, y, the double-click flag and the origin, so it must change together with
    // the pushes.
    const int base = lua_gettop(L);
    hook.PushOn(L);
    table.PushOn(L);
    lua_pushnumber(L, mouse.x);
    lua_pushnumber(L, mouse.y);
    lua_pushboolean(L, mouse.doubleClick != 0);
    lua_pushnumber(L, mouse.origin);
    LuaVar::CallPrepared(hook, 5, base);
}

// Script hooks hear of mouse events anywhere, inside the dialog or not, and their results are not
// used. Of the five handlers just the left press can return true.
bool Dialog::OnMouseMove(const MouseMessageData& mouse) {
    CallMouseHook("onMouseMoved", mouse);
    return false;
}

bool Dialog::OnMouseLeftDown(const MouseMessageData& mouse) {
    CallMouseHook("onMouseLeftDown", mouse);
    // A press inside is taken; one outside falls through unless modality stops it.
    return IsInside(mouse.x, mouse.y);
}

bool Dialog::OnMouseLeftUp(const MouseMessageData& mouse) {
    CallMouseHook("onMouseLeftUp", mouse);
    return false;
}

bool Dialog::OnMouseRightDown(const MouseMessageData& mouse) {
    CallMouseHook("onMouseRightDown", mouse);
    return false;
}

bool Dialog::OnMouseRightUp(const MouseMessageData& mouse) {
    CallMouseHook("onMouseRightUp", mouse);
    return false;
}

// ---------------------------------------------------------------------------
// Lua

namespace {

// addComponent(self, node or description) -> the node added, or nil.
GameNode* AddComponentLua(Dialog* self, const LuaVar& value) {
    GameNode* node = nullptr;
    // Tried first, so a value that already stands for a node is added as it is and not read as a
    // description.
    if (value.TryToObject(node) && node) {
        self->AddComponent(node, true);
        return node;
    }
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory || !value.IsTable()) return nullptr;
    SmartPtr<GameNode> made = SmartPtrCast<GameNode>(factory->CreateObjectFromDescription(value));
    if (!made) return nullptr;
    self->AddComponent(made.Get(), true);
    // The content layer now holds it.
    return made.Get();
}

}  // namespace

void Dialog::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<BorderSprite>(state, "Dialog", "BorderSprite");
    RegisterLuaMethods(classTable);
}

void Dialog::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    iInputListener::RegisterLuaMethods(classTable);

    LuaClassBinder<Dialog> bind(state, classTable);
    LuaVar classes = bind.ClassTable();
    LuaVar setters = classes.GetSettersTable();
    LuaVar getters = classes.GetGettersTable();
    // A property shares the Lua function of its method.
    auto asSetter = [&](const char* method, const char* property) { setters[property].AssignFromRef(classes[method]); };
    auto asGetter = [&](const char* method, const char* property) { getters[property].AssignFromRef(classes[method]); };

    // A property line must come after the binding of its method, since it copies what the class
    // table holds under that name at that moment.
    bind.Method("setAutoEnlarge", [](Dialog* d, bool on) { d->SetAutoEnlarge(on); });
    asSetter("setAutoEnlarge", "autoEnlarge");
    bind.Method("setAutoCenter", [](Dialog* d, bool on) { d->SetAutoCenter(on); });
    asSetter("setAutoCenter", "autoCenter");
    bind.Setter("minWidth", [](Dialog* d, float width) { d->SetMinWidth(width); });
    bind.Setter("minHeight", [](Dialog* d, float height) { d->SetMinHeight(height); });
    // Unlike setAutoCenter, the two offset setters move the dialog at once, provided autoCenter is
    // on.
    bind.Setter("dialogCenterOffsetX", [](Dialog* d, float offset) {
        d->SetDialogCenterOffsetX(offset);
        d->ApplyAutoCenter();
    });
    bind.Setter("dialogCenterOffsetY", [](Dialog* d, float offset) {
        d->SetDialogCenterOffsetY(offset);
        d->ApplyAutoCenter();
    });
    bind.Method("getMinWidth", [](Dialog* d) { return d->GetMinWidth(); });
    asGetter("getMinWidth", "minWidth");
    bind.Method("getMinHeight", [](Dialog* d) { return d->GetMinHeight(); });
    asGetter("getMinHeight", "minHeight");
    bind.Method("isAutoEnlarge", [](Dialog* d) { return d->IsAutoEnlarge(); });
    asGetter("isAutoEnlarge", "autoEnlarge");
    bind.Method("isAutoCenter", [](Dialog* d) { return d->IsAutoCenter(); });
    asGetter("isAutoCenter", "autoCenter");
    bind.Method("addComponent", &AddComponentLua);
    bind.Method("getComponents", [](Dialog* d) { return d->GetComponents(); });
    bind.Method("close", [](Dialog* d) { d->Close(); });
    bind.Method("cpp_handleCommand",
                [](Dialog* d, const utf8string& command, GameNode* sender) { d->HandleCommand(command, sender); });
}

}  // namespace KX
