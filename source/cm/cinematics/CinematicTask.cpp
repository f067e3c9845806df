/*
 * Takes one step of a cinematic from its start to the hand-over to the next. Run queues the next
 * task at once or leaves that to Finish, and m_NextStarted keeps it from being queued twice. A
 * description with a clickType makes a tutorial step, which has no time limit and ends by clicks
 * or by a completed drag. In a drag, OnClick starts the movement, FollowDrag moves the handle,
 * AdvanceDrag moves m_CurrentPoint along m_Points, and EndDrag returns the handle to
 * m_CurrentPoint.
 */
#include "source/cm/cinematics/CinematicTask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/InputHandler.h"
#include "engine/math/MathUtil.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/Button.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/LevelLayer.h"

namespace {

const KX::utf8string kPointerButton("button");
constexpr int kTutorialId = 1;

// The step's buttons answer the press, without flash, on a fixed frame.
void MakeTutorialButton(KX::Button& button, Callback* listener) {
    button.SetClickListener(listener, kTutorialId);
    // A drag needs this: OnClick must start it while the mouse button is still held, because the
    // release is what ends it.
    button.SetFireOnDown(true);
    button.SetFlashDuration(0);
    button.SetFrameToInputState(false);
}

// Loops the object's base animation; a picture without one keeps its image.
void PlayBaseAnimation(CinematicObject& object, int frameTime, bool flip) {
    // Held as a copy, because PlayAnimation sets the base animation itself while it still uses the
    // name.
    const KX::utf8string base = object.GetBaseAnimation();
    if (!base.IsEmpty()) object.PlayAnimation(base, true, frameTime, flip);
}

// A value that is not a table gives (0, 0), so a step without clickPos puts its pointer at the
// layer's origin.
KX::Pointf ReadPoint(const KX::LuaVar& value) {
    KX::Pointf point(0.0f, 0.0f);
    if (value.IsTable()) value.ToPoint(point);
    return point;
}

}  // namespace

CinematicTask::CinematicTask(CinematicManager* manager, const KX::utf8string& id, int duration, bool waitToFinish,
                             const KX::utf8string& nextTask, bool canSkip)
    : m_Manager(manager),
      m_Id(id),
      m_NextTask(nextTask),
      m_Duration(duration),
      m_WaitToFinish(waitToFinish),
      m_CanSkip(canSkip) {}

CinematicTask::~CinematicTask() = default;

// Every clickType other than "drag" counts as a click step. Without one m_ClickKind is also
// kClickStep, so Run asks the description, not m_ClickKind, whether this is a tutorial step.
void CinematicTask::SetDescription(const KX::LuaVar& description) {
    m_Description = description;
    if (description.Get("clickType").ToBoolean())
        m_ClickKind = description.Get("clickType").AsString() == "drag" ? kDragStep : kClickStep;
}

CinematicWindow* CinematicTask::GetWindow() const { return m_Manager ? m_Manager->GetWindow() : nullptr; }

void CinematicTask::Run() {
    RunCommand();
    m_State = kStateRan;
    // Returns before the queueing below, so after a tutorial step the next task waits for Finish
    // even when m_WaitToFinish is false.
    if (m_Description.Get("clickType").ToBoolean()) {
        StartTutorial();
        return;
    }
    if (!m_WaitToFinish && !m_NextTask.IsEmpty()) {
        // Set before QueueTask, so that a Finish reached from inside that call would not queue the
        // same task again.
        m_NextStarted = true;
        m_Manager->QueueTask(m_NextTask);
    }
}

void CinematicTask::Finish() {
    // Makes a second Finish harmless, for example when a click and a skip both end the task.
    if (!m_Manager->IsRunning(this)) return;
    m_State = kStateFinished;
    // Members are still read below, so RemoveRunning must only take the task off the list and not
    // destroy it.
    m_Manager->RemoveRunning(this);
    if (!m_NextTask.IsEmpty() && !m_NextStarted) m_Manager->QueueTask(m_NextTask);
    if (m_Description.Get("clearOnEnd").AsBool()) {
        for (const KX::SmartPtr<KX::GameNode>& node : m_CreatedNodes) node->SetObsolete(true);
    }
}

void CinematicTask::OnClick(int id) {
    (void)id;
    if (!m_Manager->IsRunning(this)) return;
    // The id is no help here, since the pointer's button and the handle share kTutorialId; the
    // kind of step decides.
    if (m_ClickKind == kClickStep) {
        // With 3 clicks the count goes 2, 1, 0 and the third press finishes. A count of 0 also
        // finishes on the first press, at -1.
        if (--m_ClicksLeft <= 0) {
            if (m_Pointer) m_Pointer->SetObsolete(true);
            Finish();
        }
        return;
    }
    m_Dragging = true;
    KX::Application* app = KX::Application::GetMain();
    const auto& input = app ? app->GetInputHandler() : nullptr;
    // FollowDrag works with differences, so the press is its starting point; with an older
    // position the handle would jump on the first move.
    if (input) m_LastMouse = MouseInHolder(input->lastMousePosition);
    if (m_Handle) m_Handle->SetEnabled(false);
}

// --- tutorial steps ---

void CinematicTask::StartTutorial() {
    const bool built = m_Description.Get("clickButton").ToBoolean();
    if (m_ClickKind == kClickStep) {
        if (built) BuildClickPointer(static_cast<int>(m_Description.Get("clickAnimSpeed").AsNumber()));
        m_ClicksLeft = static_cast<int>(m_Description.Get("clicks").AsNumber());
    } else {
        if (built) BuildDragTutorial();
        // The window passes the mouse release to the tasks on this list, which is how EndDrag gets
        // called.
        if (CinematicWindow* window = GetWindow()) window->AddDragTask(this);
    }
    m_Duration = kEndless;
    // A path with nowhere to go (empty, or only points on the handle's
    // start) would wait for ever: the step is done at once.
    if (m_ClickKind == kDragStep && m_Handle && SkipReachedPoints()) {
        // CompleteDrag only removes the pointer, so Finish is called as well. Finish ignores a
        // task that is not on the running list, so the manager has to list the task before it
        // calls Run.
        CompleteDrag();
        Finish();
    }
}

void CinematicTask::BuildClickPointer(int frameTime) {
    CinematicWindow* window = GetWindow();
    m_Pointer = CinematicManager::MakeObject(m_Description.Get("clickButton"));
    if (!window || !m_Pointer) return;
    window->AddObject(m_Pointer.Get());
    const KX::Pointf at = ReadPoint(m_Description.Get("clickPos"));
    m_Pointer->SetLocation(at.x, at.y);
    if (auto* button = m_Pointer->FindChild<KX::Button>(kPointerButton, true)) MakeTutorialButton(*button, this);
    // Must come before the animation starts: the object's Tick writes this size back over the size
    // of the frames.
    m_Pointer->SetRememberedSize(m_Pointer->GetWidth(), m_Pointer->GetHeight());
    PlayBaseAnimation(*m_Pointer, frameTime, false);
}

void CinematicTask::BuildDragTutorial() {
    CinematicWindow* window = GetWindow();
    const KX::Pointf at = ReadPoint(m_Description.Get("clickPos"));
    const KX::LuaVar settings = m_Description.Get("clickButton");
    m_Points.clear();
    m_NextPoint = 0;
    // The handle starts at (0, 0) inside the pointer object, and the path is measured from there.
    // With clickPos (300, 200), a drag position of (50, 0) lies at (350, 200) on the objects
    // layer.
    m_CurrentPoint = KX::Pointf(0.0f, 0.0f);
    m_Pointer = CinematicManager::MakeObject(settings.Get("dragTarget"));
    if (!window || !m_Pointer) return;
    window->AddObject(m_Pointer.Get());
    m_Pointer->SetLocation(at.x, at.y);
    const KX::LuaVar decorations = settings.Get("animatedObjects");
    if (decorations.IsTable()) {
        for (KX::LuaTableIterator it(decorations); !it.AtEnd(); it.Next()) {
            const KX::LuaVar& entry = it.Value();
            KX::SmartPtr<CinematicObject> decoration = CinematicManager::MakeObject(entry);
            if (!decoration) continue;
            m_Pointer->AddChild(decoration.Get());
            decoration->SetLocation(static_cast<float>(entry.Get("x").AsNumber()),
                                    static_cast<float>(entry.Get("y").AsNumber()));
            decoration->SetRememberedSize(decoration->GetWidth(), decoration->GetHeight());
            if (entry.Get("animated").AsBool())
                PlayBaseAnimation(*decoration, static_cast<int>(entry.Get("animSpeed").AsNumber()),
                                  entry.Get("flip").AsBool());
        }
    }
    KX::Application* app = KX::Application::GetMain();
    KX::ObjectFactory* factory = app ? app->GetObjectFactory().get() : nullptr;
    const KX::LuaVar handle = settings.Get("dragButton");
    // Stays null when the description is no table or makes something other than a Button;
    // AdvanceDrag then treats the drag as complete.
    m_Handle = factory && handle.IsTable() ? KX::SmartPtrCast<KX::Button>(factory->CreateObjectFromDescription(handle))
                                           : nullptr;
    if (m_Handle) {
        m_Pointer->AddChild(m_Handle.Get());
        MakeTutorialButton(*m_Handle, this);
        m_Handle->SetLocation(0.0f, 0.0f);
    } else {
        KX_LOG_WARNING("The drag step \"%s\" has no dragButton that makes a Button", m_Id.c_str());
    }
    const KX::LuaVar points = settings.Get("dragPositions");
    if (points.IsTable()) {
        for (KX::LuaTableIterator it(points); !it.AtEnd(); it.Next()) m_Points.push_back(ReadPoint(it.Value()));
    }
}

// Takes off the positions of the objects layer and the pointer: mouse (500, 300), layer (100, 0)
// and pointer (300, 200) give (100, 100). FollowDrag uses only the difference between two results.
KX::Pointf CinematicTask::MouseInHolder(const KX::Pointf& mouse) const {
    CinematicWindow* window = GetWindow();
    KX::Pointf local = mouse;
    if (window && window->GetObjectsLayer()) {
        local.x -= window->GetObjectsLayer()->GetX();
        local.y -= window->GetObjectsLayer()->GetY();
    }
    if (m_Pointer) {
        local.x -= m_Pointer->GetX();
        local.y -= m_Pointer->GetY();
    }
    return local;
}

void CinematicTask::FollowDrag() {
    if (!m_Handle || m_NextPoint >= m_Points.size()) return;
    KX::Application* app = KX::Application::GetMain();
    const auto& input = app ? app->GetInputHandler() : nullptr;
    if (!input || (input->lastMousePosition.x == KX::InputHandler::kNoMousePosition &&
                   input->lastMousePosition.y == KX::InputHandler::kNoMousePosition))
        return;
    const KX::Pointf next = m_Points[m_NextPoint];
    const KX::Pointf from = m_CurrentPoint;
    const KX::Pointf mouse = MouseInHolder(input->lastMousePosition);
    const KX::Pointf moved(mouse.x - m_LastMouse.x, mouse.y - m_LastMouse.y);
    m_LastMouse = mouse;
    // The longer axis of the segment leads: the mouse moves the handle along it, and the other
    // coordinate is computed so that the handle stays on the line. Movement across the leading
    // axis is ignored.
    const float dx = next.x - from.x;
    const float dy = next.y - from.y;
    // A segment within reach of its start was passed over by AdvanceDrag;
    // the guards keep a zero length from ever dividing.
    if (dy * dy > dx * dx) {
        // A segment may run up or to the left, so the bounds are sorted first; std::clamp needs
        // the lower one first.
        const float y = std::clamp(m_Handle->GetY() + moved.y, std::min(from.y, next.y), std::max(from.y, next.y));
        const float x = dy != 0.0f ? from.x + std::fabs(y - from.y) / std::fabs(dy) * dx : from.x;
        m_Handle->SetLocation(x, y);
    } else {
        // From (0, 0) to (100, 50), a handle at x 40 with the mouse moved by 20 goes to x 60 and y
        // 60 / 100 * 50 = 30. A move of 70 would stop at x 100, y 50.
        const float x = std::clamp(m_Handle->GetX() + moved.x, std::min(from.x, next.x), std::max(from.x, next.x));
        const float y = dx != 0.0f ? from.y + std::fabs(x - from.x) / std::fabs(dx) * dy : from.y;
        m_Handle->SetLocation(x, y);
    }
}

// Distances are taken from m_CurrentPoint, which does not move here. From (0, 0), the points (5,
// 0) and (8, 0) are skipped and (30, 0) is kept; an empty path returns true.
bool CinematicTask::SkipReachedPoints() {
    while (m_NextPoint < m_Points.size() && KX::Distance(m_CurrentPoint, m_Points[m_NextPoint]) < kReachDistance) {
        ++m_NextPoint;
    }
    return m_NextPoint >= m_Points.size();
}

bool CinematicTask::AdvanceDrag() {
    if (!m_Handle || SkipReachedPoints()) {
        CompleteDrag();
        return true;
    }
    // A distance of exactly 10 is not yet reached.
    if (KX::Distance(m_Handle->GetLocation(), m_Points[m_NextPoint]) >= kReachDistance) return false;
    // Takes the point itself, not the handle's position, which may be almost 10 units off. The
    // next FollowDrag then puts the handle on the new segment.
    m_CurrentPoint = m_Points[m_NextPoint];
    ++m_NextPoint;
    if (SkipReachedPoints()) {
        CompleteDrag();
        return true;
    }
    return false;
}

// Does not finish the task: whoever gets true from AdvanceDrag still has to call Finish.
void CinematicTask::CompleteDrag() {
    m_Dragging = false;
    if (m_Pointer) m_Pointer->SetObsolete(true);
}

void CinematicTask::EndDrag() {
    m_Dragging = false;
    if (!m_Handle) return;
    m_Handle->SetLocation(m_CurrentPoint.x, m_CurrentPoint.y);
    // OnClick disabled the handle for the drag; without this it could not be picked up again.
    m_Handle->SetEnabled(true);
}
