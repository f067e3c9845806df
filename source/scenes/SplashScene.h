#pragma once
// SplashScene: the scene of the splash sequence. On a black, window-sized
// screen it shows the distribution's pictures and films named by the
// branding script's `splashScreenOrder`, one after another, then hands over:
// to the first shift for a player who has never finished one, to the map for
// everyone else, or to the name input when there is no player at all (its
// "new_player" command then hands over). A quit request made while it is the
// active scene quits without asking. Created as the class "SplashScene"
// (base "MazScene").

#include <functional>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "source/scenes/MazScene.h"

namespace KX {
class Image;
class ModifierGroup;
class TheoraVideo;
}  // namespace KX

class SplashScene : public MazScene {
public:
    static constexpr int kDefaultDisplayMs = 1700;
    // Screens at most this wide get the "_1024" pictures, drawn twice as big.
    static constexpr int kSmallScreenWidth = 1400;

    SplashScene();

    void Layout() override;
    // "new_player" (the first profile was made) hands over; nothing else is
    // the splash's.
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // Once the list has run out: the hand-over, or the name input when
    // there is no player.
    void Tick(int elapsedMs) override;
    // Reads the list from the branding globals and starts the first splash.
    void OnCreate() override;

    // Starts the next usable file of the list; marks the scene finished when
    // none is left.
    void ShowNextSplash();
    // To the first shift for a player who has never finished one, else to
    // the map with its menu open.
    void GoToNextScene();

    bool IsFinished() const { return m_Finished; }
    bool IsExitPending() const { return m_ExitPending; }
    int GetDisplayTimeMs() const { return m_DisplayTimeMs; }
    float GetImageScale() const { return m_ImageScale; }
    const KX::KXVector<KX::utf8string>& GetSplashList() const { return m_SplashList; }

    // The primary screen's width as the suffix rule reads it; tests replace
    // it (an empty function restores the screen's own).
    using ScreenWidthSource = std::function<int()>;
    static void SetScreenWidthSource(ScreenWidthSource source);

    class SplashSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void BuildSplashList();
    void ShowImage(const std::shared_ptr<KX::ModifierGroup>& group, KX::Sprite* container,
                   const std::shared_ptr<KX::Image>& image, const std::shared_ptr<KX::Image>& subtitle);
    void ShowVideo(const std::shared_ptr<KX::ModifierGroup>& group, KX::Sprite* container,
                   const KX::SmartPtr<KX::TheoraVideo>& video);

    bool m_Finished = false;
    bool m_ExitPending = true;
    int m_DisplayTimeMs = kDefaultDisplayMs;
    int m_FadeInMs = 500;
    int m_FadeOutMs = 500;
    KX::KXVector<KX::utf8string> m_SplashList;
    float m_ImageScale = 1.0f;
};

// Registered under "SplashScene".
class SplashScene::SplashSceneFactory : public KX::FactoryFor<SplashScene> {};
