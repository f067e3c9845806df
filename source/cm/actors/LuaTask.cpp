/*
 * Runs a task's steps through functions kept in its Lua table. Setup fills the table from a
 * description, and the hooks then fetch their function by name and pass the table to it. Start and
 * skip take a missing function as yes, update and click take it as no, and the two target hooks
 * answer with an empty result.
 */
#include "source/cm/actors/LuaTask.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/objects/Object.h"

LuaTask::LuaTask() { BindLuaClass("LuaTask"); }

LuaTask::~LuaTask() = default;

// ToBoolean filters out nil and false, so callers need only HasValue on the result to know whether
// there is a step to call. A true value that is not a function passes as well.
KX::LuaVar LuaTask::StepFunction(const char* key) const {
    const KX::LuaVar& table = GetTable();
    if (!table.IsTable()) return KX::LuaVar();
    KX::LuaVar function = table.Get(key);
    return function.ToBoolean() ? function : KX::LuaVar();
}

bool LuaTask::AskDefaultingToYes(const char* key) {
    const KX::LuaVar function = StepFunction(key);
    if (!function.HasValue()) return true;
    const KX::LuaVar answer = function.Call(GetTable());
    // Only an explicit false says no, so a start function that just does its work and returns
    // nothing still lets the task begin.
    return !answer.HasValue() || answer.ToBoolean();
}

bool LuaTask::OnStart() { return AskDefaultingToYes("start"); }

bool LuaTask::OnSkip() { return AskDefaultingToYes("skip"); }

bool LuaTask::OnUpdate(int ms) {
    // Called also when the key holds no function: the failed call answers nil.
    return GetTable()["update"].CallMethod1(KX::LuaVar::FromNumber(GetTable().GetState(), ms)).ToBoolean();
}

void LuaTask::OnFinish() {
    const KX::LuaVar function = StepFunction("finish");
    if (function.HasValue()) function.Call(GetTable());
}

bool LuaTask::OnClick(float x, float y) {
    // Without a click function the answer is false, which leaves the click untaken.
    if (!StepFunction("click").HasValue()) return false;
    KX::LuaState* state = GetTable().GetState();
    return GetTable()["click"]
        .CallMethod({KX::LuaVar::FromNumber(state, x), KX::LuaVar::FromNumber(state, y)})
        .ToBoolean();
}

Target LuaTask::GetWorkTarget() {
    const KX::LuaVar function = StepFunction("getWorkTarget");
    if (!function.HasValue()) return Target();
    return Target(function.Call(GetTable()));
}

KX::SmartPtr<KX::GameNode> LuaTask::GetMouseOverObject() {
    const KX::LuaVar function = StepFunction("getMouseOverObject");
    if (!function.HasValue()) return KX::SmartPtr<KX::GameNode>();
    Object* object = nullptr;
    // An answer that is not an Object gives an empty pointer.
    if (!function.Call(GetTable()).TryToObject(object)) return KX::SmartPtr<KX::GameNode>();
    return KX::HoldIfOwned(object);
}

void LuaTask::Setup(const KX::LuaVar& description) {
    Task::Setup(description);
    if (!description.IsTable()) return;
    // skip, getWorkTarget and getMouseOverObject come only from the table itself.
    KX::LuaVar table = GetTable();
    for (const char* key : {"start", "update", "finish", "cancel", "click"}) table.CopyFunctionField(description, key);
}

void LuaTask::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<LuaTask> binder(state, KX::DefineLuaClass<Task>(state, "LuaTask", "Task"));
    binder.Property("animName", &LuaTask::GetAnimName, &LuaTask::SetAnimName);
}
