#pragma once
// Minigame: the base of every medical minigame. Two forms share it:
//
// - hosted games (Bandaid, ...): made by the minigame frame for a patient's
//   order, never nodes of the tree themselves; their nodes live in the frame,
//   which ticks them, hands them the left button and runs their time limit.
//   The common head and tail of their data constructors are here
//   (ChooseVariation, FinishHostedSetup).
// - script-driven minigames: a plain "Minigame" made from a dialog
//   description, whose game logic is a script node bound with setGame; the
//   base hands that node its touches and asks it for hearts and close delays.
//
// States: 0 created, 1 running, 3 finished (close delay counting), 4 over.
//
// Showing takes one pause of the current shift and stops its clock; closing
// or hiding gives the pause back once and puts the clock back as it was.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/cm/level/Timer.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

class Character;
class MinigameDialog;

class Minigame : public MazDialog {
public:
    static constexpr int kStateCreated = 0;
    static constexpr int kStateRunning = 1;
    static constexpr int kStateFinished = 3;
    static constexpr int kStateOver = 4;

    // Tutorial phases, owned by the hosting frame.
    static constexpr int kTutorialUndecided = 0;
    static constexpr int kTutorialShowing = 1;
    static constexpr int kTutorialPlaying = 2;
    static constexpr int kTutorialFirstPlay = 3;

    // The sounds of a result, for the frame's hosted games and the base's
    // timed ones alike.
    static constexpr const char* kWonSound = "minigame_successful";
    static constexpr const char* kLostSound = "minigame_unsuccessful";

    Minigame();
    ~Minigame() override;

    // --- dialog hooks ---
    void OnShow() override;
    void OnClosed() override;
    void OnHidden() override;
    void OnShowAnimationFinished() override;
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    void Setup(const KX::LuaVar& description) override;

    // --- input: the touch hooks of the script game node; nothing is consumed ---
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    // The countdown of a timed minigame and the close delay; hosted games
    // replace it.
    void Tick(int elapsedMs) override;

    // The animated start of a script-driven minigame.
    std::shared_ptr<KX::Modifier> ScaleInAndStart();
    // Ends the minigame (the argument is not used).
    virtual void Finish(int unused);
    virtual void GameOver();

    // The tutorial page has faded: play runs, unless it was over already.
    void OnTutorialFaded();
    void IncMinigameScore(float amount);
    void GameWon();
    // min(duration, time) / duration of the timer.
    float GetTimerProgress() const;
    // The time bar's fill clipped to the part of the time still left.
    static void ClipTimeBarFill(KX::Sprite* fill, float progress);
    // The number of the game node's "hearts".
    int GetHeartsToReward() const;

    // Starts a hosted game: the cast's time bonuses on the frame's time
    // limit, then the frame and the game run.
    void ApplyAbilitiesAndStart();
    void SetId(const KX::utf8string& id) { m_MinigameId = id; }
    const KX::utf8string& GetId() const { return m_MinigameId; }

    // A score burst at the point of the node, with the right-answer sound
    // when the minigame is timed and asks for it.
    void ScoreEffect(KX::GameNode* node, const KX::Pointf& point, float scale, bool withSound);
    // The click-to-continue label: after the delay it fades in with the
    // text, then blinks; hiding fades it out. Nothing without a label.
    void ShowClickToContinue(int delayMs, const KX::utf8string& textId);
    void HideClickToContinue();
    KX::Label* GetClickToContinue() const { return m_ClickToContinue.Get(); }

    // The "ok" button of the current resident message (the node named by
    // "residentMessageId"), when it has one and it is enabled.
    KX::Button* GetResidentOkButton();

    // --- the resident: the patient beside a script game, who talks in
    // messages made by the resident's own script methods. Every operation
    // does nothing until a script links a resident. ---
    // Links the resident sprite and the balloon that holds its messages.
    void SetResident(KX::Sprite* resident, KX::Sprite* balloon);
    KX::Sprite* GetResident() const { return m_Resident.Get(); }
    KX::Sprite* GetResidentBalloon() const { return m_ResidentBalloon.Get(); }
    // A new message of the kind ("yesno", "yes", "ok" or a plain one) with the
    // resident's expression; its buttons start blinking after a while.
    void ShowResidentMessage(const KX::utf8string& textId, int expression, const KX::utf8string& kind,
                             const KX::Pointf& point);
    void RemoveResidentMessage();
    void HideResidentDialog();
    // The resident's picture for the emotion (its plain picture for none).
    void SetResidentEmotion(const KX::utf8string& emotion, const KX::Pointf& point, float scale);
    // Frame |n| - 1, mirrored for a negative n.
    void SetExpression(int expression);

    // Binds the script game node (nothing for null).
    void SetGame(KX::Sprite* game);
    // setGame's argument: a node's table, or a description to make one.
    void SetGameFromLua(const KX::LuaVar& value);

    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    int GetTutorialPhase() const { return m_TutorialPhase; }
    void SetTutorialPhase(int phase) { m_TutorialPhase = phase; }
    float GetScore() const { return m_Score; }
    float GetGoal() const { return m_Goal; }
    void SetGoal(float goal) { m_Goal = goal; }
    int GetHeartPoints() const { return m_HeartPoints; }
    bool IsTimed() const { return m_Timed; }
    void SetTimed(bool timed) { m_Timed = timed; }
    int GetCloseDelay() const { return m_CloseDelay; }
    int GetVariationNumber() const { return m_VariationNumber; }
    const KX::utf8string& GetDifficultyName() const { return m_DifficultyName; }
    Timer& GetTimer() { return m_Timer; }
    KX::Sprite* GetGameNode() const { return m_GameNode.Get(); }
    KX::Sprite* GetHeartMarker(int index) const;
    bool HoldsLevelPause() const { return m_LevelPaused; }
    MinigameDialog* GetHost() const { return m_Host; }

    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);
    class MinigameFactory;

protected:
    // --- the common head and tail of a hosted game's data constructor ---
    // Sets the host, then picks among the class table's variations of that
    // difficulty (all of them when none has it); false, with nothing
    // chosen, when the table has no variation at all.
    bool ChooseVariation(MinigameDialog* host, const char* className, const KX::utf8string& difficulty);
    // The class table's "heartPoints" and "hideCursor", read after the choice.
    void ReadCommonKeys();
    // The frame's time values from the variation, its header hearts along
    // the bar, the header over the game, and the show.
    void FinishHostedSetup();

    const KX::LuaVar& GetGameTable() const { return m_GameTable; }
    const KX::LuaVar& GetVariation() const { return m_Variation; }

    MinigameDialog* m_Host = nullptr;

private:
    bool GoalReached() const;
    void TakeLevelPause();
    void GiveLevelPauseBack();
    void CallGameHook(const char* name);
    void CallTouchHook(const char* name, const KX::MouseMessageData& mouse);
    void UpdateHeartMarkers(float progress);
    void UpdateTimeBarFill(float progress, int elapsedMs);

    int m_TutorialPhase = kTutorialUndecided;
    KX::utf8string m_DifficultyName;
    int m_VariationNumber = 0;
    KX::SmartPtr<KX::Sprite> m_Back;
    KX::SmartPtr<KX::Sprite> m_GameNode;
    float m_Score = 0.0f;
    // Written by scripts; nothing reads it.
    KX::WeakPtr<Character> m_Patient;
    int m_HeartPoints = 0;
    KX::utf8string m_MinigameId;
    KX::utf8string m_ClassName;
    KX::SmartPtr<KX::Label> m_ClickToContinue;
    KX::SmartPtr<KX::Button> m_SkipButton;
    KX::SmartPtr<KX::Sprite> m_Portrait;
    KX::SmartPtr<KX::Sprite> m_Resident;
    KX::SmartPtr<KX::Sprite> m_ResidentBalloon;
    // The base name of the resident's pictures.
    KX::utf8string m_PatientName{"tirsel"};
    KX::SmartPtr<KX::Sprite> m_TimeBar;
    KX::SmartPtr<KX::Sprite> m_TimeBarFill;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_HeartMarkers;
    Timer m_Timer{0, 0, true};
    float m_ElapsedTotal = 0.0f;
    float m_TimeMultiplier = 1.0f;
    int m_CloseDelay = 0;
    float m_Goal = 1.0f;
    int m_BarBlink = 0;
    bool m_LevelPaused = false;
    // The shift clock as it was when this minigame stopped it.
    bool m_ClockWasActive = true;
    bool m_Timed = true;
    bool m_AllowMinigameEnd = true;
    int m_State = kStateCreated;

    KX::LuaVar m_GameTable;
    KX::LuaVar m_Variation;
};

class Minigame::MinigameFactory : public KX::FactoryFor<Minigame> {};
