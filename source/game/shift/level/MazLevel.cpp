/*
 * Answers what the rest of the game asks about the shift's progress, mostly from the state number,
 * the story counter and a few flags. These answers gate one another: input needs a playing level
 * unless it is always enabled, tray hovering needs input, and the active time factor needs an
 * active shift. The state groups overlap but differ, so a new state has to be placed in each of
 * them separately.
 */
#include "source/game/shift/level/MazLevel.h"

#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/widgets/Dialog.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/MenuChooser.h"
#include "source/game/story/Focus9Slice.h"

MazLevel::MazLevel()
    : m_ScoreMarker(new KX::GameNode()),
      m_TimeFactorFader(std::make_shared<KX::ModifierAlpha>(1.0f, 1.0f, 0)),
      m_BonusManager(std::make_shared<BonusManager>()),
      m_MenuChooser(std::make_unique<MenuChooser>(this)) {
    BindLuaClass("MazLevel");
}

// The members go in reverse order of declaration, the chooser (whose back
// link points here) among the first.
MazLevel::~MazLevel() = default;

ChallengeManager* MazLevel::GetChallengeManager() { return m_ChallengeManager.get(); }

BonusManager* MazLevel::GetBonusManager() { return m_BonusManager.get(); }

bool MazLevel::IsPlaying() {
    if (m_StoryCounter > 0) return false;
    // A closed shift plays on in whatever state it is, but a running story has already stopped it
    // above.
    if (isShiftClosed) return true;
    switch (m_ShiftState) {
        case ShiftState::Running:
        case ShiftState::EndDelay:
        case ShiftState::FinishStart:
        case ShiftState::BonusFinish:
        case ShiftState::CharactersLeaving: return true;
        default: return false;
    }
}

bool MazLevel::IsShiftRunning() {
    // Relies on the numeric order of the states: 2 to 9 pass, so the chooser (1) and the leaving
    // characters (10) are outside.
    return m_ShiftState >= ShiftState::PreShift && m_ShiftState <= ShiftState::ChallengeFailed;
}

bool MazLevel::IsShiftActive() {
    // Unlike IsShiftRunning, this holds for the chooser and for the states after a failed
    // challenge, up to WaitingForExit.
    return m_ShiftState != ShiftState::None && m_ShiftState != ShiftState::PreShift &&
           m_ShiftState != ShiftState::Starting;
}

bool MazLevel::IsChooserOpen() { return m_ShiftState == ShiftState::Chooser; }

bool MazLevel::IsShiftFinishing() const {
    // EndDelay and ChallengeFailed are not among these, although both are numbered after Running.
    switch (m_ShiftState) {
        case ShiftState::FinishStart:
        case ShiftState::BonusFinish:
        case ShiftState::FinishCheck:
        case ShiftState::CharactersLeaving:
        case ShiftState::Finishing:
        case ShiftState::Finished:
        case ShiftState::WaitingForExit: return true;
        default: return false;
    }
}

bool MazLevel::IsSuspended() const { return KX::GameNode::IsSuspended(); }

bool MazLevel::IsBusy() {
    const bool idle = m_ShiftState == ShiftState::None || m_ShiftState == ShiftState::Finished;
    // Only a gameplay level can be idle; any other level reports busy in every state.
    return !(idle && m_IsGamePlayLevel);
}

bool MazLevel::IsInputAllowed() {
    // The always-enabled flag replaces both the hero and the playing state, but the story and
    // dialog checks below still apply.
    if (!((m_Hero && IsPlaying()) || m_InputAlwaysEnabled)) return false;
    if (m_StoryCounter > 0) return false;
    bool hintOpen = false;
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) {
        for (const KX::SmartPtr<KX::Dialog>& dialog : scene->GetDialogs()) {
            if (!dialog) continue;
            const KX::utf8string& name = dialog->GetName();
            if (name == "DIALOG_HINT") {
                hintOpen = true;
            } else if (name != "shift_close") {
                // Any other dialog blocks input at once, even when a hint was found before it;
                // "shift_close" neither blocks nor counts as a hint.
                return false;
            }
        }
    }
    // A hint speaks to the player over a paused level, so input goes on.
    return hintOpen || !IsSuspended();
}

float MazLevel::GetTimeFactor() {
    const KX::ModifierAlpha& fader = *m_TimeFactorFader;
    const float start = fader.GetStartAlpha();
    float end = fader.GetEndAlpha();
    // A relative fader stores its end as a distance from the start: start 0.5 and end 0.25 aim at
    // 0.75, so half way the factor is 0.625.
    if (fader.GetOptions() & KX::Modifier::kOptionRelative) end += start;
    return start + (end - start) * fader.GetFraction();
}

float MazLevel::GetActiveTimeFactor() { return IsShiftActive() ? GetTimeFactor() : 0.0f; }

void MazLevel::UpdateMouseOver(float x, float y) {
    if (IsInputAllowed()) {
        for (const KX::SmartPtr<Tray>& tray : m_Trays) {
            if (tray && tray->IsVisible() && tray->IsInside(x, y)) {
                SetMouseOverObject(tray);
                // The first match in list order wins, and returning here keeps the base search
                // from replacing it.
                return;
            }
        }
    }
    Level::UpdateMouseOver(x, y);
}

void MazLevel::SetStarScoresVisible(bool visible) {
    for (const KX::SmartPtr<KX::Sprite>& label : m_StarScoreLabels) {
        if (label) label->SetVisible(visible);
    }
    if (m_ScoreBar) m_ScoreBar->SetVisible(visible);
}

bool MazLevel::IsCurrentChallengeShift(const Player& player) {
    const EpisodesConfig* episodes = EpisodesConfig::Current();
    // Without an episode configuration no shift counts as a challenge shift.
    return episodes && episodes->IsChallengeShift(player.GetEpisode(), player.GetShift());
}
