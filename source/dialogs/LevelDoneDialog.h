#pragma once
// LevelDoneDialog: the result card of a finished shift. A swinging header
// says whether it was passed; the score counts up along a bar with three
// star marks, each star reached is presented with its reward, then the money
// row, the challenge check and the found-mouse mark. "continue" hands the
// level its post-shift flow; "retry" (only after a failed shift) plays the
// shift again. Created as the class "LevelDoneDialog" (base "MazDialog")
// from the dialog description "levelDone"; every child it names may be
// missing (the steps that use it are skipped).
//
// Every passed shift also records a daily completion in the profile
// ("PlayedChallengeFinishTime", "CompletedDailyChallenge"), at most once per
// daily window.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class ModifierGroup;
class ParticleEffect;
class Sprite;
}  // namespace KX

struct EndLevelInfo;

class LevelDoneDialog : public MazDialog {
public:
    static constexpr int kEntranceMs = 500 + 350 + 400;
    static constexpr int kStarCount = 3;

    LevelDoneDialog();
    ~LevelDoneDialog() override;

    void Setup(const KX::LuaVar& description) override;
    void Layout() override;
    // The entrance, the music and result sound, and the card filled in.
    void OnShow() override;
    // The count-up, every frame while it runs.
    void Tick(int elapsedMs) override;

    void SetEndLevelInfo(const std::shared_ptr<EndLevelInfo>& info) { m_EndLevelInfo = info; }
    const std::shared_ptr<EndLevelInfo>& GetEndLevelInfo() const { return m_EndLevelInfo; }

    // The reward shown for star `index` (0 for star 1); on a passed shift it
    // first records the daily completion.
    int GetStarReward(int index);
    // Stores the next daily reset and counts one completion, unless the
    // stored reset is still ahead.
    void RecordDailyCompletion();
    void SetCounting(bool counting) { m_Counting = counting; }
    bool IsCounting() const { return m_Counting; }
    int GetMoneyShown() const { return m_MoneyShown; }
    bool IsStarShown(int index) const { return index >= 0 && index < kStarCount && m_StarShown[index]; }

    // The click on "continue" (false) or "retry" (true): input off, the
    // leave animation and, beside it, the choice. Only the first acts.
    void Leave(bool retry);
    void OnContinueChosen();
    void OnRetryChosen();

    void FinishScoreCount();

    class LevelDoneDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    struct StarMark {
        KX::SmartPtr<KX::Sprite> star;
        KX::SmartPtr<KX::Sprite> empty;
        KX::SmartPtr<KX::Label> counter;
        int threshold = 0;
    };

    bool Passed() const;
    int Score() const;
    int Threshold(int index) const;
    bool IsNewStar(int index) const;
    bool IsChallengeShift() const;
    KX::utf8string Grouped(int value) const;
    float BarLeft() const;
    float BarRight() const;
    float StarX(int index) const;
    void TakeStarMarks();
    // The score shown with the trail at x on the bar.
    int DisplayedScoreAt(float x) const;
    // The bar shown from its left end to x of its own.
    void RevealBarTo(float x);
    void PresentStar(int index);
    void BuildFailedButtons();
    void StartMusicAndResult(const std::shared_ptr<KX::ModifierGroup>& group);
    void StartEntrance(const std::shared_ptr<KX::ModifierGroup>& group);
    void LayOutScoreRow();
    void ShowChallengeCheck(std::shared_ptr<KX::Modifier>& chain);
    void ShowMouse(const std::shared_ptr<KX::Modifier>& chain);
    void ShowSparkles();
    void AddSparkle(float x);
    void BindLeave(KX::Button* button, bool retry);

    KX::SmartPtr<KX::Button> m_ShareButton;
    std::shared_ptr<EndLevelInfo> m_EndLevelInfo;
    std::vector<KX::SmartPtr<KX::Sprite>> m_Stars;
    KX::SmartPtr<KX::Sprite> m_Heroine;
    KX::SmartPtr<KX::Label> m_ScoreLabel;
    KX::SmartPtr<KX::Sprite> m_Bar;
    bool m_Counting = false;
    std::array<bool, kStarCount> m_StarShown{};
    int m_DisplayScoreDuration = 0;
    int m_ElapsedMs = 0;
    int m_MoneyShown = 0;
    float m_TrailTargetX = 0.0f;
    KX::SmartPtr<KX::Sprite> m_Header;
    KX::SmartPtr<KX::Label> m_HeaderText;
    KX::SmartPtr<KX::Label> m_HeaderShadow;
    KX::SmartPtr<KX::Sprite> m_MoneyContainer;
    KX::SmartPtr<KX::Label> m_MoneyLabel;
    KX::SmartPtr<KX::Label> m_MoneyAddLabel;
    int m_LastStarReward = 0;
    KX::SmartPtr<KX::Sprite> m_Mouse;
    KX::SmartPtr<KX::Sprite> m_MouseEmpty;
    KX::SmartPtr<KX::Button> m_ContinueButton;
    KX::SmartPtr<KX::Button> m_RetryButton;
    KX::SmartPtr<KX::Sprite> m_ScoreWindow;
    std::vector<KX::SmartPtr<KX::Sprite>> m_EmptyStars;
    std::vector<KX::utf8string> m_StarReachedSounds;
    std::vector<KX::utf8string> m_HeroineImages;
    std::array<KX::SmartPtr<KX::Label>, kStarCount> m_StarCounters;
    // The stars' marks on the bar as the card opened: a presented star flies
    // off, and the count must not follow it.
    std::array<float, kStarCount> m_StarMarkX{};
    KX::SmartPtr<KX::Sprite> m_ChallengeCheck;
    KX::SmartPtr<KX::Sprite> m_ChallengeCheckEmpty;

    KX::SmartPtr<KX::ParticleEffect> m_TrailEffect;
    bool m_Left = false;
    bool m_SparkleMade = false;
    float m_LastSparkleX = 0.0f;
};

// Registered under "LevelDoneDialog".
class LevelDoneDialog::LevelDoneDialogFactory : public KX::FactoryFor<LevelDoneDialog> {};
