#pragma once
// DailyDialog: the card of the day's challenge ("daily_dialog"), opened from
// the map. While it is open the current player's daily challenges manager
// knows it, which may start the day's challenge. It shows the challenge's
// hero, place and rule pictures, its text with the goal, the best score and
// stars of its shift with the diamonds each star still pays, and a clock
// counting down to the next challenge. A challenge the opening created is
// revealed by a timed "generating" sequence, input off until its end; one
// that was there already shows at once. "play" starts the challenge's shift.
// Created as the class "DailyDialog" (base "MazDialog").
//
// An empty window counts as no time passed and the time left never reads
// below zero; without a challenge the card shows only its clock and close,
// and "play" is disabled; a card that goes with its scene, neither closed
// nor removed, lets the manager go too. A node the layout lacks is skipped.

#include <array>
#include <functional>
#include <memory>

#include "source/dialogs/DailyClock.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Modifier;
class Sprite;
}  // namespace KX
class ThresholdSprite;
struct DailyChallengeEntry;
struct DailyHeroEntry;

class DailyDialog : public MazDialog {
public:
    static constexpr int kStars = 3;

    DailyDialog();
    ~DailyDialog() override;

    // Unregisters from the daily manager when the dialog becomes obsolete,
    // then runs the on-removed callback.
    void SetObsolete(bool obsolete) override;
    // Only "play": the challenge's shift in "game".
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // The clock.
    void Tick(int elapsedMs) override;
    // Unregisters from the daily manager and saves the profiles.
    void Close() override;
    void OnShow() override;
    void Setup(const KX::LuaVar& description) override;

    // Run once, when the dialog is marked obsolete; may be empty.
    void SetOnRemoved(std::function<void()> callback) { m_OnRemoved = std::move(callback); }
    // The named sound at full volume; nothing for an empty or unknown name.
    static void PlaySound(const KX::utf8string& name);
    // The clock for a window of that length with that much of it left.
    void ShowTime(int windowMs, int remainingMs);

    int GetShiftScore() const { return m_ShiftScore; }
    // Lua-settable; becomes the base's doDarkenBackground at Setup's end.
    bool darkenBackground = false;

    class DailyDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void FillScore(int best);
    void FillStars(int episode, int stars);
    void FillDescription(const DailyChallengeEntry& challenge);
    void SetPicture(KX::Sprite* picture, const KX::utf8string& image);
    // Without a challenge: only the clock and close remain, play disabled.
    void ShowEmpty();
    void BuildGeneratingSequence(const std::shared_ptr<KX::Modifier>& group);
    // Pop of a picture, its burst and its sound, side by side; returns the
    // sound step, after which the sequence goes on.
    std::shared_ptr<KX::Modifier> Reveal(const std::shared_ptr<KX::Modifier>& after, KX::Sprite* picture, float y,
                                         const KX::utf8string& sound);
    void SetInput(bool on);
    void Unregister();

    KX::SmartPtr<KX::Button> m_Close;
    KX::SmartPtr<KX::Button> m_Play;
    KX::SmartPtr<KX::Sprite> m_ChallengePicture;
    KX::SmartPtr<KX::Sprite> m_HeroPicture;
    KX::SmartPtr<KX::Sprite> m_LocationPicture;
    KX::SmartPtr<KX::Label> m_ScoreValue;
    KX::SmartPtr<KX::Label> m_ScoreTitle;
    KX::SmartPtr<KX::Sprite> m_ScoreBackground;
    DailyClock m_Clock;
    KX::SmartPtr<KX::Sprite> m_Description;
    KX::SmartPtr<KX::Label> m_GeneratingText;
    KX::SmartPtr<KX::Label> m_DescriptionText;
    std::shared_ptr<const DailyChallengeEntry> m_Challenge;
    std::shared_ptr<const DailyHeroEntry> m_Hero;
    std::array<KX::SmartPtr<KX::Sprite>, kStars> m_EmptyStars;
    std::array<KX::SmartPtr<KX::Sprite>, kStars> m_FullStars;
    std::array<KX::SmartPtr<KX::Sprite>, kStars> m_LittleDiamonds;
    std::array<KX::SmartPtr<KX::Label>, kStars> m_DiamondCounts;
    // heroSelectedSound, locationSelectedSound, challengeSelectedSound,
    // fullChallengeReadySound.
    std::array<KX::utf8string, 4> m_Sounds;
    int m_InitialDelayMs = 0;
    int m_BlinkPhaseMs = 0;
    int m_GeneratingMs = 0;
    int m_BetweenChoicesMs = 0;
    int m_FadeInMs = 0;
    int m_ShiftScore = 0;
    std::function<void()> m_OnRemoved;
    // Shown and not yet closed, removed or let go.
    bool m_Registered = false;
};

// Registered under "DailyDialog".
class DailyDialog::DailyDialogFactory : public KX::FactoryFor<DailyDialog> {};
