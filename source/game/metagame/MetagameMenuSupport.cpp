/*
 * Gives the decoration book short ways to the running application's scene, window, Lua globals,
 * texts and sounds, plus node lookup and the look of a bought button. The steps towards a service
 * are checked for null, so without an application the callers get null, nil, a zero size or no
 * sound. Nothing is stored between calls, so a change of scene is seen at the next one.
 */
#include "source/game/metagame/MetagameMenuSupport.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/sound/Sound.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetServices.h"

namespace MetagameMenuSupport {

KX::SceneManager* Scenes() {
    KX::Application* app = KX::Application::GetMain();
    return app ? app->GetSceneManager().get() : nullptr;
}

KX::Scene* ActiveScene() {
    KX::SceneManager* scenes = Scenes();
    return scenes ? scenes->GetActiveScene().Get() : nullptr;
}

KX::Pointf UnitSize() {
    KX::Application* app = KX::Application::GetMain();
    const auto& window = app ? app->GetGameWindow() : nullptr;
    return window ? KX::Pointf(window->GetUnitWidth(), window->GetUnitHeight()) : KX::Pointf(0.0f, 0.0f);
}

KX::LuaVar GlobalTable(const char* name) {
    KX::Application* app = KX::Application::GetMain();
    return app ? KX::LuaVar(app->GetLuaGlobal(KX::utf8string(name))) : KX::LuaVar();
}

KX::utf8string Text(const KX::utf8string& id) {
    const KX::DataManager* data = KX::GetWidgetServices().dataManager;
    return data ? data->GetText(id) : id;
}

// 7.9 reads as 7, and a missing price, being nil, as 0.
int WholeNumber(const KX::LuaVar& value) { return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0; }

void PlaySound(const char* name) {
    KX::Application* app = KX::Application::GetMain();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    if (!resources) return;
    if (std::shared_ptr<KX::Sound> sound = resources->GetSound(KX::utf8string(name)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

bool ListHolds(const KX::LuaVar& list, const KX::utf8string& name) {
    if (!list.IsTable()) return false;
    // Only the values are compared, so the keys and their order don't matter.
    for (KX::LuaTableIterator it(list), end; it != end; it.Next())
        if (it.Value().AsString() == name) return true;
    return false;
}

// Call it after any other set-up of the button, since a later SetImage or SetEnabled would undo
// it.
void ShowAsBought(KX::Button& button, const KX::utf8string& name) {
    button.SetImage(KX::GetImageResource(name));
    button.SetHighlightOverAlpha(0.0f);
    button.SetEnabled(false);
}

KX::GameNode* FindNode(KX::GameNode* parent, const char* name) {
    // A null parent is logged like a missing child, so a chain of lookups logs each link that
    // fails.
    KX::GameNode* node = parent ? parent->FindChild(KX::utf8string(name), true) : nullptr;
    if (!node) KX_LOG_ERROR("The decoration book misses the node %s; it is left out", name);
    return node;
}

}  // namespace MetagameMenuSupport
