#pragma once
// KX::DataManager: the engine's access to the content tables that scripts
// define as Lua globals: `blueprints` (reusable nodes), `dialogs`, `scenes`
// and `texts` (the current language's texts by id). Objects are built from
// the first three by class name through the object factory; texts are looked
// up in the fourth. Nothing is cached: every call reads the current globals,
// so a reloaded or replaced table takes effect at once. Main thread only.

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"

namespace KX {

class Dialog;
class GameNode;
class LuaState;
class Message;
class ObjectFactory;
class Scene;

class DataManager : public iMessageListener {
public:
    // Neither is owned; both must outlive the manager.
    DataManager(ObjectFactory* factory, LuaState* state);
    ~DataManager() override;

    // Any object made from blueprints[name]; empty when none was made.
    SmartPtr<GameNode> CreateBlueprint(const utf8string& name);
    // Only a KX::Dialog (or derived) from dialogs[name]; another object is released.
    SmartPtr<Dialog> CreateDialog(const utf8string& name);
    // Only a KX::Scene (or derived) from scenes[name]; another object is released.
    SmartPtr<Scene> CreateScene(const utf8string& name);

    // texts[id], else texts[id .. "_WIN"]; only strings count. Empty when neither.
    utf8string GetText(const utf8string& id) const;
    bool HasText(const utf8string& id) const;

    // The full-screen switch (514) reruns the Lua state's reload list.
    void OnMessage(const Message& message) override;

    ObjectFactory* GetObjectFactory() const { return m_Factory; }
    LuaState* GetLuaState() const { return m_State; }

private:
    // The node made from table[name], its tooltip set to prefix .. name;
    // empty when the entry is no table or nothing (or no node) was made.
    SmartPtr<GameNode> CreateFromTable(const char* table, const char* prefix, const utf8string& name);
    // Whether texts[id] or its platform form holds a string; the string in out.
    bool FindText(const utf8string& id, utf8string* out) const;

    ObjectFactory* m_Factory;
    LuaState* m_State;
};

}  // namespace KX
