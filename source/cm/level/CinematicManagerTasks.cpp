// The cinematic's task list: reading it from the cinematic's table, starting
// tasks by id, and the per-frame update of the running ones.

#include <algorithm>
#include <string>

#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/level/CinematicManager.h"

namespace {

// In command number order.
const char* const kCommandNames[] = {"create",   "setVisible", "destroy", "updateAnimation", "animate",   "blur",
                                     "showText", "moveScene",  "zoom",    "skipButton",      "playSound", "stopSound"};

// Used by LocalizeName when the language code has nothing before its first dot.
const KX::utf8string kDefaultLanguage("en");

}  // namespace

// The index in kCommandNames is the command number, so "zoom" gives 8 and reordering the array
// would renumber the commands. An unknown or empty name gives 0, the same as "create".
int CinematicManager::ParseCommand(const KX::utf8string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kCommandNames)); ++i) {
        if (name == kCommandNames[i]) return i;
    }
    return 0;
}

// Keeps the name up to its first colon and the language up to its first dot: "intro:big" under
// "de.x" becomes "intro_de". Without a colon or a dot the whole text is kept.
KX::utf8string CinematicManager::LocalizeName(const KX::utf8string& name) {
    std::string language = KX::GetLanguage().Bytes();
    language = language.substr(0, language.find('.'));
    if (language.empty()) language = kDefaultLanguage.Bytes();
    const std::string& full = name.Bytes();
    return KX::utf8string(full.substr(0, full.find(':')) + "_" + language);
}

KX::LuaVar CinematicManager::ForFactory(const KX::LuaVar& description) {
    if (!description.IsTable() || !description.Get("isLocalized").AsBool()) return description;
    // The name goes into a copy because the script's table may be used again; writing it back
    // there would add the suffix twice, as in "intro_en_en".
    KX::LuaVar copy = description.Copy(1);
    copy["baseAnimation"] = LocalizeName(description.Get("baseAnimation").AsString());
    return copy;
}

// Returns null without an application, a factory or a description table; only a description that
// yields no CinematicObject is logged.
KX::SmartPtr<CinematicObject> CinematicManager::MakeObject(const KX::LuaVar& description) {
    KX::Application* app = KX::Application::GetMain();
    KX::ObjectFactory* factory = app ? app->GetObjectFactory().get() : nullptr;
    if (!factory || !description.IsTable()) return nullptr;
    KX::SmartPtr<CinematicObject> object =
        KX::SmartPtrCast<CinematicObject>(factory->CreateObjectFromDescription(ForFactory(description)));
    if (!object) {
        KX_LOG_WARNING("A cinematic object description (\"%s\") makes no CinematicObject",
                       description.Get("name").AsString().c_str());
    }
    return object;
}

// Appends the tasks in the order of the list, which StartTask relies on to find the first one. The
// manager owns them through m_Tasks; other lists hold plain pointers.
void CinematicManager::LoadTasks(const KX::utf8string& name) {
    KX::Application* app = KX::Application::GetMain();
    KX::LuaState* state = app ? app->GetLuaState().get() : nullptr;
    m_Description = state ? state->GetGlobals().Get(name) : KX::LuaVar();
    if (!m_Description.IsTable()) {
        KX_LOG_WARNING("The cinematic \"%s\" has no table; it plays no tasks", name.c_str());
        return;
    }
    // Read before the task list is checked, so a cinematic without "animTask" still has its skip
    // button description.
    m_SkipDescription = m_Description.Get("skipButton");
    const KX::LuaVar list = m_Description.Get("animTask");
    if (!list.IsTable()) return;
    for (KX::LuaTableIterator it(list); !it.AtEnd(); it.Next()) {
        const KX::LuaVar& entry = it.Value();
        auto task = std::make_unique<CinematicTask>(
            this, entry.Get("id").AsString(), static_cast<int>(entry.Get("duration").AsNumber()),
            entry.Get("waitToFinish").AsBool(), entry.Get("nextTask").AsString(), entry.Get("canSkip").AsBool());
        task->SetDescription(entry);
        task->SetCommand(ParseCommand(entry.Get("type").AsString()));
        // Collects what the create tasks will make, in task order. An entry whose type is missing
        // counts as a create task here too.
        if (task->GetCommand() == 0) m_CreateDescriptions.push_back(entry.Get("object"));
        m_Tasks.push_back(std::move(task));
    }
}

// kFirstTask picks the head of the list whatever its id. Any other id starts the first task that
// bears it, and an id no task bears starts nothing.
void CinematicManager::StartTask(const KX::utf8string& id) {
    const bool first = id == kFirstTask;
    for (const std::unique_ptr<CinematicTask>& task : m_Tasks) {
        if (first || task->GetId() == id) {
            // Listed before Run, so IsRunning already answers true for the task while Run
            // executes.
            m_Running.push_back(task.get());
            task->Run();
            return;
        }
    }
}

bool CinematicManager::IsRunning(const CinematicTask* task) const {
    return std::find(m_Running.begin(), m_Running.end(), task) != m_Running.end();
}

// Takes out every entry of the task, as one started twice is listed twice. The task itself stays
// in m_Tasks and can be started again.
void CinematicManager::RemoveRunning(CinematicTask* task) {
    m_Running.erase(std::remove(m_Running.begin(), m_Running.end(), task), m_Running.end());
}

// Advances the running tasks, then starts the queued ids, then ends the cinematic if nothing runs.
// A task started during the call is not in the snapshot, so its time begins to count on the next
// frame.
void CinematicManager::UpdateCinematicTasks(int elapsedMs) {
    // A task may finish others (and the cinematic may end) while the pass
    // runs: walk a copy, and leave out what stopped running meanwhile.
    const std::vector<CinematicTask*> snapshot = m_Running;
    for (CinematicTask* task : snapshot) {
        if (m_PlayState != kStatePlaying || !IsRunning(task)) continue;
        // Only marks the task; the check at the end of this loop body finishes it in the same
        // pass.
        if (m_SkipRequest && task->CanSkip()) task->RequestFinish();
        if (task->GetDuration() != CinematicTask::kEndless) {
            task->SetElapsed(task->GetElapsed() + elapsedMs);
            // With a duration of 500, 490 elapsed and a frame of 16, the sum 506 ends the task.
            // The count is already 0 when Finish runs, and the 6 left over are not carried on.
            if (task->GetElapsed() >= task->GetDuration()) {
                task->SetElapsed(0);
                task->Finish();
            }
        }
        // Asked again because the Finish above may have taken the task off the running list.
        if (task->IsDragging() && IsRunning(task)) {
            task->FollowDrag();
            if (task->AdvanceDrag()) task->Finish();
        }
        if (task->IsFinishRequested()) task->Finish();
    }
    // Cleared only after the loop, so one request reaches all skippable tasks of the pass, and it
    // lapses if none could be skipped.
    m_SkipRequest = false;
    // Tasks that hand over at once queue more ids while these start.
    for (size_t i = 0; i < m_QueuedIds.size() && m_PlayState == kStatePlaying; ++i) {
        // A copy, because StartTask may add to m_QueuedIds, and growth could move the element a
        // reference points to.
        const KX::utf8string id = m_QueuedIds[i];
        StartTask(id);
    }
    // Tested after the queue has been worked through; tested earlier, the gap between a task and
    // its successor would end the cinematic.
    if (m_Running.empty() && m_PlayState == kStatePlaying) EndCinematic();
    m_QueuedIds.clear();
}

// Of several objects with the same name the one added first is found. The pointer is lent;
// m_Objects keeps the reference.
CinematicObject* CinematicManager::FindMadeObject(const KX::utf8string& name) const {
    for (const KX::SmartPtr<CinematicObject>& object : m_Objects) {
        if (object->GetName() == name) return object.Get();
    }
    return nullptr;
}

// The object must not be null, since FindMadeObject asks each entry for its name.
void CinematicManager::AddMadeObject(const KX::SmartPtr<CinematicObject>& object) {
    m_Objects.push_back(object);
    ++m_LoadedCount;
}
