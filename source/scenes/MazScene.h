#pragma once
// MazScene: the base of every game scene. From its show to its deactivation
// it listens to the application's messages and answers the back key's
// message by asking the application to go back; a close request asks the
// player whether to quit. Scripts and layouts create it as the class
// "MazScene" (base "Scene").
//
// A scene can hold one gameplay level, built from the Lua global `levelDesc`
// and drawn behind everything else of the scene together with an empty
// backdrop.

#include <set>

#include "engine/core/Factory.h"
#include "engine/framework/Scene.h"
#include "engine/framework/iMessageListener.h"
#include "engine/widgets/Sprite.h"
#include "source/game/shift/level/MazLevel.h"

class MazScene : public KX::Scene, public KX::iMessageListener {
public:
    // Nothing in the game sends it; a platform's back key would.
    static constexpr int kBackButtonMessage = 5520;
    // The overlay that covers the scene while it waits.
    static constexpr const char* kActivityOverlayName = "ACTIVITY";
    static constexpr float kActivityOverlayAlpha = 0.6f;
    static constexpr int kActivityFadeMs = 200;
    static constexpr int kActivityBlinkMs = 400;

    MazScene();
    // Destroying the scene leaves the level alone; unloading tears it down.
    ~MazScene() override;

    void Layout() override;
    void OnMessage(const KX::Message& message) override;
    // The held level's music follows its words on every frame and whenever
    // the scene is shown, activated or deactivated, except while a
    // cinematic manager in the level looks after it.
    void Tick(int elapsedMs) override;
    // Starts listening, lets the held level and the scene's animations take
    // their first step (0 ms) so that nothing shows its state from before.
    void OnShow() override;
    void OnActivate() override;
    // Ends the scene's sound loops and stops listening.
    void OnDeactivate() override;
    // Asks the player whether to quit; always handled.
    bool HandleCancel() override;
    void UpdateLevelMusic();
    // No current game level, or a cinematic manager anywhere in it.
    bool IsMusicLeftToACinematic() const;

    // Releases and drops the held level and its backdrop, and removes every
    // dialog of the scene.
    virtual void UnloadLevel();
    // When `levelDesc` is a table: every resource section unloaded, then a
    // new backdrop and the level made from the description. A held level
    // goes to the front of the scene's components, the backdrop behind it.
    // A level already held is not torn down here.
    virtual void LoadLevel();

    // --- story ---
    // The level's story reached its end task; scenes with parts of their
    // own to restore after a story react here.
    virtual void OnEndStoryTaskStart(const KX::utf8string& /*storyName*/) {}

    // Dims the scene under a blinking "LOADING" while it waits; the scene
    // takes no input meanwhile. Built on first use and kept.
    void ShowActivityOverlay(bool show);

    MazLevel* GetLevel() const { return m_Level.Get(); }
    KX::Sprite* GetBackdrop() const { return m_Backdrop.Get(); }

    class MazSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    // A node the scene's description must provide: null (and said once per
    // name) when it is missing or of another class.
    template <class T>
    T* FindRequiredChild(const char* name) {
        T* node = FindChild<T>(KX::utf8string(name), true);
        if (!node) ReportMissingNode(name);
        return node;
    }

    KX::SmartPtr<MazLevel> m_Level;
    KX::SmartPtr<KX::Sprite> m_Backdrop;

private:
    // The sections the new level needs load again as it asks for them.
    void UnloadResourceSections();
    void ReportMissingNode(const char* name);
    KX::Sprite* BuildActivityOverlay();

    std::set<std::string> m_ReportedMissing;
};

// Registered under "MazScene".
class MazScene::MazSceneFactory : public KX::FactoryFor<MazScene> {};
