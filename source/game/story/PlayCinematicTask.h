#pragma once
// PlayCinematicTask: plays one of the story's cinematics from a task queue or
// a scripted animation and runs until it is over. At its start it asks the
// level's manager "CinematicManager" in the game layer to play, or makes a
// fresh manager below the level node when the game layer has none. The
// manager is held weakly: one that goes away ends the task, as does the
// manager's end of the cinematic.

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/actors/Task.h"

class CinematicManager;

class PlayCinematicTask : public Task {
public:
    PlayCinematicTask();
    ~PlayCinematicTask() override;

    bool OnStart() override;
    // Done once the manager is gone or obsolete, or its cinematic has ended;
    // the duration plays no part.
    bool UpdateTimer(int ms) override;
    void OnFinish() override;

    const KX::utf8string& GetCinematicName() const { return m_CinematicName; }
    void SetCinematicName(const KX::utf8string& name) { m_CinematicName = name; }
    CinematicManager* GetManager() const;

    class PlayCinematicTaskFactory;
    // "PlayCinematicTask" with base "Task"; the property "cinematicName".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string m_CinematicName;
    KX::WeakPtr<CinematicManager> m_Manager;
};

class PlayCinematicTask::PlayCinematicTaskFactory : public KX::SharedFactoryFor<PlayCinematicTask> {};
