#pragma once
// CinematicManager: the level object that plays one of the story's
// cinematics. It reads the cinematic's Lua table (the global named after it)
// into a task list, shows the active scene's window "cinematic", preloads the
// objects of the create tasks one a frame behind a percentage label, starts
// the first task under a cover that fades once loading is done, and then
// advances the running tasks every frame: each runs its command, hands over
// to its next task, and finishes by time, by a skip click, or as a click or
// drag tutorial step. The cinematic ends in the first update after which no
// task runs, or at once by the window's skip control: then the level's pause
// is lowered once and the manager is done (play state 2, obsolete), which
// ends the task that started it. Its play state: 0 before the cinematic, 1
// while it plays, 2 once it has ended. Created as the class
// "CinematicManager" (base "Object").

#include <memory>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Label;
}

class CinematicObject;
class CinematicTask;
class CinematicWindow;

class CinematicManager : public Object {
public:
    static constexpr int kStateIdle = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStateEnded = 2;
    // The id that starts the first task of the list, whatever its own id.
    static constexpr const char* kFirstTask = "----";
    static constexpr int kCoverDelayMs = 100;
    static constexpr int kCoverFadeMs = 400;

    CinematicManager();
    ~CinematicManager() override;

    // Starts the cinematic of that name in a new window "cinematic". When
    // the scene cannot make that window the cinematic ends at once.
    void PlayCinematic(const KX::utf8string& name);
    // Preloading, then the tasks and the cover's fade.
    void Tick(int elapsedMs) override;
    // Advances the running tasks. Named apart from the actor's UpdateTasks,
    // which the object's tick runs for the manager's own actor tasks.
    void UpdateCinematicTasks(int elapsedMs);
    void StartTask(const KX::utf8string& id);
    void QueueTask(const KX::utf8string& id) { m_QueuedIds.push_back(id); }
    void EndCinematic();

    // Reads the cinematic's table into the task list. The table is looked up
    // without leaving a global behind for a name that has none.
    void LoadTasks(const KX::utf8string& name);
    // The command number of a task type; 0 (create) for any other name.
    static int ParseCommand(const KX::utf8string& name);
    // The resource name before its section, "_" and the language code.
    static KX::utf8string LocalizeName(const KX::utf8string& name);
    // A create description as the factory gets it: a localized one as a
    // copy, so that the cinematic's table stays as written for a replay.
    static KX::LuaVar ForFactory(const KX::LuaVar& description);
    // A cinematic object made by the factory from that description; null
    // (logged) when it makes none.
    static KX::SmartPtr<CinematicObject> MakeObject(const KX::LuaVar& description);

    // The object made by preloading or by a create task with that name.
    CinematicObject* FindMadeObject(const KX::utf8string& name) const;
    void AddMadeObject(const KX::SmartPtr<CinematicObject>& object);
    void RemoveRunning(CinematicTask* task);
    bool IsRunning(const CinematicTask* task) const;
    void RequestSkip() { m_SkipRequest = true; }

    const KX::utf8string& GetCinematicName() const { return m_CinematicName; }
    int GetPlayState() const { return m_PlayState; }
    CinematicWindow* GetWindow() const { return m_Window.Get(); }
    const KX::LuaVar& GetDescription() const { return m_Description; }
    const KX::LuaVar& GetSkipDescription() const { return m_SkipDescription; }
    const std::vector<std::unique_ptr<CinematicTask>>& GetTasks() const { return m_Tasks; }
    const std::vector<CinematicTask*>& GetRunning() const { return m_Running; }
    const std::vector<KX::LuaVar>& GetCreateDescriptions() const { return m_CreateDescriptions; }
    const std::vector<KX::SmartPtr<CinematicObject>>& GetMadeObjects() const { return m_Objects; }
    int GetLoadedCount() const { return m_LoadedCount; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsSkipRequested() const { return m_SkipRequest; }
    KX::Label* GetProgressLabel() const { return m_ProgressLabel.Get(); }
    CinematicObject* GetCover() const { return m_Cover.Get(); }

    bool atLevelStart = false;
    bool atLevelEnd = false;
    KX::utf8string startAnimation1;
    KX::utf8string startAnimation2;

    class CinematicManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Unloads the sections its objects' pictures came from.
    void UnloadPictures();
    void PreloadNext();
    void CompleteLoading();
    void FadeCover(int elapsedMs);

    KX::utf8string m_CinematicName;
    int m_PlayState = kStateIdle;
    // The level was paused for this cinematic when it started: its end
    // gives that pause back, once.
    bool m_HoldsLevelPause = false;
    KX::SmartPtr<CinematicWindow> m_Window;
    KX::LuaVar m_Description;
    KX::LuaVar m_SkipDescription;
    std::vector<std::unique_ptr<CinematicTask>> m_Tasks;
    std::vector<CinematicTask*> m_Running;
    std::vector<KX::utf8string> m_QueuedIds;
    std::vector<KX::LuaVar> m_CreateDescriptions;
    std::vector<KX::SmartPtr<CinematicObject>> m_Objects;
    int m_LoadedCount = 0;
    bool m_Loaded = false;
    bool m_SkipRequest = false;
    KX::SmartPtr<KX::Label> m_ProgressLabel;
    KX::SmartPtr<CinematicObject> m_Cover;
    int m_CoverDelay = kCoverDelayMs;
    bool m_CoverFadePending = false;
};

// Registered under "CinematicManager".
class CinematicManager::CinematicManagerFactory : public KX::FactoryFor<CinematicManager> {};
