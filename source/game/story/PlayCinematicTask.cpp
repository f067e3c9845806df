#include "source/game/story/PlayCinematicTask.h"

#include "engine/core/Log.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/Level.h"
#include "source/game/profile/Player.h"

namespace {

const KX::utf8string kManagerName("CinematicManager");

}  // namespace

PlayCinematicTask::PlayCinematicTask() { BindLuaClass("PlayCinematicTask"); }

PlayCinematicTask::~PlayCinematicTask() = default;

CinematicManager* PlayCinematicTask::GetManager() const { return m_Manager.Lock().Get(); }

bool PlayCinematicTask::OnStart() {
    Level* level = GetCurrentLevel();
    if (!level) {
        KX_LOG_WARNING("The cinematic \"%s\" is asked for outside a level; the task ends", m_CinematicName.c_str());
        m_Manager = nullptr;
        return true;
    }
    // A cut-scene is told once: the player's record of what they have seen
    // lets a later day that starts with it go straight on.
    if (Player* player = GetCurrentGamePlayer(); player && !m_CinematicName.IsEmpty()) {
        if (player->HasSeenAnimation(m_CinematicName)) {
            m_Manager = nullptr;
            return true;
        }
        player->AddSeenAnimation(m_CinematicName);
    }
    KX::SmartPtr<CinematicManager> manager(dynamic_cast<CinematicManager*>(level->GetObject(kManagerName)));
    if (!manager) {
        // Below the level node, outside the game layer: the next start does
        // not find it and makes another.
        manager = new CinematicManager();
        manager->SetName(kManagerName);
        level->AddChild(manager.Get());
    }
    m_Manager = manager.Get();
    manager->PlayCinematic(m_CinematicName);
    return true;
}

bool PlayCinematicTask::UpdateTimer(int) {
    const KX::SmartPtr<CinematicManager> manager = m_Manager.Lock();
    return !manager || manager->IsObsolete() || manager->GetPlayState() == CinematicManager::kStateEnded;
}

void PlayCinematicTask::OnFinish() { m_Manager = nullptr; }

void PlayCinematicTask::RegisterLuaClass(KX::LuaState* state) {
    using P = PlayCinematicTask;
    KX::LuaClassBinder<P> binder(state, KX::DefineLuaClass<Task>(state, "PlayCinematicTask", "Task"));
    binder.Property(
        "cinematicName", [](P* task) { return task->m_CinematicName; },
        [](P* task, const KX::utf8string& name) { task->m_CinematicName = name; });
}
