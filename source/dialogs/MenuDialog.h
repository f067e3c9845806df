#pragma once
// MenuDialog: the side menu "main_menu", a bar that slides in from the left
// edge with a column of buttons. In a shift it is the pause menu (map, try
// again, how to play, settings and, when enabled, the social page); on the
// map, opened from the overlay, the main menu (how to play, settings,
// credits, more games, exit). How to play, settings and more games open as
// sub-dialogs to the left of the bar, the menu sliding right to make room.
// It plays "pause" when shown and "unpause" when closed, and slides out
// instead of fading. Created as the class "MenuDialog" (base "MazDialog").

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Sprite;
class Switch;
}  // namespace KX

class GameScene;
class YesNoDialog;

class MenuDialog : public MazDialog {
public:
    MenuDialog();

    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // With no sub-dialog open, no switch of the column stays checked.
    void Tick(int elapsedMs) override;
    void Close() override;
    // The "pause" sound, the bar at the right edge, then the slide in (or
    // the menu open at once with skipShowAnimation).
    void OnShow() override;
    void HideAnimated() override;
    void Layout() override;
    void Setup(const KX::LuaVar& description) override;

    // The pause menu's buttons, with the backdrop darkened.
    void SetupLevelButtons();
    // The map's main menu, without darkening.
    void SetupMapButtons();
    // Shows the button under the command's name; its click reaches the
    // menu's handleCommand and HandleCommand.
    void AddButton(KX::Button* button, const KX::utf8string& command);

    void SlideTo(float x);
    void SlideToOpen();
    void OpenSubDialog(const KX::utf8string& name);
    void CloseSubDialog();
    // Fades the shift's challenge bar out (false) or back in (true).
    void ShowChallengeBar(bool show);
    void GoToMap(GameScene* scene);
    // A question named after its text, from "yes_no"; not shown yet.
    static KX::SmartPtr<YesNoDialog> AskQuestion(const KX::utf8string& textId, const KX::utf8string& titleId,
                                                 KX::Scene* scene);

    const KX::KXVector<KX::SmartPtr<KX::Button>>& GetButtons() const { return m_Buttons; }
    KX::Dialog* GetSubDialog() const { return m_SubDialog.Get(); }

    float openWidth = 480.0f;
    float targetX = 0.0f;
    bool skipShowAnimation = false;
    bool darkenBackground = false;
    float buttonsTopMargin = 200.0f;
    float buttonsBottomMargin = 100.0f;
    float backgroundRightMargin = 0.0f;

    class MenuDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void StartCredits();
    void EndCredits();
    // "fb_callout" fades once, the first time the menu leads anywhere.
    void FadeCallout();
    void AskThenRun(const char* textId, const char* titleId, void (*yes)(GameScene*));

    KX::SmartPtr<KX::Sprite> m_SideBar;
    KX::SmartPtr<KX::Button> m_CloseButton;
    KX::SmartPtr<KX::Switch> m_HowToSwitch;
    KX::SmartPtr<KX::Switch> m_SettingsSwitch;
    KX::SmartPtr<KX::Button> m_CreditsButton;
    KX::SmartPtr<KX::Switch> m_MoreGamesSwitch;
    KX::SmartPtr<KX::Button> m_CustomerSupportButton;
    KX::SmartPtr<KX::Button> m_ExitButton;
    KX::SmartPtr<KX::Button> m_MapButton;
    KX::SmartPtr<KX::Button> m_TryAgainButton;
    KX::SmartPtr<KX::Button> m_FacebookButton;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Buttons;
    KX::SmartPtr<KX::Dialog> m_SubDialog;
};

// Registered under "MenuDialog".
class MenuDialog::MenuDialogFactory : public KX::FactoryFor<MenuDialog> {};
