#pragma once
// TrophyScene: the trophy room ("trophy"). The room is a level built from
// "script/rooms/trophyroom.lua" whose objects "trophy1", "trophy2", ... are
// the trophies of the current player's trophy manager; each shows its own
// icon once achieved and a lock before. Trophies achieved since the last
// visit are celebrated one after the other (a bounce, a burst of particles,
// "trophy_popup") and marked seen, which the players file keeps when the
// scene goes; after the first celebration of a visit the unlock explanation
// shows once per profile. A click selects a trophy under a turning shine and
// shows its title, description and progress; a locked one also opens the
// information box. "back" returns to the map. Created as the class
// "TrophyScene" (base "MazScene").
//
// A node the descriptions lack is reported once and its steps are skipped;
// the box's description stops shrinking at a floor or once it has no more
// lines to lose.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "source/scenes/MazScene.h"

namespace KX {
class Button;
class Label;
class Modifier;
class Sprite;
}  // namespace KX
class Object;
class Trophy;

class TrophyScene : public MazScene {
public:
    static constexpr const char* kRoomFile = "script/rooms/trophyroom.lua";
    static constexpr const char* kPopupSound = "trophy_popup";
    static constexpr const char* kExplanationId = "TROPHY_UNLOCK_EXPLANATION";
    static constexpr int kGameServicesMessage = 2049;
    // One celebration: 20 ms before the fade-in, 100 ms of it, 430 ms after.
    static constexpr int kRevealDelayMs = 20;
    static constexpr int kRevealFadeMs = 100;
    static constexpr int kRevealRestMs = 430;
    static constexpr int kBounceStepMs = 100;
    static constexpr int kShineTurnMs = 8000;
    static constexpr float kFrameScaleX = 1.2f;
    static constexpr float kHoverScale = 1.05f;
    // The information box: closed size, drop, growth, fade and slide.
    static constexpr float kClosedBoxWidth = 223.0f;
    static constexpr float kClosedBoxHeight = 235.0f;
    static constexpr float kDropDistance = 500.0f;
    static constexpr int kDropMs = 400;
    static constexpr int kGrowMs = 400;
    static constexpr int kInfoFadeMs = 180;
    static constexpr int kSlideMs = 400;

    TrophyScene();
    ~TrophyScene() override;

    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    void OnShow() override;
    void OnCreate() override;
    void OnDeactivate() override;
    void Layout() override;
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    void OnMessage(const KX::Message& message) override;

    // Every direct child of the level's game layer visible again but its
    // "background".
    void RestoreRoomObjects();
    void UpdateGameServicesButton();
    // "trophy_icon_<n>:trophies_ui" once achieved, else
    // "trophy_icon_lock_<n>:trophy_scene".
    KX::utf8string GetTrophyIconName(int index) const;
    void ShowUnlockExplanation();

    // --- selection and the information box ---
    // The click test: the trophy under the point selected and its texts
    // shown, a locked one opening the box; true when one was hit.
    bool SelectTrophyAt(const KX::MouseMessageData& mouse);
    KX::utf8string GetTitleText() const;
    KX::utf8string GetDescriptionText() const;
    KX::utf8string GetCounterText() const;
    void OnOpenerClicked(bool open);
    void OpenTextBox();
    void FitTextBoxDescription();

    int GetSelectedIndex() const { return m_SelectedIndex; }
    KX::Sprite* GetSelectionFrame() const { return m_SelectionFrame.Get(); }
    const KX::KXVector<KX::SmartPtr<Object>>& GetTrophies() const { return m_Trophies; }
    const KX::Pointf& GetTextBoxPosition() const { return m_TextBoxPosition; }
    float GetTextBoxWidth() const { return m_TextBoxWidth; }
    float GetTextBoxHeight() const { return m_TextBoxHeight; }
    float GetDescriptionTextSize() const { return m_DescriptionTextSize; }

    class TrophySceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Queues the celebration of the trophy after `end`; returns its new end.
    std::shared_ptr<KX::Modifier> AppendCelebration(const std::shared_ptr<KX::Modifier>& end, Object& trophy,
                                                    const std::shared_ptr<Trophy>& state);
    void StartShine();
    void HideShareButtons();
    void BindOpeners();
    // The trophy of the hit test at the point, or -1; with `refreshIcons`
    // every trophy examined gets its icon again.
    int HitTrophy(const KX::MouseMessageData& mouse, bool refreshIcons);
    // `totalTrophyCount`, truncated; 0 when it is no number.
    static int CountTrophies();
    // How many trophies hover and click look at.
    int ExaminedCount() const;
    bool IsAchieved(int index) const;
    void SetIcon(Object& trophy, int index) const;
    void PlaceSelectionFrame(Object& trophy);
    void MoveDescriptionLabel(bool withCounter);
    KX::utf8string WithNumbers(KX::utf8string text, bool withProgress) const;
    KX::utf8string Text(const KX::utf8string& id) const;
    bool HasText(const KX::utf8string& id) const;
    KX::Pointf WindowSize() const;

    KX::SmartPtr<KX::Sprite> m_SelectionFrame;
    KX::KXVector<KX::SmartPtr<Object>> m_Trophies;
    KX::KXVector<int> m_TrophyPriority;
    KX::SmartPtr<KX::Label> m_TitleLabel;
    KX::SmartPtr<KX::Label> m_DescriptionLabel;
    KX::SmartPtr<KX::Label> m_CounterLabel;
    int m_HitIndex = -1;
    int m_SelectedIndex = -1;
    KX::Pointf m_TextBoxPosition{0.0f, 0.0f};
    float m_TextBoxWidth = 0.0f;
    float m_TextBoxHeight = 0.0f;
    float m_TextBoxIconX = 0.0f;
    KX::SmartPtr<KX::Button> m_FacebookShareButton;
    KX::SmartPtr<KX::Button> m_NativeShareButton;
    float m_DescriptionTextSize = 38.0f;
};

// Registered under "TrophyScene".
class TrophyScene::TrophySceneFactory : public KX::FactoryFor<TrophyScene> {};
