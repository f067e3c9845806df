// The Lua class "Object". The hook methods stand for their native defaults;
// a script overrides one per object by storing a function of that name in the
// object's table, and the native one stays reachable under its "cpp_" or
// "default_" name. "onWorkUpdate" itself is left unbound on purpose, so an
// object without a script hook uses its native update.

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectController.h"

namespace {

// The second name holds the same bound function as the first.
void Alias(KX::LuaVar& classTable, const char* name, const char* alias) { classTable[alias] = classTable.Get(name); }

}  // namespace

// Makes the class a child of SpriteExt, so scripts reach the sprite's members through an object
// too. Without a state nothing is registered.
void Object::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<SpriteExt>(state, "Object", "SpriteExt");
    // The bindings are a separate step that works on the table passed in, so another class table
    // can be filled with the same set.
    RegisterLuaMethods(classTable);
}

void Object::RegisterLuaMethods(KX::LuaVar& classTable) {
    // The workTarget getter keeps this pointer and uses it on each later read, so the state has to
    // live as long as the binding.
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using O = Object;
    // The task system calls an object's task hooks through its table.
    Actor::RegisterLuaMethods(classTable);
    KX::LuaClassBinder<Object> bind(state, classTable);
    // Getters come in related pairs that are easy to mix up. "clickable" is false while input is
    // off, whereas "onlyClickable" is the bare flag; "stock" is the real amount and "displayStock"
    // the one the player sees. "highlighted" and "isDown" are read from the same mouse state, so
    // they cannot both be true. "usesStock" follows from the calculated maximum, cut to a whole
    // number: a maximum of 0.5 counts as 0 and gives false. Names such as "inputActive",
    // "workTarget", "order" and "displayStock" have no setter below, so scripts change them by
    // other means.
    bind.Getter("workPos", [](O* o) { return o->m_WorkPos; })
        .Getter("workTarget", [state](O* o) { return Task::TargetToLua(o->GetTarget(), state); })
        .Getter("selected", [](O* o) { return o->m_Selected; })
        .Getter("clickable", [](O* o) { return o->IsClickable(); })
        .Getter("onlyClickable", [](O* o) { return o->IsOnlyClickable(); })
        .Getter("inputActive", [](O* o) { return o->IsInputActive(); })
        .Getter("doHighlight", [](O* o) { return o->m_DoHighlight; })
        .Getter("blinkLikeProduct", [](O* o) { return o->m_BlinkLikeProduct; })
        .Getter("highlighted", [](O* o) { return o->m_MouseState == MouseStateHighlighted; })
        .Getter("isDown", [](O* o) { return o->m_MouseState == MouseStatePressed; })
        .Getter("stock", [](O* o) { return o->m_Stock.GetValue(); })
        .Getter("maxStock", [](O* o) { return o->GetMaxStock(); })
        .Getter("displayStock", [](O* o) { return o->m_Stock.GetDisplayedValue(); })
        .Getter("usesStock", [](O* o) { return o->GetMaxStock() > 0; })
        .Getter("workTaskCount", [](O* o) { return o->GetWorkTaskCount(); })
        .Getter("pendingWorkTaskWithCount", [](O* o) { return o->GetPendingWorkTaskCount(); })
        .Getter("hasWorkTask", [](O* o) { return o->HasWorkTask(); })
        .Getter("order", [](O* o) -> KX::LuaObject* { return o->m_Order.get(); })
        .Getter("orderMaxHorizontalSlotCount", [](O* o) { return o->m_OrderMaxHorizontalSlotCount; })
        .Getter("alwaysLockObstructPoints", [](O* o) { return o->m_AlwaysLockObstructPoints; })
        .Getter("highlightTargetAlpha", [](O* o) { return o->m_HighlightTargetAlpha; })
        .Getter("highlightCurrentAlpha", [](O* o) { return o->m_HighlightCurrentAlpha; })
        .Getter("playIdleAnimations", [](O* o) { return o->m_PlayIdleAnimations; })
        .Getter("productGroup", [](O* o) { return o->m_ProductGroup; })
        .Getter("productPlace", [](O* o) { return o->m_ProductPlace; })
        .Getter("productPart", [](O* o) { return o->m_ProductPart; })
        .Getter("productChoice", [](O* o) { return o->m_ProductChoice; })
        .Getter("usedInGameplay", [](O* o) { return o->m_UsedInGameplay; })
        .Getter("useLargeClickArea", [](O* o) { return o->m_UseLargeClickArea; })
        .Getter("upgradeMark", [](O* o) { return o->GetUpgradeMark(); });
    // Some setters store a field and others start work. "selected" and "clickable" are handed to
    // the controller instead of being written here. "stock" sets the real and the shown amount
    // without stock hooks or sound, while "stockAndDisplay" runs both. "productChoice" may swap
    // the image, hide the object and apply effects. A value given to "highlightTargetAlpha" lasts
    // until the next tick, because UpdateHighlightTarget assigns it on every path;
    // "highlightCurrentAlpha" is where the fade continues from.
    bind.Setter("workPos", [](O* o, const KX::Pointf& position) { o->m_WorkPos = position; })
        .Setter("selected", [](O* o, bool selected) { o->GetController()->SetSelected(selected); })
        .Setter("clickable", [](O* o, bool clickable) { o->GetController()->SetClickable(clickable); })
        .Setter("doHighlight", [](O* o, bool on) { o->m_DoHighlight = on; })
        .Setter("blinkLikeProduct", [](O* o, bool on) { o->m_BlinkLikeProduct = on; })
        .Setter("highlighted", [](O* o, bool on) { o->SetHighlighted(on); })
        .Setter("isDown", [](O* o, bool on) { o->SetIsDown(on); })
        .Setter("highlightSound", [](O* o, const KX::utf8string& name) { o->m_HighlightSound = name; })
        .Setter("stock", [](O* o, int value) { o->SetStock(value); })
        .Setter("stockAndDisplay", [](O* o, int value) { o->SetStockAndDisplay(value); })
        .Setter("stockPos", [](O* o, const KX::Pointf& position) { o->SetStockPosition(position); })
        .Setter("orderMaxSlotCount", [](O* o, int count) { o->m_OrderMaxSlotCount = count; })
        .Setter("orderMaxHorizontalSlotCount", [](O* o, int count) { o->m_OrderMaxHorizontalSlotCount = count; })
        .Setter("alwaysLockObstructPoints", [](O* o, bool on) { o->m_AlwaysLockObstructPoints = on; })
        .Setter("highlightTargetAlpha", [](O* o, float alpha) { o->m_HighlightTargetAlpha = alpha; })
        .Setter("highlightCurrentAlpha", [](O* o, float alpha) { o->m_HighlightCurrentAlpha = alpha; })
        .Setter("playIdleAnimations", [](O* o, bool on) { o->m_PlayIdleAnimations = on; })
        .Setter("productGroup", [](O* o, const KX::utf8string& group) { o->m_ProductGroup = group; })
        .Setter("productPlace", [](O* o, int place) { o->m_ProductPlace = place; })
        .Setter("productPart", [](O* o, int part) { o->m_ProductPart = part; })
        .Setter("productChoice", [](O* o, int choice) { o->SetProductChoice(choice); })
        .Setter("usedInGameplay", [](O* o, bool used) { o->SetUsedInGameplay(used); })
        .Setter("useLargeClickArea", [](O* o, bool on) { o->m_UseLargeClickArea = on; })
        // Until the shop marks what was bought, a level may mark it itself.
        .Setter("upgradeMark", [](O* o, bool on) { o->SetUpgradeMark(on); })
        .Setter("acceptingTasks", [](O* o, bool accepting) { o->SetAcceptingTasks(accepting); })
        .Setter("positionLock", [](O* o, const KX::LuaVar& target) { o->SetPositionLock(Target(target)); })
        .Setter("obstructs",
                [](O* o, const KX::LuaVar& list) {
                    // The points are gathered first and handed over in one call, so the new list
                    // takes the place of the old one as a whole.
                    KX::KXVector<GridPoint> points;
                    // The table test sits in the loop condition, so any other value ends the loop
                    // before a point is read and the object gets an empty list.
                    for (KX::LuaTableIterator it(list), end; list.IsTable() && it != end; it.Next())
                        points.PushBack(GridPoint(it.Value()));
                    o->SetObstructPoints(points);
                })
        .Setter("isInside",
                [](O* o, const KX::LuaVar& function) {
                    // Stored raw, so the sprite's own lookup finds it next time.
                    KX::LuaVar holder = KX::LuaVar::NewTableOn(function.GetState());
                    // CopyFunctionField takes a function out of a named field, so the bare
                    // function needs a table around it with the same field name.
                    holder["isInside"] = function;
                    KX::LuaVar table = o->GetTable();
                    // Assigning "isInside" in the usual way is what leads into this setter, so the
                    // function is copied into the table past it.
                    table.CopyFunctionField(holder, KX::utf8string("isInside"));
                    // The raw copy tells the sprite nothing by itself; this flag announces that
                    // there is a script function to look for.
                    o->m_CheckScriptIsInside = true;
                })
        .Setter("cursorType", [](O* o, const KX::utf8string& name) { o->SetCursorType(name); });

    // These are the versions an object uses until its own table holds a function of the same name.
    // Work hooks with a result answer false for a null task. "onStockChange" is bound to an empty
    // function, so a script can call it on an object without its own hook. The four stock methods
    // take a bare value or a table; "incStock" and "decStock" also understand a flag that changes
    // the shown amount along with the real one, which "incDisplayStock" and "decDisplayStock" do
    // not.
    bind.Method("onCreate", [](O* o) { o->OnCreate(); })
        .Method("onLink", [](O* o) { o->OnLink(); })
        .Method("onMouseDown", [](O* o) { return o->OnMouseDown(); })
        .Method("onMouseUp", [](O* o) { return o->OnMouseUp(); })
        .Method("onMouseEnter", [](O* o, Object* other) { o->OnMouseEnter(other); })
        .Method("onMouseLeave", [](O* o, Object* other) { o->OnMouseLeave(other); })
        .Method("onMouseOver", [](O* o) { o->OnMouseOver(); })
        .Method("onMouseOut", [](O* o) { o->OnMouseOut(); })
        .Method("onClick", [](O* o) { return o->OnClick(); })
        .Method("onMessageClick", [](O* o, const KX::utf8string& first,
                                     const KX::utf8string& second) { return o->OnMessageClick(first, second); })
        .Method("setupProductChoiceEffects",
                [](O* o, const KX::LuaVar& description) { o->SetupProductChoiceEffects(description); })
        .Method("onWorkStart", [](O* o, WorkTask* task) { return task && o->OnWorkStart(task); })
        .Method("default_onWorkUpdate", [](O* o, WorkTask* task, int ms) { return task && o->OnWorkUpdate(task, ms); })
        .Method("onWorkFinish",
                [](O* o, WorkTask* task) {
                    // A hook without a result has no way to report a null task, so the call is
                    // dropped.
                    if (task) o->OnWorkFinish(task);
                })
        .Method("onWorkCancel",
                [](O* o, WorkTask* task) {
                    // Cancelling treats a null task as finishing does.
                    if (task) o->OnWorkCancel(task);
                })
        .Method("onWorkClick",
                [](O* o, WorkTask* task, float x, float y) { return task && o->OnWorkClick(task, x, y); })
        .Method("cpp_getWorkCharacter", [](O* o) -> KX::LuaObject* { return o->GetWorkCharacter(); })
        .Method("handleTrigger",
                [](O* o, const KX::utf8string& name, const KX::LuaVar& params) { o->HandleTrigger(name, params); })
        .Method("updateAppearance", [](O* o) { o->UpdateAppearance(); })
        .Method("calcMessagePosition", [](O* o) { o->CalcMessagePosition(); })
        .Method("incStock", [](O* o, const KX::LuaVar& argument) { o->LuaIncStock(argument); })
        .Method("decStock", [](O* o, const KX::LuaVar& argument) { o->LuaDecStock(argument); })
        .Method("incDisplayStock", [](O* o, const KX::LuaVar& argument) { o->LuaIncDisplayStock(argument); })
        .Method("decDisplayStock", [](O* o, const KX::LuaVar& argument) { o->LuaDecDisplayStock(argument); })
        .Method("resetStock", [](O* o) { o->ResetStock(); })
        .Method("onStockChange", [](O*) {})
        .Method("createOrder",
                [](O* o, const KX::LuaVar& description) -> KX::LuaObject* { return o->CreateOrder(description); })
        .Method("removeOrder", [](O* o) { o->RemoveOrder(); })
        .Method("updateOrderOverhead", [](O* o, bool animated) { o->UpdateOrderOverhead(animated); })
        .Method("addObjectToController", [](O* o, Object* other) { o->AddObjectToController(other); })
        .Method("removeObjectFromController", [](O* o, Object* other) { o->RemoveObjectFromController(other); });
    // Aliases come last because each copies the function that its first name holds at this moment;
    // before the bindings there would be nothing to copy. A script that stores its own "onClick"
    // in an object can still call "cpp_onClick" and so extend the native click rather than replace
    // it.
    Alias(classTable, "onClick", "cpp_onClick");
    // A script's "onWorkStart" takes the place of the native one, so it has to call this alias if
    // the native start should still happen, and pass the task on.
    Alias(classTable, "onWorkStart", "cpp_onWorkStart");
    // "onWorkUpdate" needs no alias in this list, as its native version is bound directly under
    // its "default_" name.
    Alias(classTable, "onWorkFinish", "cpp_onWorkFinish");
    Alias(classTable, "onWorkCancel", "cpp_onWorkCancel");
    // Both names are one function, so the alias expects the same task and click coordinates.
    Alias(classTable, "onWorkClick", "cpp_onWorkClick");
}
