#pragma once
// RecordingFXTask: puts up (showFX true) or takes down (showFX false) the
// story's live-recording overlay: a frame at the four corners of the screen
// and a blinking live sign near the top-left corner, all in the level's
// layer 9. While the overlay is up, layer 9 hangs outside the level so the
// zoom and scrolling of the level leave it alone. All the work happens at
// the start; the task then ends on its timer.
//
// Without a layer 9, or without the node the overlay hangs below while up
// (the game tree root's first child's first child), the task does nothing.

#include "source/cm/actors/Task.h"

class RecordingFXTask : public Task {
public:
    RecordingFXTask();
    ~RecordingFXTask() override;

    bool OnStart() override;
    // The task's keys, then "showFX" when it is a boolean.
    void Setup(const KX::LuaVar& description) override;

    bool GetShowFX() const { return m_ShowFX; }

    class RecordingFXTaskFactory;
    // "RecordingFXTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Show();
    void Hide();

    bool m_ShowFX = true;
};

class RecordingFXTask::RecordingFXTaskFactory : public KX::SharedFactoryFor<RecordingFXTask> {};
