#pragma once
// KX::LuaObject: the script face of an engine object. It owns one Lua table
// whose "__cpp" field points back at the object and whose metatable is the
// class table of the object's class, so the methods and properties bound for
// the class are found through it and scripts can add fields of their own.
// When the object dies its table is marked: "__cpp" = "<deleted>", no
// metatable, "__deleted" = true.
//
// Registration convention for every Lua-visible class C with base B:
//     static void RegisterLuaClass(LuaState* state) {
//         LuaClassBinder<C> binder(state, KX::DefineLuaClass<B>(state, "C", "B"));
//         binder.Method("doThing", &C::DoThing).Property("size", &C::GetSize, &C::SetSize);
//     }
// DefineLuaClass<B> registers B first when scripts do not know it yet.

#include <type_traits>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

class LuaObject : public Interface {
public:
    LuaObject();
    // A copy is a new object: it gets a table of its own when it binds its class.
    LuaObject(const LuaObject& other);
    LuaObject& operator=(const LuaObject& other);
    ~LuaObject() override;

    // Called by every constructor of a Lua-visible class with its class name,
    // after its base constructors: the table is to be made on the
    // application's Lua state when there is none yet, with the class table of
    // that name as metatable (the last call, with the most-derived name,
    // decides). Most objects never meet a script: the table is made when it is
    // first asked for, so they cost the interpreter (and its collector)
    // nothing.
    void BindLuaClass(const utf8string& className);

    // Calls the table's "layout" function as a method, when it is set.
    virtual void Layout();
    // Applies a description: a nested "setup" table first, then the scripts'
    // copySetupTable copies the entries into the table, then a callable "init"
    // becomes the table's "init".
    virtual void Setup(const LuaVar& description);

    // The Lua class "LuaObject" with its method setup(self, description).
    static void RegisterLuaClass(LuaState* state);

    // The object's table (nil until the first BindLuaClass), made now when it
    // is still to be made.
    const LuaVar& GetTable() const {
        if (m_TableState) MakeTable();
        return m_Table;
    }
    // Whether the table is still to be made: until then no script has reached
    // the object or written to its table.
    bool HasPendingTable() const { return m_TableState != nullptr; }

    // The live object at an address that scripts handed back, or null when no
    // live LuaObject is there (a deleted object, a stale or foreign pointer).
    static LuaObject* FindLive(const void* pointer);
    // Called by a closing state: the live objects' tables on it are let go
    // without touching the interpreter, so objects may outlive their state.
    static void ForgetTablesOf(const LuaState* state);

private:
    void MakeTable() const;

    mutable LuaVar m_Table;
    // Until the table is made: the state it is to be made on and the class it binds.
    mutable LuaState* m_TableState = nullptr;
    mutable utf8string m_ClassName;
};

// Whether getClass(name) gives a true value.
bool IsLuaClassDefined(LuaState* state, const utf8string& className);
// Makes sure classes[name] exists and returns setupMetatable(name, base) (or
// setupMetatable(name) for an empty base): the class table to bind into.
LuaVar DefineLuaClass(LuaState* state, const utf8string& className, const utf8string& baseClassName);
// The same, registering the base class first when scripts do not know it.
template <class Base>
LuaVar DefineLuaClass(LuaState* state, const utf8string& className, const utf8string& baseClassName) {
    if (!IsLuaClassDefined(state, baseClassName)) Base::RegisterLuaClass(state);
    return DefineLuaClass(state, className, baseClassName);
}

// The "__tostring" that node and modifier classes bind: "<deleted>" for the
// table of a destroyed object, else the coercing text of the raw "__cpp".
utf8string LuaObjectToString(const LuaVar& value);

template <class T>
bool LuaVar::TryToObject(T*& out) const {
    static_assert(std::is_polymorphic_v<T>, "TryToObject needs an engine class");
    LuaObject* object = nullptr;
    switch (ReadObjectPointer(object)) {
        case 0: return false;
        case 1: out = nullptr; return true;
        case 2:
            if constexpr (std::is_base_of_v<T, LuaObject>)
                out = object;
            else
                out = dynamic_cast<T*>(object);
            return out != nullptr;
        default: out = nullptr; return false;
    }
}

}  // namespace KX
