#pragma once
// CinematicManager: the level object that plays the story's cinematics. It
// shows the active scene's window "cinematic" (made from the dialog
// description of that name when the scene has none open) and keeps the name
// of the cinematic it was asked for; the cinematics' own frames come with
// the cinematic player. Its play state tells who waits for the cinematic
// where it is: 0 before the first, 1 while one plays, 2 once it has ended
// and its window was hidden (or could not be shown at all). Created as the
// class "CinematicManager" (base "Object").

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Dialog;
}

class CinematicManager : public Object {
public:
    CinematicManager();
    ~CinematicManager() override;

    // The play state becomes 1 before anything else. Without a scene, or
    // when the scene cannot make the window, nothing is shown (logged) and
    // the cinematic counts as over at once.
    void PlayCinematic(const KX::utf8string& name);
    // Notices the end of the cinematic: its window hidden, closed or gone.
    void Tick(int elapsedMs) override;
    // The name of the cinematic asked for last; empty before the first.
    const KX::utf8string& GetCinematicName() const { return m_CinematicName; }
    static constexpr int kStateIdle = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStateEnded = 2;
    int GetPlayState() const { return m_PlayState; }

    class CinematicManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string m_CinematicName;
    int m_PlayState = kStateIdle;
    KX::WeakPtr<KX::Dialog> m_Window;
};

// Registered under "CinematicManager".
class CinematicManager::CinematicManagerFactory : public KX::FactoryFor<CinematicManager> {};
