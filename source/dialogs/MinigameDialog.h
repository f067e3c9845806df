#pragma once
// MinigameDialog: the frame in which one minigame is played inside a shift.
// Made for a minigame id (by a group's minigame step or a station), it
// builds the hosted game when shown, ticks it, hands it the left button,
// runs the time bar with its header hearts, shows the tutorial page on a
// first play and pauses while the pause menu is open. When the game has
// ended it closes itself and the game, pays the group in hearts and score
// and lets the shift run on.
//
// States: 0 paused, 1 running, 2 ended, 3 closed.
//
// The frame takes one pause of the shift when shown and gives it back once
// when it closes; the hosted game takes and gives back its own.

#include <functional>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class GameWindowAbstract;
class Label;
class Scene;
class Sprite;
}  // namespace KX

class CustomerGroup;
class Minigame;
class Object;

class MinigameDialog : public MazDialog {
public:
    static constexpr int kStatePaused = 0;
    static constexpr int kStateRunning = 1;
    static constexpr int kStateEnded = 2;
    static constexpr int kStateClosed = 3;
    static constexpr int kCloseDelayMs = 3000;

    MinigameDialog();
    ~MinigameDialog() override;

    // True exactly for the twelve minigame ids (without "#").
    static bool IsMinigameId(const KX::utf8string& id);
    // The frame made in the scene for the id; empty for an id that is no
    // minigame, without a scene, or when a dialog of that name is open.
    static KX::SmartPtr<MinigameDialog> SetupForCustomer(
        const KX::utf8string& id, const KX::utf8string& descriptionName, const KX::utf8string& dialogName,
        const KX::utf8string& messageId, const KX::utf8string& headerId, CustomerGroup* group,
        const KX::utf8string& dialogDescription, KX::Scene* scene, const KX::utf8string& extraText);
    // The frame of a minigame opened by a station rather than a group.
    static KX::SmartPtr<MinigameDialog> CreateForMinigame(const KX::utf8string& minigameId,
                                                          const KX::utf8string& variant,
                                                          const KX::utf8string& orderText, KX::Scene* scene);

    // --- dialog ---
    void OnShow() override;
    void Tick(int elapsedMs) override;
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    // Builds the hosted game for the id (nothing for an unknown id).
    void CreateMinigame(const KX::utf8string& id, const KX::utf8string& descriptionName);
    // The game's result; calls after the first are ignored.
    void EndMinigame(bool success);
    // Closes the game and the frame and pays the group.
    void DoneCloseMinigame();
    bool IsMinigameActive() const;
    void HideCursor(bool hide);
    void SetMinigameId(const KX::utf8string& id);
    void SetTexts(const KX::utf8string& message, const KX::utf8string& header);
    void OnTutorialButton();

    // Right or wrong mark popped at (x, y) for the lifetime.
    void ShowAnswerMark(float x, float y, bool correct, int lifetimeMs, KX::GameNode* parent, float degrees,
                        bool playSound);
    void CreateCheckboxes(int count);
    // 1-based; indexes outside the boxes made are ignored.
    void CheckCheckbox(int index);

    // --- what the games use ---
    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    Minigame* GetMinigame() const { return m_Minigame.Get(); }
    CustomerGroup* GetGroup() const;
    KX::KXVector<float>& GetTimeValues() { return m_TimeValues; }
    int GetElapsed() const { return m_Elapsed; }
    void SetElapsed(int elapsed) { m_Elapsed = elapsed; }
    int GetDuration() const { return m_Duration; }
    void SetDuration(int duration) { m_Duration = duration; }
    KX::Sprite* GetTimeBar() const { return m_TimeBar.Get(); }
    KX::Sprite* GetTimeBarFill() const { return m_TimeBarFill.Get(); }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetHearts() const { return m_Hearts; }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetCheckboxes() const { return m_Checkboxes; }
    KX::Sprite* GetPortrait() const;
    const KX::utf8string& GetPatientGender() const { return m_PatientGender; }
    const KX::utf8string& GetPatientRace() const { return m_PatientRace; }
    const KX::utf8string& GetId() const { return m_Id; }
    const KX::utf8string& GetDescriptionName() const { return m_DescriptionName; }
    const KX::utf8string& GetExtraText() const { return m_ExtraText; }
    bool IsCursorHidden() const { return m_CursorHidden; }
    bool WasSuccess() const { return m_Success; }
    bool IsTutorialBuilt() const { return m_TutorialBuilt; }
    KX::Sprite* GetTutorialPage() const { return m_TutorialImage.Get(); }
    int GetAnimationTime() const { return m_AnimationTime; }
    int GetMoveToBagTime() const { return m_MoveToBagTime; }
    Object* GetEvidence() const;

    class MinigameDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ReadFrameData(const KX::LuaVar& data);
    void CollectHeartsAndShields(CustomerGroup* group);
    void SetupPortrait(CustomerGroup* group);
    void RunTimeBar(int elapsedMs);
    void TickMarks(int elapsedMs);
    void DoTutorial();
    void PayGroup();
    // Unloads the frame's pictures and its game's once the frame closed.
    void UnloadPictures() const;
    void SetCursorVisible(bool visible);

    KX::SmartPtr<Minigame> m_Minigame;
    KX::WeakPtr<CustomerGroup> m_Group;
    KX::GameWindowAbstract* m_Window = nullptr;
    KX::utf8string m_Id;
    KX::utf8string m_DescriptionName;
    KX::utf8string m_ExtraText;
    KX::SmartPtr<KX::GameNode> m_Evidence;
    bool m_CursorHidden = false;
    int m_Elapsed = 0;
    int m_Duration = 0;
    KX::KXVector<uint8_t> m_HeartLost;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Hearts;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_DepletedHearts;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Shields;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_DepletedShields;
    KX::KXVector<float> m_TimeValues;
    KX::SmartPtr<KX::Sprite> m_TimeBar;
    KX::SmartPtr<KX::Sprite> m_TimeBarFill;
    int m_State = kStatePaused;
    int m_SavedState = kStatePaused;
    bool m_CursorShownWhilePaused = false;
    KX::KXVector<KX::LuaVar> m_AnswerMarks;
    struct TimedMark {
        KX::SmartPtr<KX::GameNode> node;
        int remainingMs;
    };
    KX::KXVector<TimedMark> m_TimedMarks;
    KX::SmartPtr<KX::Button> m_TutorialButton;
    int m_AnimationTime = 0;
    int m_MoveToBagTime = 0;
    bool m_AutomaticTutorial = false;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Checkboxes;
    KX::utf8string m_PatientGender;
    KX::utf8string m_PatientRace;
    KX::SmartPtr<KX::Label> m_Message;
    KX::SmartPtr<KX::Label> m_Header;
    KX::SmartPtr<KX::Button> m_SkipButton;
    bool m_EndSeen = false;
    bool m_TutorialBuilt = false;
    KX::SmartPtr<KX::Sprite> m_TutorialImage;
    KX::SmartPtr<KX::Sprite> m_TutorialBackground;
    bool m_DismissRequest = false;
    bool m_ClickToClose = false;
    bool m_Success = false;
    int m_CloseDelay = kCloseDelayMs;
    // The frame's own pause of the shift, taken when shown.
    bool m_HoldsLevelPause = false;
    bool m_Centred = false;
};

// Registered under "MinigameDialog".
class MinigameDialog::MinigameDialogFactory : public KX::FactoryFor<MinigameDialog> {};

// The frame for the group's minigame step, or empty when none was made.
KX::SmartPtr<MinigameDialog> OpenMinigameForGroup(const KX::utf8string& dialogName, CustomerGroup* group,
                                                  const KX::utf8string& minigame, KX::Scene* scene,
                                                  const KX::utf8string& difficulty,
                                                  const KX::utf8string& toolVariation);
