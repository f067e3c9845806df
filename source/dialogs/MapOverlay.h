#pragma once
// MapOverlay: the title screen over the map ("map_overlay", found as the
// dialog "MapOverlay"): the heroine, a background, the logo with the
// partner logos, a welcome line with the player's name, and the buttons
// play, more games, like, change player, language, menu and the login
// buttons. Play zooms the heroine, fades the background and takes the
// overlay away, uncovering the map; menu opens the side menu "main_menu".
// A warm gradient is drawn behind it. Created as the class "MapOverlay"
// (base "MazDialog").

#include <memory>

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

class YesNoDialog;

class MapOverlay : public MazDialog {
public:
    MapOverlay();

    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // A level start opened while the overlay is up is closed at once.
    void Tick(int elapsedMs) override;
    // Arranges the column for the buttons that show, adds the partner
    // logos, puts the gradient behind the overlay and greets the player.
    void OnShow() override;
    // The exit: heroine zoomed, background and gradient faded, the side menu
    // closed and the map told "close_overlay".
    void HideAnimated() override;
    void Layout() override;

    // The entrance: background and gradient fade in, input on at once.
    void PlayIntro();
    // Fades the buttons and labels out (true) or in (false).
    void FadeButtons(bool hide);
    void OnLanguageClick();
    void CenterPivot();
    // The background covers the screen at the smallest scale in tenths.
    void FitBackground();
    // A one-button message named after its text; not shown yet.
    static KX::SmartPtr<YesNoDialog> ShowMessage(const KX::utf8string& textId, KX::Scene* scene);
    // Each description of the Lua global `partnerLogos`, made and added to
    // the node, in table order.
    static void AddPartnerLogos(KX::GameNode* node);

    KX::Sprite* GetGradient() const { return m_Gradient.Get(); }

    bool m_SkipMenuShowAnimation = false;

    class MapOverlayFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int TransitionMs() const;
    void OpenLoginHelp();

    KX::SmartPtr<KX::Button> m_MoreGamesButton;
    KX::SmartPtr<KX::Button> m_LoginButton;
    KX::SmartPtr<KX::Button> m_LogoutButton;
    KX::SmartPtr<KX::Sprite> m_Gradient;
    KX::SmartPtr<KX::Button> m_LoginHelpButton;
    KX::SmartPtr<KX::Button> m_LanguageButton;
    KX::SmartPtr<KX::Label> m_LanguageLabel;
};

// Registered under "MapOverlay".
class MapOverlay::MapOverlayFactory : public KX::FactoryFor<MapOverlay> {};
