// The level's input: the object under the mouse, the pressed object, the
// click and its order of answerers, and the selected object.

#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectController.h"

namespace {

// A null object gives a null controller, so callers test only the controller.
std::shared_ptr<ObjectController> ControllerOf(Object* object) { return object ? object->GetController() : nullptr; }

// The object that speaks for the object's group.
KX::SmartPtr<Object> FirstOfGroup(Object* object) {
    // Null when the object is null or has no controller; the object itself is not used as a
    // fallback.
    const std::shared_ptr<ObjectController> controller = ControllerOf(object);
    return KX::SmartPtr<Object>(controller ? controller->GetFirstObject() : nullptr);
}

void SetGroupMouseState(Object* object, int32_t state) {
    if (const std::shared_ptr<ObjectController> controller = ControllerOf(object)) controller->SetMouseState(state);
}

KX::LuaVar TableOrNil(KX::LuaState* state, Object* object) { return object ? object->GetTable() : KX::LuaVar(state); }

// The hit test's candidate: the clickable, shown sprite of highest priority
// under the point; of equal priorities the one visited last.
struct MouseOverSearch {
    float x;
    float y;
    SpriteExt* candidate = nullptr;
    float priority = 0.0f;

    // Walks depth first and considers a parent before its children, so at equal priority a child
    // beats its parent and a later sibling beats an earlier one. A hidden or obsolete node cuts
    // off its whole subtree.
    void Visit(KX::GameNode* node) {
        for (KX::GameNode::ChildIterator child(node); child; ++child) {
            if (!child->IsVisible() || child->IsObsolete()) continue;
            if (SpriteExt* sprite = dynamic_cast<SpriteExt*>(*child)) Consider(sprite);
            Visit(*child);
        }
    }

    void Consider(SpriteExt* sprite) {
        const float own = sprite->GetIsInsidePriority();
        // Only a strictly lower priority is turned away: priorities 1, 3, 3, 2 in visiting order
        // end with the second 3. The test on candidate lets the first hit in even with a negative
        // priority, so the initial 0 is no lower bound.
        if (candidate && own < priority) return;
        // A sprite faded to alpha 0 still counts as visible in the walk, so it is excluded here.
        if (sprite->IsClickable() && sprite->IsInside(x, y) && sprite->GetColor().alpha > 0.0f) {
            candidate = sprite;
            priority = own;
        }
    }
};

}  // namespace

bool Level::IsGameLayerShown() const { return m_GameLayer && m_GameLayer->IsVisible(); }

// ---------------------------------------------------------------------------
// Input-listener slots

bool Level::OnKeyDown(const KX::KeyboardMessageData& key) {
    const bool clickKey = key.keyCode == kStoryClickKeys[0] || key.keyCode == kStoryClickKeys[1];
    // During a story either key acts as a click at a fixed point. No press came before it, so
    // HandleClick may have to choose its target from the object under the mouse.
    if (clickKey && m_StoryCounter > 0) HandleClick(KX::MouseMessageData(kStoryClickX, kStoryClickY, 0));
    return false;
}

bool Level::OnMouseMove(const KX::MouseMessageData& mouse) {
    if (!IsGameLayerShown()) return false;
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    UpdateMouseOver(mouse.x, mouse.y);
    KX::LuaVar table = GetTable();
    // The hook is optional and its result is dropped; only the event's answer below decides the
    // return value.
    if (IsTrue(table.Get("onMouseMoved"))) {
        KX::LuaState* state = table.GetState();
        table["onMouseMoved"].CallMethod(
            {KX::LuaVar::FromNumber(state, mouse.x), KX::LuaVar::FromNumber(state, mouse.y)});
    }
    // The local copy keeps the event alive should its own handler replace m_Event.
    const std::shared_ptr<Event> event = m_Event;
    return event && event->OnMouseMoved(mouse.x, mouse.y, (mouse.flags & KX::MouseMessageData::kLeft) != 0);
}

bool Level::OnMouseRightDown(const KX::MouseMessageData& mouse) {
    if (IsGameLayerShown()) UpdateMouseOver(mouse.x, mouse.y);
    return false;
}

bool Level::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    if (!IsGameLayerShown()) return false;
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    UpdateMouseOver(mouse.x, mouse.y);
    // A press whose release never came is forgotten.
    m_PressedObject = nullptr;
    if (!m_MouseOverObject) return CallOnMouseDown(nullptr);
    // Controller and group speaker are fetched before the script hook runs, because the hook may
    // change m_MouseOverObject.
    const std::shared_ptr<ObjectController> controller = ControllerOf(m_MouseOverObject.Get());
    const KX::SmartPtr<Object> pressed = FirstOfGroup(m_MouseOverObject.Get());
    m_PressedObject = pressed;
    // A hook that takes the press keeps the controller from hearing it and the group from looking
    // pressed, but m_PressedObject stays set, so the release can still click the object.
    if (CallOnMouseDown(pressed.Get())) return true;
    if (!controller) return false;
    const bool taken = controller->OnMouseDown();
    controller->SetMouseState(Object::MouseStatePressed);
    return taken;
}

bool Level::OnMouseLeftUp(const KX::MouseMessageData& mouse) { return HandleClick(mouse); }

void Level::CancelPress() {
    // The local reference keeps the object alive after the member is cleared, long enough to reset
    // its group's state.
    const KX::SmartPtr<Object> pressed = m_PressedObject;
    m_PressedObject = nullptr;
    if (pressed) SetGroupMouseState(pressed.Get(), Object::MouseStateNone);
}

// ---------------------------------------------------------------------------
// The click

bool Level::HandleClick(const KX::MouseMessageData& mouse) {
    if (!IsGameLayerShown()) return false;
    // Any hook below may drop the level, the object or the event.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    KX::LuaState* state = GetTable().GetState();
    bool handled = false;

    // Every running task hears the click, also after one took it.
    if (const KX::SmartPtr<TaskSystem> tasks = m_TaskSystem) {
        // Iterates over a copy, so a task that ends or starts others in OnClick does not disturb
        // the loop.
        const KX::KXVector<TaskSystem::TaskPtr> running = tasks->GetRunningTasks();
        for (const TaskSystem::TaskPtr& task : running) {
            if (task && task->OnClick(mouse.x, mouse.y)) handled = true;
        }
    }

    if (!handled) {
        // The pressed object is the target even if the mouse has since moved off it. Without a
        // press, the speaker of the group under the mouse stands in, and it is stored so that the
        // end of the method resets its state too.
        KX::SmartPtr<Object> clicked = m_PressedObject;
        if (!clicked && m_MouseOverObject) {
            clicked = FirstOfGroup(m_MouseOverObject.Get());
            m_PressedObject = clicked;
        }
        // Tested at the release, since the object may have stopped being clickable after the
        // press.
        if (clicked && clicked->IsClickable()) {
            const std::shared_ptr<Event> event = m_Event;
            const std::shared_ptr<ObjectController> controller = ControllerOf(clicked.Get());
            // The first true answer ends the chain: if the event's onClick takes the click,
            // neither the level's onClick nor the controller hears it.
            handled = (event && IsTrue(event->GetTable()["onClick"].CallMethod1(clicked->GetTable()))) ||
                      IsTrue(GetTable()["onClick"].CallMethod1(clicked->GetTable())) ||
                      (controller && controller->OnClick());
        }
    }

    if (!handled) {
        // Unlike the click, the mouse-up goes to whatever is under the mouse now, not to the
        // pressed object.
        if (const KX::SmartPtr<Object> over = m_MouseOverObject) {
            const std::shared_ptr<ObjectController> controller = ControllerOf(over.Get());
            handled = CallOnMouseUp(FirstOfGroup(over.Get()).Get()) || (controller && controller->OnMouseUp());
        } else {
            handled = CallOnMouseUp(nullptr);
        }
    }

    if (!handled) {
        // The event comes last and is given the position rather than an object.
        if (const std::shared_ptr<Event> event = m_Event) {
            handled = IsTrue(event->GetTable()["onMouseUp"].CallMethod(
                {KX::LuaVar::FromNumber(state, mouse.x), KX::LuaVar::FromNumber(state, mouse.y)}));
        }
    }

    // The hooks may have moved or removed objects, so the object under the mouse is found again
    // before the pressed group's state is chosen from it.
    UpdateMouseOver(mouse.x, mouse.y);
    const KX::SmartPtr<Object> pressed = m_PressedObject;
    m_PressedObject = nullptr;
    if (pressed) {
        SetGroupMouseState(pressed.Get(),
                           pressed == m_MouseOverObject ? Object::MouseStateHighlighted : Object::MouseStateNone);
    }
    return handled;
}

bool Level::CallOnMouseDown(Object* object) {
    KX::LuaVar table = GetTable();
    return IsTrue(table["onMouseDown"].CallMethod1(TableOrNil(table.GetState(), object)));
}

bool Level::CallOnMouseUp(Object* object) {
    KX::LuaVar table = GetTable();
    return IsTrue(table["onMouseUp"].CallMethod1(TableOrNil(table.GetState(), object)));
}

// The Lua methods of the same names end in these three defaults, whose false lets the click or
// press pass on to the next answerer.
bool Level::OnMouseDown(Object*) { return false; }
bool Level::OnMouseUp(Object*) { return false; }
bool Level::OnClick(Object*) { return false; }

// ---------------------------------------------------------------------------
// The object under the mouse

void Level::UpdateMouseOver(float x, float y) {
    // Stays null while input is not allowed, which makes the final call clear the current object
    // and send its mouse-out.
    KX::SmartPtr<Object> candidate;
    if (IsInputAllowed()) {
        if (const KX::SmartPtr<TaskSystem> tasks = m_TaskSystem) {
            const KX::KXVector<TaskSystem::TaskPtr> running = tasks->GetRunningTasks();
            for (const TaskSystem::TaskPtr& task : running) {
                if (!task) continue;
                const KX::SmartPtr<KX::GameNode> offered = task->GetMouseOverObject();
                // The first task to offer a node ends the loop. If that node is not an Object the
                // cast gives null, and the search of the game layer still runs.
                if (offered) {
                    candidate = dynamic_cast<Object*>(offered.Get());
                    break;
                }
            }
        }
        if (!candidate && IsGameLayerShown()) {
            MouseOverSearch search{x, y};
            search.Visit(m_GameLayer.Get());
            // The search ranks sprites of every kind, so a plain SpriteExt that wins shields the
            // objects beneath it and the result is null.
            candidate = dynamic_cast<Object*>(search.candidate);
        }
    }
    SetMouseOverObject(candidate);
}

void Level::SetMouseOverObject(const KX::SmartPtr<Object>& object) {
    if (object == m_MouseOverObject) return;
    const std::shared_ptr<ObjectController> newController = ControllerOf(object.Get());
    const std::shared_ptr<ObjectController> oldController = ControllerOf(m_MouseOverObject.Get());
    // Moving between members of one group sends neither out nor over, and m_MouseOverObject keeps
    // the member entered first. Code that needs the group's speaker therefore goes through
    // FirstOfGroup.
    if (object && m_MouseOverObject && newController && newController == oldController) return;
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // The old group is told before the new one, and the member changes in between, so OnMouseOver
    // already sees the new object.
    if (const KX::SmartPtr<Object> old = m_MouseOverObject) {
        if (oldController) {
            oldController->SetMouseState(Object::MouseStateNone);
            oldController->OnMouseOut();
        }
    }
    m_MouseOverObject = object;
    if (object && newController) {
        newController->SetMouseState(Object::MouseStateHighlighted);
        newController->OnMouseOver();
    }
    OnSelectionChanged();
}

void Level::OnSelectionChanged() {}

// ---------------------------------------------------------------------------
// The selected object

void Level::SetSelectedObject(const KX::LuaVar& value) {
    // Nil or a value that is no Object clears the selection. The controllers' selected flags are
    // left alone here; ResetSelectedObject and CancelSelectedObject switch them off.
    Object* object = nullptr;
    if (!value.TryToObject(object)) object = nullptr;
    m_SelectedObject = object;
}

void Level::ResetSelectedObject() {
    if (!m_SelectedObject) return;
    if (const std::shared_ptr<ObjectController> controller = ControllerOf(m_SelectedObject.Get())) {
        controller->SetSelected(false);
    }
    m_SelectedObject = nullptr;
}

void Level::CancelSelectedObject() {
    if (!m_SelectedObject) return;
    if (const std::shared_ptr<ObjectController> controller = ControllerOf(m_SelectedObject.Get())) {
        controller->SetSelected(false);
        // The one difference from ResetSelectedObject: the group also becomes clickable again.
        controller->SetClickable(true);
    }
    m_SelectedObject = nullptr;
}
