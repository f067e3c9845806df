/*
 * Creates objects by class name from two separate maps, one for each kind of factory. Both
 * creation paths run alike: a direct lookup, failing that a lookup under the native base name that
 * a Lua global function supplies, then the factory's Create, and finally either a report or the
 * table's init call. The description passes unchanged to Create and init. Registration also
 * announces the class to the Lua state, and the constructor binds a Lua function that lists the
 * registered names.
 */
#include "engine/core/ObjectFactory.h"

#include "engine/core/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

// Not owned; the destructor clears it only for the factory it points to.
ObjectFactory* g_MainFactory = nullptr;

constexpr size_t kInitialBuckets = 8;

// The object's table, when it has one that Lua treats as true.
LuaVar TableOf(const LuaObject* object) {
    if (!object || !object->GetTable().ToBoolean()) return LuaVar();
    return object->GetTable();
}

void RunInit(const LuaObject* object, const LuaVar& description) {
    // An object without a usable table yields an unbound variable, and init is skipped.
    LuaVar table = TableOf(object);
    if (table.IsBound()) table["init"].CallMethodIfPresent(description);
}

}  // namespace

ObjectFactory::ObjectFactory(LuaState* state) : m_State(state), m_Handle(std::make_shared<ObjectFactory*>(this)) {
    m_Factories.max_load_factor(1.0f);
    m_Factories.rehash(kInitialBuckets);
    m_SharedFactories.max_load_factor(1.0f);
    m_SharedFactories.rehash(kInitialBuckets);
    if (m_State) {
        LuaVar engine = m_State->GetEngineTable();
        if (engine.IsTable()) {
            // Lua may keep the bound function longer than this factory lives, so it captures a
            // weak handle instead of this. The state is captured as a plain pointer and must still
            // exist when the function is called.
            std::weak_ptr<ObjectFactory*> handle = m_Handle;
            LuaState* luaState = m_State;
            engine["getCppClassNames"].BindFunction([handle, luaState]() -> LuaVar {
                std::shared_ptr<ObjectFactory*> alive = handle.lock();
                if (!alive || !*alive) return LuaVar(luaState);
                return (*alive)->GetCppClassNames();
            });
        }
    }
    g_MainFactory = this;
}

ObjectFactory::~ObjectFactory() {
    *m_Handle = nullptr;
    // If another factory has become the main one, it stays so; destroying the main one does not
    // bring back its predecessor.
    if (g_MainFactory == this) g_MainFactory = nullptr;
}

ObjectFactory* ObjectFactory::GetMain() { return g_MainFactory; }
void ObjectFactory::SetMain(ObjectFactory* factory) { g_MainFactory = factory; }

void ObjectFactory::RegisterFactory(const utf8string& name, std::shared_ptr<Factory> factory) {
    // Taken before the move below, which leaves the parameter empty.
    Factory* registered = factory.get();
    m_Factories[name] = std::move(factory);
    if (registered && m_State) registered->RegisterLuaClass(m_State);
}

void ObjectFactory::RegisterSharedFactory(const utf8string& name, std::shared_ptr<SharedFactory> factory) {
    SharedFactory* registered = factory.get();
    m_SharedFactories[name] = std::move(factory);
    if (registered && m_State) registered->RegisterLuaClass(m_State);
}

utf8string ObjectFactory::TopMostCppClassName(LuaState* state, const utf8string& name) const {
    if (!state) return utf8string();
    LuaVar function = state->GetGlobals().Get(utf8string("getTopMostCppClassName"));
    // Scripts that do not define the function give an empty name, which the callers treat as no
    // native base.
    if (!function.HasValue()) return utf8string();
    return function.Call(LuaVar::FromString(state, name)).ToString();
}

void ObjectFactory::ReportTypeNotFound(const char* function, const utf8string& name, const LuaVar& description) const {
    const utf8string message =
        utf8string("Type not found: ") + name + " in Lua " + description.ToDebugString(utf8string()) + "\n";
    if (Log* log = GetLog()) {
        // The location must be set before Write, which puts it in the header. The function name is
        // the creating method's, passed in by the caller.
        log->SetLocation(__FILE__, function, __LINE__);
        // The message goes through "%s" because a class name or description may contain percent
        // signs.
        log->Write(LogFlag::Error, "%s", message.c_str());
    }
    ShowMessageBox(message, utf8string(), MessageBoxKinds::Ok);
}

SmartPtr<RefCount> ObjectFactory::CreateObject(const utf8string& name, const LuaVar& description) {
    SmartPtr<RefCount> result;
    auto found = m_Factories.find(name);
    if (found != m_Factories.end()) {
        // A registered name with an empty factory does not fall back to the Lua base; the result
        // stays empty and is reported.
        if (found->second) result = found->second->Create(description);
    } else {
        // The description's own state is preferred, and the factory's serves when the description
        // has none.
        LuaState* state = description.GetState() ? description.GetState() : m_State;
        const utf8string base = TopMostCppClassName(state, name);
        // For a Lua class "Boss" whose native base is a registered "Sprite", this finds the
        // factory of "Sprite"; an empty base skips the lookup.
        auto native = base.IsEmpty() ? m_Factories.end() : m_Factories.find(base);
        if (native != m_Factories.end() && native->second) {
            result = native->second->Create(description);
            if (LuaObject* object = dynamic_cast<LuaObject*>(result.Get())) {
                LuaVar table = object->GetTable();
                // The metatable is changed before RunInit, so the lookup of init already sees the
                // Lua class rather than just the native one.
                if (state) table.SetMetatable(state->GetClass(name));
            }
        }
    }
    if (!result) {
        ReportTypeNotFound("KX::ObjectFactory::CreateObject", name, description);
        return result;
    }
    // An object that is not a LuaObject casts to null, and RunInit then does nothing.
    RunInit(dynamic_cast<LuaObject*>(result.Get()), description);
    return result;
}

std::shared_ptr<BaseObject> ObjectFactory::CreateSharedObject(const utf8string& name, const LuaVar& description) {
    std::shared_ptr<BaseObject> result;
    auto found = m_SharedFactories.find(name);
    if (found != m_SharedFactories.end()) {
        if (found->second) result = found->second->Create(description);
    } else {
        // Unlike CreateObject, this path uses only the factory's own state. When that is null the
        // base comes back empty, so the GetClass call further down is not reached.
        const utf8string base = TopMostCppClassName(m_State, name);
        auto native = base.IsEmpty() ? m_SharedFactories.end() : m_SharedFactories.find(base);
        if (native != m_SharedFactories.end() && native->second) {
            result = native->second->Create(description);
            if (auto* object = dynamic_cast<LuaObject*>(result.get())) {
                LuaVar table = object->GetTable();
                table.SetMetatable(m_State->GetClass(name));
            }
        }
    }
    if (!result) {
        ReportTypeNotFound("KX::ObjectFactory::CreateSharedObject", name, description);
        return result;
    }
    RunInit(dynamic_cast<LuaObject*>(result.get()), description);
    return result;
}

std::shared_ptr<BaseObject> ObjectFactory::CreateSharedObject(const utf8string& name) {
    return CreateSharedObject(name, LuaVar::NewTableOn(m_State));
}

SmartPtr<RefCount> ObjectFactory::CreateObjectFromDescription(const LuaVar& description) {
    utf8string name;
    // Returning here, ahead of CreateObject, is what keeps a description without a class name from
    // being reported.
    if (!description.TryGetString(utf8string("class"), name)) return SmartPtr<RefCount>();
    return CreateObject(name, description);
}

std::shared_ptr<BaseObject> ObjectFactory::CreateSharedObjectFromDescription(const LuaVar& description) {
    utf8string name;
    if (!description.TryGetString(utf8string("class"), name)) return std::shared_ptr<BaseObject>();
    return CreateSharedObject(name, description);
}

LuaVar ObjectFactory::GetCppClassNames() const {
    LuaVar names = LuaVar::NewTableOn(m_State);
    if (!names.IsTable()) return names;
    for (const auto& entry : m_Factories) names[entry.first] = true;
    // The names serve as keys, so one registered in both maps appears once.
    for (const auto& entry : m_SharedFactories) names[entry.first] = true;
    return names;
}

}  // namespace KX
