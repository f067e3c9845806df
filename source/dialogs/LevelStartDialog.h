#pragma once
// LevelStartDialog: the card the map opens for a picked day: the day's or
// the challenge's title, the best score, the three star rewards with the
// stars earned before, the found-mouse and event reward marks and a teaser
// stating the shift's goal. "play" (or Enter on the map) starts the shift,
// "close" closes the card. Created as the class "LevelStartDialog" (base
// "MazDialog") from the dialog description "levelStart"; the map sets its
// Lua field `source` to the day button that opened it. Every named node is
// optional: a step whose node is missing is skipped.

#include "source/dialogs/MazDialog.h"

namespace KX {
class BorderSprite;
class Button;
class Label;
class Sprite;
}  // namespace KX

class LevelStartDialog : public MazDialog {
public:
    static constexpr int kPopInMs = 400;

    LevelStartDialog();
    ~LevelStartDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // Centred on the window while a day button opened the card.
    void Layout() override;
    // The day button that opened the card counts as inside it.
    bool IsInside(float x, float y) override;
    // Fills the card from the current player's record of the current shift
    // and pops it in.
    void OnShow() override;
    void OnShowAnimationFinished() override;

    // Sends "start_game" to the active scene.
    void StartGame();

    class LevelStartDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void FillTitle(int episode, int shift, bool challenge);
    void FillScore(int best);
    void FillStoryRewards(int episode, int stars, bool mouseFound);
    void FillChallengeRewards(int episode, int shift, int stars);
    void FillTeaser(int episode, int shift);
    void StartPopIn();

    // Each a node of the card's own layout, empty when it lacks it.
    KX::SmartPtr<KX::Sprite> m_Star[3];
    KX::SmartPtr<KX::Sprite> m_StarEmpty[3];
    KX::SmartPtr<KX::Label> m_Score;
    KX::SmartPtr<KX::Label> m_ScoreText;
    KX::SmartPtr<KX::Label> m_RewardLabel[3];
    KX::SmartPtr<KX::Sprite> m_Coin[3];
    KX::SmartPtr<KX::Sprite> m_Diamond[3];
    KX::SmartPtr<KX::Sprite> m_DiamondEmpty[3];
    KX::SmartPtr<KX::BorderSprite> m_DiamondRowBorder;
    KX::SmartPtr<KX::Sprite> m_DiamondRow;
    KX::SmartPtr<KX::BorderSprite> m_MouseBackBorder;
    KX::SmartPtr<KX::Sprite> m_MouseBack;
    KX::SmartPtr<KX::GameNode> m_TeaserGroup;
    KX::SmartPtr<KX::Sprite> m_DiamondMouse;
    KX::SmartPtr<KX::BorderSprite> m_RewardLayout[3];
    KX::SmartPtr<KX::Label> m_Title;
    KX::SmartPtr<KX::Label> m_Teaser;
    KX::SmartPtr<KX::Sprite> m_DescriptionLayout;
    KX::SmartPtr<KX::Sprite> m_ChallengeIcon;
    KX::SmartPtr<KX::Sprite> m_Mouse;
    KX::SmartPtr<KX::Sprite> m_Reward;
    KX::SmartPtr<KX::Button> m_Play;
    KX::SmartPtr<KX::Button> m_Close;
};

// Registered under "LevelStartDialog".
class LevelStartDialog::LevelStartDialogFactory : public KX::FactoryFor<LevelStartDialog> {};
