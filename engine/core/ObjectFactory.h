#pragma once
// KX::ObjectFactory: the registry that turns a class name and a description
// table into a new object. Node classes register a KX::Factory, all other
// creatable classes a KX::SharedFactory; the two maps are looked up
// separately. A class defined only in Lua on top of a native class is made as
// its nearest native ancestor (the scripts' getTopMostCppClassName) whose
// table then gets the Lua class as metatable. After creation the object's
// table "init" runs with the description.
//
// A name that is found nowhere, a factory that is empty and a factory that
// makes nothing are reported alike ("Type not found: ...", in the log and a
// message box) and give an empty result.

#include <memory>
#include <unordered_map>

#include "engine/core/Factory.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

class ObjectFactory {
public:
    // Sets KX.getCppClassNames on the state's engine table. The newest
    // factory becomes the application's (GetMain) until it is destroyed.
    explicit ObjectFactory(LuaState* state);
    ~ObjectFactory();

    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    static ObjectFactory* GetMain();
    static void SetMain(ObjectFactory* factory);

    LuaState* GetState() const { return m_State; }

    // Replaces any factory of the name, then announces the class to Lua.
    void RegisterFactory(const utf8string& name, std::shared_ptr<Factory> factory);
    void RegisterSharedFactory(const utf8string& name, std::shared_ptr<SharedFactory> factory);

    SmartPtr<RefCount> CreateObject(const utf8string& name, const LuaVar& description);
    std::shared_ptr<BaseObject> CreateSharedObject(const utf8string& name, const LuaVar& description);
    // With a new empty description.
    std::shared_ptr<BaseObject> CreateSharedObject(const utf8string& name);
    // By the description's string "class"; empty without a message when it has none.
    SmartPtr<RefCount> CreateObjectFromDescription(const LuaVar& description);
    std::shared_ptr<BaseObject> CreateSharedObjectFromDescription(const LuaVar& description);

    // Typed forms: empty when the object made is not a T.
    template <class T>
    SmartPtr<T> CreateObjectAs(const utf8string& name, const LuaVar& description) {
        return SmartPtrCast<T>(CreateObject(name, description));
    }
    template <class T>
    std::shared_ptr<T> CreateSharedObjectAs(const utf8string& name, const LuaVar& description) {
        return std::dynamic_pointer_cast<T>(CreateSharedObject(name, description));
    }

    // A new table whose keys are the names registered in either map, each true.
    LuaVar GetCppClassNames() const;

    bool HasFactory(const utf8string& name) const { return m_Factories.count(name) != 0; }
    bool HasSharedFactory(const utf8string& name) const { return m_SharedFactories.count(name) != 0; }

private:
    // The nearest native class of a Lua class name, as the scripts say.
    utf8string TopMostCppClassName(LuaState* state, const utf8string& name) const;
    void ReportTypeNotFound(const char* function, const utf8string& name, const LuaVar& description) const;

    LuaState* m_State;
    std::unordered_map<utf8string, std::shared_ptr<Factory>, utf8stringHash> m_Factories;
    std::unordered_map<utf8string, std::shared_ptr<SharedFactory>, utf8stringHash> m_SharedFactories;
    // Lets KX.getCppClassNames outlive the factory without reaching it.
    std::shared_ptr<ObjectFactory*> m_Handle;
};

}  // namespace KX
