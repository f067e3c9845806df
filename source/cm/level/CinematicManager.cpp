#include "source/cm/level/CinematicManager.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Dialog.h"

namespace {

const KX::utf8string kWindow("cinematic");

}  // namespace

CinematicManager::CinematicManager() {
    SetClickable(false);
    BindLuaClass("CinematicManager");
}

CinematicManager::~CinematicManager() = default;

void CinematicManager::PlayCinematic(const KX::utf8string& name) {
    m_PlayState = kStatePlaying;
    m_Window = nullptr;
    m_CinematicName = name;
    const KX::SmartPtr<KX::Scene> scene(KX::Application::GetMainActiveScene());
    if (!scene) {
        KX_LOG_INFO("The cinematic \"%s\" has no scene to play in", name.c_str());
        m_PlayState = kStateEnded;
        return;
    }
    KX::SmartPtr<KX::Dialog> window = scene->FindDialog(kWindow);
    if (!window) window = scene->CreateDialog(kWindow);
    if (!window) {
        KX_LOG_INFO("The scene cannot make the window \"cinematic\"; the cinematic \"%s\" is not shown", name.c_str());
        m_PlayState = kStateEnded;
        return;
    }
    scene->ShowDialog(window);
    m_Window = window.Get();
}

void CinematicManager::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    if (m_PlayState != kStatePlaying) return;
    const KX::SmartPtr<KX::Dialog> window = m_Window.Lock();
    if (!window || window->IsObsolete() || window->GetState() == KX::Dialog::kStateClosed) {
        m_PlayState = kStateEnded;
        m_Window = nullptr;
    }
}

void CinematicManager::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Object>(state, "CinematicManager", "Object");
}
