#pragma once
// CinematicTask: one entry of a cinematic's task list. It runs its command
// (create, show, animate, move the camera, play a sound, ...) when the player
// starts it, hands over to its next task at once or when it finishes, and
// finishes by its duration, by a skip click when it may be skipped, or as a
// tutorial step once the player has clicked its pointer or dragged its
// handle to the end of its path. The player owns its tasks; a task keeps a
// plain back link to it.

#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Callback.h"

namespace KX {
class Button;
class GameNode;
}  // namespace KX

class CinematicManager;
class CinematicObject;
class CinematicWindow;

class CinematicTask : public Callback {
public:
    static constexpr int kStateCreated = 0;
    static constexpr int kStateRan = 1;
    static constexpr int kStateFinished = 3;
    static constexpr int kClickStep = 0;
    static constexpr int kDragStep = 1;
    // A duration that never ends the task by time.
    static constexpr int kEndless = -1;
    // The handle has reached a point of its path when it is nearer than this.
    static constexpr float kReachDistance = 10.0f;

    CinematicTask(CinematicManager* manager, const KX::utf8string& id, int duration, bool waitToFinish,
                  const KX::utf8string& nextTask, bool canSkip);
    ~CinematicTask() override;
    CinematicTask(const CinematicTask&) = delete;
    CinematicTask& operator=(const CinematicTask&) = delete;

    // Runs the command, then starts the tutorial step or queues the next task.
    void Run();
    // Leaves the running list, queues the next task when it was not queued
    // yet and clears what the command made when asked to; a task that is
    // not running any more is left alone.
    void Finish();

    // --- Callback: the pointer's button and the drag handle (id 1) ---
    void OnClick(int id) override;

    // --- tutorial steps ---
    void StartTutorial();
    void BuildClickPointer(int frameTime);
    void BuildDragTutorial();
    // Moves the handle along the current segment by the mouse's movement.
    void FollowDrag();
    // After FollowDrag: advances along the path when the handle reached the
    // next point; true once the last point is reached.
    bool AdvanceDrag();
    // The button was released before the end: back to the last point reached.
    void EndDrag();

    int GetCommand() const { return m_Command; }
    void SetCommand(int command) { m_Command = command; }
    int GetState() const { return m_State; }
    const KX::LuaVar& GetDescription() const { return m_Description; }
    void SetDescription(const KX::LuaVar& description);
    const KX::utf8string& GetId() const { return m_Id; }
    const KX::utf8string& GetNextTask() const { return m_NextTask; }
    int GetDuration() const { return m_Duration; }
    int GetElapsed() const { return m_Elapsed; }
    void SetElapsed(int elapsed) { m_Elapsed = elapsed; }
    bool CanSkip() const { return m_CanSkip; }
    bool IsFinishRequested() const { return m_FinishRequested; }
    void RequestFinish() { m_FinishRequested = true; }
    bool IsDragging() const { return m_Dragging; }
    int GetClickKind() const { return m_ClickKind; }
    int GetClicksLeft() const { return m_ClicksLeft; }
    CinematicObject* GetPointer() const { return m_Pointer.Get(); }
    KX::Button* GetHandle() const { return m_Handle.Get(); }
    const std::vector<KX::SmartPtr<KX::GameNode>>& GetCreatedNodes() const { return m_CreatedNodes; }

private:
    // The command of the task's type, read from its own table (the twelve
    // commands live in CinematicCommands.cpp).
    void RunCommand();
    CinematicWindow* GetWindow() const;
    // The cinematic object of that name below the window, or null.
    CinematicObject* FindObject(const KX::utf8string& name) const;
    void Create();
    void SetVisible();
    void Destroy();
    void UpdateAnimation();
    void Animate();
    void Blur();
    void ShowText();
    void MoveScene();
    void Zoom();
    void ShowSkipButton();
    void PlaySound();
    void StopSound();
    // Mouse position in the holder's coordinates.
    KX::Pointf MouseInHolder(const KX::Pointf& mouse) const;
    // When the next point lies within reach of the current one: on to the
    // one after, so that no segment of zero length is ever followed.
    bool SkipReachedPoints();
    void CompleteDrag();

    CinematicManager* m_Manager;
    int m_Command = 0;
    int m_ClickKind = kClickStep;
    int m_State = kStateCreated;
    KX::LuaVar m_Description;
    KX::utf8string m_Id;
    KX::utf8string m_NextTask;
    int m_Duration;
    int m_Elapsed = 0;
    bool m_NextStarted = false;
    bool m_WaitToFinish;
    bool m_CanSkip;
    bool m_FinishRequested = false;
    std::vector<KX::SmartPtr<KX::GameNode>> m_CreatedNodes;

    // tutorial state
    KX::SmartPtr<CinematicObject> m_Pointer;
    int m_ClicksLeft = 0;
    KX::SmartPtr<KX::Button> m_Handle;
    bool m_Dragging = false;
    std::vector<KX::Pointf> m_Points;
    size_t m_NextPoint = 0;
    KX::Pointf m_CurrentPoint{0.0f, 0.0f};
    KX::Pointf m_LastMouse{0.0f, 0.0f};
};
