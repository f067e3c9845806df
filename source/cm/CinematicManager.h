#pragma once
// CinematicManager: the level object that plays the story's cinematics. It
// shows the active scene's window "cinematic" (made from the dialog
// description of that name when the scene has none open) and keeps the name
// of the cinematic it was asked for; the cinematics' own frames come with
// the cinematic player. Created as the class "CinematicManager" (base
// "Object").

#include "engine/core/utf8string.h"
#include "source/cm/Object.h"

class CinematicManager : public Object {
public:
    CinematicManager();
    ~CinematicManager() override;

    // Without a scene, or when the scene cannot make the window, nothing is
    // shown (logged).
    void PlayCinematic(const KX::utf8string& name);
    // The name of the cinematic asked for last; empty before the first.
    const KX::utf8string& GetCinematicName() const { return m_CinematicName; }

    class CinematicManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string m_CinematicName;
};

// Registered under "CinematicManager".
class CinematicManager::CinematicManagerFactory : public KX::FactoryFor<CinematicManager> {};
