/*
 * Turns named entries of the scripts' global tables into nodes and texts. The three Create methods
 * share CreateFromTable, which looks the entry up, has the factory build it and labels the node;
 * dialogs and scenes then go through a second cast that narrows the type. GetText and HasText
 * share FindText in the same way. A missing state or entry gives an empty result, not an error, so
 * callers have to test what they get.
 */
#include "engine/io/DataManager.h"

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/Scene.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Sprite.h"

namespace KX {

DataManager::DataManager(ObjectFactory* factory, LuaState* state) : m_Factory(factory), m_State(state) {}

DataManager::~DataManager() = default;

SmartPtr<GameNode> DataManager::CreateFromTable(const char* table, const char* prefix, const utf8string& name) {
    if (!m_State || !m_Factory) return SmartPtr<GameNode>();
    LuaVar description = m_State->GetGlobals()[table][name];
    if (!description.IsTable()) return SmartPtr<GameNode>();
    SmartPtr<GameNode> node = SmartPtrCast<GameNode>(m_Factory->CreateObjectFromDescription(description));
    if (!node) return node;
    // Every node made from a data table carries its origin as its tooltip.
    if (Sprite* sprite = dynamic_cast<Sprite*>(node.Get())) sprite->SetTooltip(utf8string(prefix) + name);
    return node;
}

SmartPtr<GameNode> DataManager::CreateBlueprint(const utf8string& name) {
    return CreateFromTable("blueprints", "@blueprints.", name);
}

SmartPtr<Dialog> DataManager::CreateDialog(const utf8string& name) {
    return SmartPtrCast<Dialog>(CreateFromTable("dialogs", "@dialogs.", name));
}

SmartPtr<Scene> DataManager::CreateScene(const utf8string& name) {
    return SmartPtrCast<Scene>(CreateFromTable("scenes", "@scenes.", name));
}

bool DataManager::FindText(const utf8string& id, utf8string* out) const {
    if (!m_State) return false;
    const LuaVar texts = m_State->GetGlobals()["texts"];
    if (!texts.IsTable()) return false;
    // The plain id wins over the platform form: where the platform name is "WIN", the id "quit"
    // tries "quit" first and "quit_WIN" second.
    for (const utf8string& key : {id, id + "_" + GetPlatformName()}) {
        const LuaVar value = texts[key];
        // Only strings count: a number or a table under a text id is missing.
        if (value.IsString()) {
            if (out) *out = value.ToString();
            return true;
        }
    }
    return false;
}

utf8string DataManager::GetText(const utf8string& id) const {
    utf8string text;
    // The result can be ignored because FindText writes to text only on success. A missing id and
    // an empty string therefore look alike here; HasText tells them apart.
    FindText(id, &text);
    return text;
}

bool DataManager::HasText(const utf8string& id) const { return FindText(id, nullptr); }

void DataManager::OnMessage(const Message& message) {
    // The payload is not read: entering and leaving full screen both reload.
    if (message.type == eMsgFullscreenChanged && m_State) m_State->ReloadFiles();
}

}  // namespace KX
