/*
 * Runs a minigame in one of two settings and keeps its score, clock and resident messages. A
 * script-driven game is a dialog around a Lua game node: Setup finds the widgets, SetGame binds
 * the node, OnShowAnimationFinished starts it, and Tick or a score change leads to Finish. A
 * hosted game plays inside a MinigameDialog: ChooseVariation must come first, since ReadCommonKeys
 * and FinishHostedSetup read what it stores, and ApplyAbilitiesAndStart then starts the frame's
 * clock. m_State decides what Tick and the touch hooks do, and while shown the game holds one
 * pause on the current level.
 */
#include "source/minigames/Minigame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/io/DataManager.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr const char* kPopSound = "balloon_pops_up:sound";
constexpr const char* kHeartImage = "timebar_heart:minigames";
constexpr int kScaleInMs = 400;
constexpr int kEndFadeMs = 300;
constexpr int kTutorialFadeMs = 300;
constexpr const char* kScoreSound = "minigame_correct:sound";
constexpr const char* kScoreEmitter = "minigame_good";
constexpr const char* kScoreGroup = "Minigame score";
constexpr const char* kClickLabelBlueprint = "click_to_continue_minigame";
constexpr const char* kClickLabelGroup = "ClickToContinueMinigameLabel";
constexpr int kClickLeadOutMs = 300;
constexpr int kClickFadeInMs = 800;
constexpr int kClickHideWaitMs = 200;
constexpr int kBarBlinkPeriodMs = 600;
constexpr int kBarBlinkHalfMs = 300;
constexpr int kMessageBlinkWaitMs = 4000;
constexpr int kMessageBlinkMs = 150;
constexpr const char* kYesText = "BUTTON_YES";

// The cast members whose time bonus a hosted game gets, in the order they
// are looked for in the hero's name, with their profile tables.
struct CastBonus {
    const char* member;
    const char* abilityKey;
};
constexpr CastBonus kCastBonuses[] = {{"dolven", "_dolvenAbilities"},
                                      {"quib", "_quibAbilities"},
                                      {"quenby", "_quenbyAbilities"},
                                      {"holbrin", "_holbrinAbilities"}};
// Holbrin's special ability: extra percent of the time limit by level 1..5.
constexpr float kHolbrinSpecialPercent[] = {2.0f, 5.0f, 10.0f, 16.0f, 25.0f};

// Empty without a level or a hero, which ApplyAbilitiesAndStart takes as no bonus.
KX::utf8string HeroName() {
    MazLevel* level = MazLevel::GetCurrent();
    Character* hero = level ? level->GetHero() : nullptr;
    return hero ? hero->GetName() : KX::utf8string();
}

// The node named so anywhere below, skipping obsolete ones.
template <class T>
T* FindBelow(KX::GameNode* root, const char* name) {
    return root ? root->FindChild<T>(KX::utf8string(name), true) : nullptr;
}

void MoveInto(KX::GameNode* parent, KX::GameNode* node) {
    if (!node) return;
    // Between leaving the old parent and joining the new one no parent owns the node; this
    // reference keeps it alive.
    const KX::SmartPtr<KX::GameNode> hold(node);
    KX::GameNode::Detach(node);
    parent->AddChild(node);
}

// The dialog fades out, then closes. The fade runs on the active scene's
// animations even in a shift: the shift's own stand still while a minigame
// holds its pause, and the dialog would never close.
void FadeOutAndClose(MazDialog* dialog) {
    if (!dialog) return;
    std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string());
    // Held weakly, so a dialog that goes away during the fade is neither kept alive nor closed
    // again.
    KX::WeakPtr<MazDialog> held(dialog);
    group->AtEnd(Effects::FadeTo(dialog, 0.0f, kEndFadeMs))
        ->AtEndNow(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(dialog), [held] {
            if (KX::SmartPtr<MazDialog> closing = held.Lock()) closing->Close();
        }));
}

// A fresh chain for the label: what ran on it before ends. Its animations run
// on the active scene's: the shift's stand still while the minigame holds
// its pause.
std::shared_ptr<KX::ModifierGroup> RestartLabelAnimations(KX::Label* label) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) {
        tree->RemoveModifiersOf(label);
        tree->CancelAllAnimations(KX::utf8string(kClickLabelGroup));
    }
    return Effects::NewAnimationGroup(KX::utf8string(kClickLabelGroup));
}

}  // namespace

Minigame::Minigame() {
    playShowHideSound = false;
    BindLuaClass("Minigame");
}

Minigame::~Minigame() {
    m_HeartMarkers.Clear();
    m_GameNode = nullptr;
}

// ---------------------------------------------------------------------------
// Showing over a paused shift

void Minigame::OnShow() {
    TakeLevelPause();
    PlaySampleByName(KX::utf8string(kPopSound), 1.0f, 0.0f, 1.0f);
    playShowHideSound = false;
    MazDialog::OnShow();
}

// Pairs with GiveLevelPauseBack through m_LevelPaused: a second call does nothing, so each
// IncPaused is matched by one DecPaused. Without a current level nothing is taken and nothing is
// owed.
void Minigame::TakeLevelPause() {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level || m_LevelPaused) return;
    // The clock as it was, so that giving the pause back restores it rather
    // than starting a clock a script had stopped on purpose.
    m_ClockWasActive = level->IsTimerActive();
    level->SetTimerActive(false);
    m_LevelPaused = true;
    level->IncPaused();
}

void Minigame::GiveLevelPauseBack() {
    if (!m_LevelPaused) return;
    // Cleared before the level is looked up: if the level is gone, the debt is dropped and cannot
    // be paid to a later level that was never paused.
    m_LevelPaused = false;
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    level->SetTimerActive(m_ClockWasActive);
    level->DecPaused();
}

// A dialog may be both hidden and closed; whichever comes second finds the flag cleared and
// changes nothing.
void Minigame::OnClosed() { GiveLevelPauseBack(); }

void Minigame::OnHidden() { GiveLevelPauseBack(); }

// ---------------------------------------------------------------------------
// Starting

void Minigame::OnShowAnimationFinished() {
    MazDialog::OnShowAnimationFinished();
    // The clock starts only now, so the time of the show animation is not charged to the player.
    // onStart comes last and finds the game already active with its timer at zero.
    m_State = kStateRunning;
    m_Timer.SetTime(0);
    m_ElapsedTotal = 0.0f;
    CallGameHook("onStart");
}

std::shared_ptr<KX::Modifier> Minigame::ScaleInAndStart() {
    Layout();
    // Read after Layout and before the scale is zeroed, because it is the size to grow back to: a
    // dialog laid out at 0.8 goes to 0 and returns to 0.8 in 400 ms.
    const float scale = GetScaleX();
    SetUniformScale(0.0f);
    // An animation already attached to the dialog plays out first; otherwise the growth gets a
    // group of its own.
    std::shared_ptr<KX::Modifier> after = GetAnimation();
    if (!after) after = Effects::NewAnimationGroup(KX::utf8string());
    std::shared_ptr<KX::Modifier> grow =
        KX::CreateScaleModifier(this, scale, kScaleInMs, false, KX::Easing::FromScriptName("easeIn"));
    after->AtEnd(grow);
    // The dialog may be gone when the growth ends, so the start is reached through a weak pointer.
    // The returned growth lets the caller chain more onto it.
    KX::WeakPtr<Minigame> self(this);
    grow->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
        if (KX::SmartPtr<Minigame> game = self.Lock()) game->OnShowAnimationFinished();
    }));
    return grow;
}

// Starts a hosted game. The frame's time values must be filled before, as FinishHostedSetup does;
// the first is the time limit and the only one a bonus changes, so the heart times behind it keep
// their values. An empty list gives a duration of 0.
void Minigame::ApplyAbilitiesAndStart() {
    if (!m_Host) return;
    KX::KXVector<float>& times = m_Host->GetTimeValues();
    const KX::utf8string hero = HeroName();
    MazPlayer* player = GetCurrentMazPlayer();
    if (!times.IsEmpty() && player && !hero.IsEmpty()) {
        for (const CastBonus& cast : kCastBonuses) {
            // The member's name is looked for anywhere inside the hero's name, so a longer hero
            // name still earns the bonus.
            if (hero.Find(KX::utf8string(cast.member), 0) < 0) continue;
            const KX::LuaVar abilities = player->GetAbilitiesByKey(cast.abilityKey);
            if (!abilities.IsTable()) continue;
            const double level = abilities.Get(3).AsNumber();
            // Each level adds 5 percent of the limit: level 3 turns 60000 into 69000.
            if (level != 0.0) {
                const double limit = times[0];
                times[0] = static_cast<float>(limit + limit * level * 5.0 / 100.0);
            }
            if (KX::utf8string(cast.member) != "holbrin") continue;
            // Holbrin's special works on the limit already raised above: 69000 with special level
            // 4 gains 16 percent and becomes 80040. A value other than 1 to 5 adds nothing.
            const double special = abilities.Get(5).AsNumber();
            for (int step = 1; step <= 5; ++step) {
                if (special != static_cast<double>(step)) continue;
                times[0] = times[0] + times[0] * kHolbrinSpecialPercent[step - 1] / 100.0f;
            }
        }
    }
    // The frame's clock is set up before its state turns to running, so it never runs on an old
    // elapsed time or duration.
    m_Host->SetElapsed(0);
    m_Host->SetDuration(times.IsEmpty() ? 0 : KX::TruncateToInt(times[0]));
    m_State = kStateRunning;
    m_Host->SetState(MinigameDialog::kStateRunning);
}

// ---------------------------------------------------------------------------
// The per-frame update of a minigame that keeps the base's

void Minigame::Tick(int elapsedMs) {
    if (m_State == kStateFinished) {
        m_CloseDelay -= elapsedMs;
        if (m_CloseDelay <= 0) m_State = kStateOver;
        return;
    }
    if (m_State != kStateRunning || !m_Timed) return;
    const float before = m_ElapsedTotal;
    m_ElapsedTotal += static_cast<float>(elapsedMs);
    // Advancing by the difference of the truncated totals keeps the timer in step with
    // m_ElapsedTotal: from 100 to 116 it moves 16. This holds only while both are reset together,
    // as SetGame and OnShowAnimationFinished do.
    m_Timer.Advance(static_cast<int32_t>(m_ElapsedTotal) - static_cast<int32_t>(before));
    const float progress = GetTimerProgress();
    UpdateHeartMarkers(progress);
    UpdateTimeBarFill(progress, elapsedMs);
    if (progress >= 1.0f) GameOver();
}

void Minigame::UpdateHeartMarkers(float) {
    // The count is the current length of the game table's "hearts" list, not a result of the
    // progress. With 2 entries in it, markers 0 and 1 want frame 1 and marker 2 wants frame 0.
    const int hearts = GetHeartsToReward();
    for (int i = 0; i < m_HeartMarkers.Count(); ++i) {
        KX::Sprite* marker = m_HeartMarkers[i].Get();
        const int wanted = i + 1 <= hearts ? 1 : 0;
        // Only a change of frame starts a blink. The new frame is set right below, so the next
        // tick finds nothing to do instead of adding another blink.
        if (!marker || marker->GetFrame() == wanted) continue;
        auto blink = std::make_shared<KX::ModifierBlink>(1.0f, 0.0f, 80, 80, 0, 0, 2, false,
                                                         KX::Easing::FromScriptName("easeInOut"));
        blink->SetClient(marker);
        Effects::NewAnimationGroup(KX::utf8string())->AtEnd(blink);
        marker->SetFrame(wanted);
    }
}

void Minigame::UpdateTimeBarFill(float progress, int elapsedMs) {
    KX::Sprite* fill = m_TimeBarFill.Get();
    if (!fill) return;
    ClipTimeBarFill(fill, progress);
    // The frame follows the thirds of the time: progress 0.2 shows frame 0, 0.5 shows frame 1, and
    // from two thirds on the bar alternates between 2 and 3.
    if (progress < 1.0f / 3.0f) {
        fill->SetFrame(0);
    } else if (progress < 2.0f / 3.0f) {
        fill->SetFrame(1);
    } else {
        // The counter wraps at the period and so keeps its phase at any tick length: 590 plus 16
        // is 606, which wraps to 6 and shows frame 2; from 300 on it is frame 3.
        m_BarBlink += elapsedMs;
        while (m_BarBlink > kBarBlinkPeriodMs) m_BarBlink -= kBarBlinkPeriodMs;
        fill->SetFrame(m_BarBlink >= kBarBlinkHalfMs ? 3 : 2);
    }
}

// The visible part shrinks towards the left edge, leaving 4 units free at either end: a fill 208
// wide at progress 0.25 shows 0.75 of 200, which is 150 units from x + 4.
void Minigame::ClipTimeBarFill(KX::Sprite* fill, float progress) {
    if (!fill) return;
    fill->SetClipRect(
        KX::Rectf(fill->GetX() + 4.0f, fill->GetY(), (1.0f - progress) * (fill->GetWidth() - 8.0f), fill->GetHeight()));
}

// Runs from 0 to 1 and stays at 1 past the end: 45000 of 30000 gives 1. It needs a positive
// duration, which SetGame takes from the first heart of a timed game.
float Minigame::GetTimerProgress() const {
    const float duration = static_cast<float>(m_Timer.GetDuration());
    return std::min(duration, static_cast<float>(m_Timer.GetTime())) / duration;
}

// Read from the game's table at every call, so a script that shortens or extends the list changes
// the result at once. Without a game node it is 0.
int Minigame::GetHeartsToReward() const {
    if (!m_GameNode) return 0;
    const KX::LuaVar hearts = m_GameNode->GetTable().Get("hearts");
    return hearts.IsTable() ? hearts.GetLength() : 0;
}

KX::Sprite* Minigame::GetHeartMarker(int index) const {
    if (index < 0 || index >= m_HeartMarkers.Count()) return nullptr;
    return m_HeartMarkers[index].Get();
}

// ---------------------------------------------------------------------------
// Finishing

bool Minigame::GoalReached() const {
    // The quotient has to stay the first argument of std::min below. For a value that is not a
    // number the comparison fails and min returns its first argument; swapped, it would return 1
    // and the goal would count as reached.
    const float quotient = m_Score / m_Goal;
    // Not a number (0 / 0) fails the test.
    return std::min(quotient, 1.0f) >= 1.0f;
}

// onFinish runs before the state changes, so a running game still reads as active inside the hook.
// The outcome and the close delay are worked out after it, from the values the hook leaves.
void Minigame::Finish(int) {
    CallGameHook("onFinish");
    m_State = kStateFinished;
    const float progress = GetTimerProgress();
    // An untimed game that finishes counts as won. A timed one needs time left and the full goal:
    // 3 of 4 points at progress 0.5 is lost.
    const bool won = !m_Timed || (progress < 1.0f && m_Score / m_Goal >= 1.0f);
    // Stays 0 without a game node, and the next Tick then moves the state straight to kStateOver.
    m_CloseDelay = 0;
    if (m_GameNode) {
        const KX::LuaVar delay = m_GameNode->GetTable().Get(won ? "closeDelayWon" : "closeDelayLost");
        m_CloseDelay = KX::TruncateToInt(delay.AsNumber());
    }
    if (m_Timed) PlaySampleByName(KX::utf8string(won ? kWonSound : kLostSound), 1.0f, 0.0f, 1.0f);
}

// The outcome is not passed along: Finish works it out from the score and the clock.
void Minigame::GameOver() { Finish(1); }

void Minigame::IncMinigameScore(float amount) {
    m_Score += amount;
    if (GoalReached()) Finish(1);
}

void Minigame::GameWon() {
    // Adds the whole goal, so with a positive goal any score from 0 up passes the test: 2 of 5
    // becomes 7 of 5.
    m_Score += m_Goal;
    if (GoalReached()) Finish(1);
}

// ---------------------------------------------------------------------------
// Script-driven minigames: setup, the game node, the tutorial page

void Minigame::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    // With the clock off Tick leaves the timer alone, Finish counts the game as won and SetGame
    // removes the time bar.
    m_Timed = false;
    m_Back = FindBelow<KX::Sprite>(this, "back");
    m_SkipButton = FindBelow<KX::Button>(m_Back.Get(), "skip_minigame");
    m_TimeBar = FindBelow<KX::Sprite>(this, "timebar");
    m_TimeBarFill = FindBelow<KX::Sprite>(this, "timebar_fill");
    m_Portrait = FindBelow<KX::Sprite>(this, "portrait");
    if (m_SkipButton) {
        // The button lives below this dialog and owns the handler; a counted reference in it would
        // close a circle and keep the dialog from being freed.
        KX::WeakPtr<Minigame> self(this);
        m_SkipButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<Minigame> game = self.Lock()) game->GameWon();
        });
    }
}

void Minigame::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command != "tutorial_ok") return;
    (void)sender;
    // Input stays off during the fade, so a second click cannot start it again; OnTutorialFaded
    // turns it back on.
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    KX::SmartPtr<KX::GameNode> gui(FindBelow<KX::GameNode>(this, "gui"));
    if (gui) {
        gui->SetVisible(true);
        // Shown at once, so that it appears behind the fading page, but suspended until the fade
        // is over.
        gui->SetSuspended(true);
    }
    KX::SmartPtr<KX::GameNode> tutorial(FindBelow<KX::GameNode>(this, "tutorial"));
    std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string());
    KX::Modifier::Ptr fade;
    // The first node found starts the chain and the other fades beside it. With neither present,
    // fade stays empty and the closing step goes straight into the group, so the game starts all
    // the same.
    for (const char* name : {"tutorial_bg", "tutorial_ok"}) {
        KX::GameNode* node = FindBelow<KX::GameNode>(this, name);
        if (!node) continue;
        KX::Modifier::Ptr step = Effects::FadeTo(node, 0.0f, kTutorialFadeMs);
        if (fade)
            fade->Also(step);
        else
            fade = group->AtEnd(step);
    }
    KX::WeakPtr<Minigame> self(this);
    // The gui and tutorial nodes are captured by counted pointers and outlive the fade; the dialog
    // is captured weakly and may be gone by then.
    auto faded = KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self, gui, tutorial] {
        if (tutorial) tutorial->SetVisible(false);
        if (gui) gui->SetSuspended(false);
        if (KX::SmartPtr<Minigame> game = self.Lock()) game->OnTutorialFaded();
    });
    if (fade)
        fade->AtEndNow(faded);
    else
        group->AtEnd(faded);
}

void Minigame::OnTutorialFaded() {
    // A minigame already finished stays finished, its input off.
    if (m_State > 2) return;
    // CallTouchHook forwards touches only in this state, so it is set before input comes back.
    m_State = kStateRunning;
    SetSelfInputActive(true);
    SetChildrenInputActive(true);
}

void Minigame::SetGameFromLua(const KX::LuaVar& value) {
    // A raw pointer handed in by a script is never taken for a node: only a
    // node's own table (or a description to make one) is.
    if (value.IsLightUserdata()) {
        KX_LOG_ERROR("Minigame::setGame: a light userdata is no game node; no game is bound");
        SetGame(nullptr);
        return;
    }
    // A table with a C++ object behind it is an existing node. If that object is no sprite the
    // cast gives null, and the current game is unbound.
    if (value.IsTable() && !value.GetCppField().IsNil()) {
        SetGame(dynamic_cast<KX::Sprite*>(value.ToLuaObject()));
        return;
    }
    if (value.IsNil()) {
        SetGame(nullptr);
        return;
    }
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    // The new object is held here until SetGame has stored its own reference in m_GameNode.
    KX::SmartPtr<KX::RefCount> made = factory ? factory->CreateObjectFromDescription(value) : nullptr;
    SetGame(dynamic_cast<KX::Sprite*>(made.Get()));
}

// Binds a game node and resets score, goal, clock and state first, so nothing of an earlier game
// carries over. Null unbinds the game and stops there. The node must have its table ready, as
// className, hearts and onShow are read from it.
void Minigame::SetGame(KX::Sprite* game) {
    m_Score = 0.0f;
    m_Goal = 1.0f;
    m_Timer.SetTime(0);
    m_ElapsedTotal = 0.0f;
    m_State = kStateCreated;
    m_GameNode = game;
    if (!game) return;
    KX::LuaVar gameTable = game->GetTable();
    m_ClassName = gameTable.Get("className").AsString();
    // With a tutorial page the game is placed right before it among its siblings, so the page
    // stays in front. Without one, the game is added here only if it has no parent yet.
    if (KX::GameNode* tutorial = FindBelow<KX::GameNode>(this, "tutorial")) {
        if (tutorial->GetParent()) {
            const KX::SmartPtr<KX::GameNode> hold(game);
            KX::GameNode::Detach(game);
            KX::GameNode::InsertBefore(tutorial, game);
        }
    } else if (!game->GetParent()) {
        AddChild(game);
    }
    // Gives the game's script its way back to this dialog; it has to be set before onShow is
    // called below.
    gameTable["minigame"] = GetTable();
    // The time bar holds the markers as children, so emptying the list alone would leave the old
    // ones on the bar.
    for (KX::SmartPtr<KX::Sprite>& marker : m_HeartMarkers)
        if (marker) marker->SetObsolete(true);
    m_HeartMarkers.Clear();
    if (m_Timed) {
        if (MazLevel* level = MazLevel::GetCurrent())
            m_TimeMultiplier = level->CalcValue(KX::utf8string("minigameTimeMultiplier"), m_TimeMultiplier);
        const KX::LuaVar hearts = gameTable.Get("hearts");
        const int count = hearts.IsTable() ? hearts.GetLength() : 0;
        for (int i = 1; i <= count; ++i) {
            // The first heart's time is the whole duration, and every marker is placed against it,
            // so it must be handled first. Hearts of 60000, 40000 and 20000 with a multiplier of
            // 1.5 become 90000, 60000 and 30000; on a bar 300 wide the markers stand at 0, 100 and
            // 200, about where the edge of the fill is after that many milliseconds.
            const int t = KX::TruncateToInt(KX::TruncateToInt(hearts.Get(i).AsNumber()) * m_TimeMultiplier);
            if (i == 1) {
                m_Timer.SetDuration(t);
                m_Timer.SetTime(0);
                m_ElapsedTotal = 0.0f;
            }
            KX::SmartPtr<KX::Sprite> marker(new KX::Sprite(0.0f, 14.0f));
            if (KX::GetWidgetServices().getImage)
                marker->SetImage(KX::GetWidgetServices().getImage(KX::utf8string(kHeartImage)));
            const float duration = static_cast<float>(m_Timer.GetDuration());
            const float width = m_TimeBar ? m_TimeBar->GetWidth() : 0.0f;
            marker->SetX(width * (1.0f - static_cast<float>(t) / duration));
            marker->SetAnchorKind(KX::AnchorPoint::Center);
            marker->SetFrame(1);
            if (m_TimeBar) m_TimeBar->AddChild(marker.Get());
            m_HeartMarkers.PushBack(marker);
        }
    } else {
        if (m_TimeBar) m_TimeBar->SetObsolete(true);
        if (m_TimeBarFill) m_TimeBarFill->SetObsolete(true);
        // Cleared so that later ticks and marker code do not touch widgets marked for removal.
        m_TimeBar = nullptr;
        m_TimeBarFill = nullptr;
    }
    game->ConnectChildCommands(game);
    KX::Application* app = GetApp();
    KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
    // Stays empty without an application or data manager; showing and hiding the label then do
    // nothing.
    m_ClickToContinue = KX::SmartPtrCast<KX::Label>(data ? data->CreateBlueprint(KX::utf8string(kClickLabelBlueprint))
                                                         : KX::SmartPtr<KX::GameNode>());
    if (KX::GameNode* anchor = FindBelow<KX::GameNode>(this, "game"); anchor && m_ClickToContinue)
        KX::GameNode::InsertAfter(anchor, m_ClickToContinue.Get());
    // Called once the back link, the markers and the label are in place, so the script can use
    // them all.
    gameTable["onShow"].CallOrGet();
    if (GoalReached()) Finish(1);
    if (auto* goal = FindBelow<KX::Label>(this, "goal")) goal->SetText(KX::utf8string());
}

void Minigame::ScoreEffect(KX::GameNode* node, const KX::Pointf& point, float scale, bool withSound) {
    // The sound needs a timed game; the particle burst below depends only on having a node.
    if (m_Timed && withSound) PlaySampleByName(KX::utf8string(kScoreSound), 0.4f, 0.0f, 1.0f);
    if (!node) return;
    auto burst = std::make_shared<KX::ModifierParticles>(Effects::EffectsLibrary(), KX::utf8string(kScoreEmitter),
                                                         point.x, point.y, 0, 1, scale);
    burst->SetClient(node);
    Effects::NewAnimationGroup(KX::utf8string(kScoreGroup))->AtEnd(burst);
}

void Minigame::ShowClickToContinue(int delayMs, const KX::utf8string& textId) {
    KX::Label* label = m_ClickToContinue.Get();
    if (!label) return;
    label->SetTextId(textId);
    std::shared_ptr<KX::ModifierGroup> group = RestartLabelAnimations(label);
    KX::Modifier::Ptr last;
    // The first step goes into the group and each later one follows the step before it, so the
    // steps play in the order they are queued.
    const auto queue = [&](const KX::Modifier::Ptr& m) { last = last ? last->AtEndNow(m) : group->AtEnd(m); };
    // The lead-out is part of the delay: for 1000 ms the label fades out for 300, waits 700 and
    // then fades in. A delay of 300 or less skips both steps and fades in at once.
    if (delayMs > kClickLeadOutMs) {
        queue(Effects::FadeTo(label, 0.0f, kClickLeadOutMs));
        queue(std::make_shared<KX::ModifierDelay>(delayMs - kClickLeadOutMs));
    }
    queue(Effects::FadeTo(label, 1.0f, kClickFadeInMs));
    auto blink = std::make_shared<KX::ModifierBlink>(1.0f, 0.5f, 1000, 1000, 0, 200, -1, false,
                                                     KX::Easing::FromScriptName("easeInOut"));
    blink->SetClient(label);
    queue(blink);
}

// Restarting the animations also drops a show still waiting in the queue, so the label cannot come
// back after it was told to hide.
void Minigame::HideClickToContinue() {
    KX::Label* label = m_ClickToContinue.Get();
    if (!label) return;
    RestartLabelAnimations(label)
        ->AtEnd(std::make_shared<KX::ModifierDelay>(kClickHideWaitMs))
        ->AtEndNow(Effects::FadeTo(label, 0.0f, kEndFadeMs));
}

void Minigame::CallGameHook(const char* name) {
    if (!m_GameNode) return;
    KX::LuaVar table = m_GameNode->GetTable();
    table[name].CallOrGet();
}

// Touches reach the script only while the game runs and only if its table has a hook of that name.
// The position is converted to the game node's own coordinates.
void Minigame::CallTouchHook(const char* name, const KX::MouseMessageData& mouse) {
    if (m_State != kStateRunning || !m_GameNode) return;
    KX::LuaVar table = m_GameNode->GetTable();
    if (!table.Get(name).ToBoolean()) return;
    const KX::Pointf local = m_GameNode->GlobalToLocal(mouse.x, mouse.y);
    KX::LuaState* lua = table.GetState();
    table[name].CallMethod({KX::LuaVar::FromNumber(lua, local.x), KX::LuaVar::FromNumber(lua, local.y),
                            KX::LuaVar::FromNumber(lua, static_cast<double>(mouse.flags))});
}

bool Minigame::OnMouseMove(const KX::MouseMessageData& mouse) {
    CallTouchHook("onTouchMove", mouse);
    return false;
}

bool Minigame::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    KX::LuaVar table = GetTable();
    // Decided before the script's hook runs: a message that onTouchBegin brings up is not closed
    // by the release of the same click. The flag is written on every press, true or false, so an
    // old one does not linger.
    const bool armed = table.Get("clickAnywhereToCloseOk").ToBoolean() && GetResidentOkButton();
    table["mdwrob"] = armed;
    CallTouchHook("onTouchBegin", mouse);
    return false;
}

bool Minigame::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    CallTouchHook("onTouchEnd", mouse);
    // Looked up after onTouchEnd, so a message the script has just removed is not clicked.
    KX::Button* ok = GetResidentOkButton();
    if (!ok) return false;
    // The click may remove the message and its button; this reference keeps the button alive until
    // the call returns.
    const KX::SmartPtr<KX::GameNode> hold(ok);
    KX::GameNode* parent = ok->GetParent();
    // The release presses OK if the press was armed, or if it lands on the resident or on the
    // parent that holds the button.
    if (GetTable().Get("mdwrob").ToBoolean() || (m_Resident && m_Resident->IsInside(mouse.x, mouse.y)) ||
        (parent && parent->IsInside(mouse.x, mouse.y)))
        ok->Click();
    return false;
}

// Null unless the current message is below this dialog, has "hasButton" set and its button is
// enabled. ShowResidentMessage sets that key for "ok" and "yes" only, so a "yesno" message is not
// answered by a click beside its buttons.
KX::Button* Minigame::GetResidentOkButton() {
    const KX::utf8string id = GetTable().Get("residentMessageId").AsString();
    KX::GameNode* message = id.IsEmpty() ? nullptr : FindChild(id, true);
    if (!message || !message->GetTable().Get("hasButton").ToBoolean()) return nullptr;
    KX::Button* ok = message->FindChild<KX::Button>(KX::utf8string("ok"), false);
    return ok && ok->IsEnabled() ? ok : nullptr;
}

// ---------------------------------------------------------------------------
// The resident and its messages

void Minigame::SetResident(KX::Sprite* resident, KX::Sprite* balloon) {
    m_Resident = resident;
    m_ResidentBalloon = balloon;
}

// Asks the resident's script to drop the message whose id the last ShowResidentMessage stored.
void Minigame::RemoveResidentMessage() {
    if (!m_Resident) return;
    const KX::LuaVar id = GetTable().Get("residentMessageId");
    KX::LuaVar resident = m_Resident->GetTable();
    resident["removeMessageDialog"].CallMethod1(id);
}

void Minigame::ShowResidentMessage(const KX::utf8string& textId, int expression, const KX::utf8string& kind,
                                   const KX::Pointf& point) {
    if (!m_Resident) return;
    // Removing the old message runs script code that may replace m_Resident; this reference keeps
    // the same resident through the whole method.
    const KX::SmartPtr<KX::Sprite> resident = m_Resident;
    RemoveResidentMessage();
    if (m_ResidentBalloon) {
        // The point (0, 0) means the balloon stays where it is.
        if (point.x != 0.0f || point.y != 0.0f) m_ResidentBalloon->SetLocation(point.x, point.y);
        m_ResidentBalloon->SetVisible(true);
    }
    SetExpression(expression);
    KX::LuaVar table = GetTable();
    // The text id doubles as the message's id: RemoveResidentMessage and GetResidentOkButton find
    // the message by it.
    table["residentMessageId"] = textId;
    KX::LuaVar arguments = table.NewTable();
    arguments["textId"] = textId;
    arguments["dialogId"] = textId;
    KX::LuaVar residentTable = resident->GetTable();
    // "yes" and "ok" use the same maker and differ only in the button's text; "yesno" has its own,
    // and any other kind gets a message without buttons.
    const bool withOk = kind == "yes" || kind == "ok";
    const char* maker = kind == "yesno" ? "showYesNoMessage" : withOk ? "showOkMessage" : "showMessageDialog";
    KX::SmartPtr<KX::Sprite> message(
        dynamic_cast<KX::Sprite*>(residentTable[maker].CallMethod1(arguments).ToLuaObject()));
    if (!message) {
        KX_LOG_ERROR("Minigame::ShowResidentMessage: the resident's \"%s\" made no message for \"%s\"", maker,
                     textId.c_str());
        return;
    }
    KX::KXVector<KX::GameNode*> blinking;
    if (kind == "yesno") {
        blinking.PushBack(message->FindChild(KX::utf8string("yes"), false));
        blinking.PushBack(message->FindChild(KX::utf8string("no"), false));
    } else if (withOk) {
        message->GetTable()["hasButton"] = true;
        auto* ok = message->FindChild<KX::Button>(KX::utf8string("ok"), false);
        if (kind == "yes" && ok && ok->GetLabel()) ok->GetLabel()->SetTextId(KX::utf8string(kYesText));
        blinking.PushBack(ok);
    }
    // The buttons draw the eye only once the player had time to read.
    std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string());
    // All the blinks hang on this one delay, so "yes" and "no" start together and stay in step.
    KX::Modifier::Ptr wait = group->AtEnd(std::make_shared<KX::ModifierDelay>(kMessageBlinkWaitMs));
    for (KX::GameNode* node : blinking) {
        if (!node) continue;
        auto blink = std::make_shared<KX::ModifierBlink>(1.0f, 0.5f, kMessageBlinkMs, kMessageBlinkMs, 0, 0, -1, false,
                                                         KX::Easing::FromScriptName("easeInOut"));
        blink->SetClient(node);
        wait->AtEnd(blink);
    }
    // The resident's script made the message; it moves below this dialog, where
    // GetResidentOkButton searches for it.
    MoveInto(this, message.Get());
    if (auto* ext = dynamic_cast<SpriteExt*>(resident.Get())) ext->UpdateShadowPosition();
    table["residentDialog"] = message->GetTable();
}

void Minigame::HideResidentDialog() {
    if (!m_Resident) return;
    RemoveResidentMessage();
    if (m_ResidentBalloon) m_ResidentBalloon->SetVisible(false);
}

void Minigame::SetResidentEmotion(const KX::utf8string& emotion, const KX::Pointf& point, float scale) {
    if (!m_Resident) return;
    // The name is built as patient, underscore, emotion, colon, patient: "guest" with "sad" gives
    // "guest_sad:guest", and without an emotion "guest:guest".
    KX::utf8string image = m_PatientName;
    if (!emotion.IsEmpty()) image += KX::utf8string("_") + emotion;
    image += KX::utf8string(":") + m_PatientName;
    if (KX::GetWidgetServices().getImage) m_Resident->SetImage(KX::GetWidgetServices().getImage(image));
    m_Resident->SetLocation(point.x, point.y);
    m_Resident->SetUniformScale(scale);
    // Comes after the new position and scale, from which the shadow has to follow.
    if (auto* ext = dynamic_cast<SpriteExt*>(m_Resident.Get())) ext->UpdateShadowPosition();
}

// The size of the number picks the frame, counted from 1, and its sign the direction: 3 shows
// frame 2, and -3 the same frame mirrored.
void Minigame::SetExpression(int expression) {
    if (!m_Resident) return;
    if (expression == 0) {
        KX_LOG_ERROR("Minigame: expression 0 names no frame (1 is the first); the resident's face is kept");
        return;
    }
    m_Resident->SetFrame(std::abs(expression) - 1);
    m_Resident->SetFlipHorizontal(expression < 0);
}

// ---------------------------------------------------------------------------
// The common head and tail of a hosted game

bool Minigame::ChooseVariation(MinigameDialog* host, const char* className, const KX::utf8string& difficulty) {
    m_Host = host;
    KX::LuaState* lua = GetTable().GetState();
    m_GameTable = lua ? lua->GetGlobals().Get(className) : KX::LuaVar();
    const KX::LuaVar variations = m_GameTable.Get("variations");
    const int total = variations.IsTable() ? variations.GetLength() : 0;
    // Holds 1-based indices into the Lua list, not the variations themselves.
    KX::KXVector<int> matching;
    for (int i = 1; i <= total; ++i)
        if (variations.Get(i).Get("difficulty").AsString() == difficulty) matching.PushBack(i);
    m_DifficultyName = difficulty;
    if (total == 0) {
        KX_LOG_ERROR("%s::%s: the description has no variations; no game is made", className, className);
        return false;
    }
    if (matching.IsEmpty()) {
        KX_LOG_ERROR("%s::%s: no variation for the difficulty \"%s\"; choosing among all", className, className,
                     difficulty.c_str());
        for (int i = 1; i <= total; ++i) matching.PushBack(i);
    }
    const int count = matching.Count();
    // As a signed number the 32 bits can be negative, and a plain % would then give a negative
    // index: -7 % 3 is -1.
    const int bits = static_cast<int32_t>(KX::Random::Get().NextBits(32));
    const int pick = KX::IntModulo(bits, count);
    // Counts within the matching variations, not the whole list: if 2 and 5 match and pick is 1,
    // the number is 2 and variation 5 is played.
    m_VariationNumber = pick + 1;
    m_Variation = variations.Get(matching[pick]);
    KX_LOG_INFO("%s::%s: the minigame difficulty \"%s\" plays its variation %d", className, className,
                difficulty.c_str(), m_VariationNumber);
    return true;
}

void Minigame::ReadCommonKeys() {
    m_HeartPoints = KX::TruncateToInt(m_GameTable.Get("heartPoints").AsNumber());
    if (m_Host) m_Host->HideCursor(m_GameTable.Get("hideCursor").AsBool());
}

// Expects the frame's time list to be empty, so that the first heart becomes times[0], the limit.
// Hearts of 60000, 40000 and 20000 give that list with a 0 behind it; the 0 also keeps the list
// from being empty.
void Minigame::FinishHostedSetup() {
    if (!m_Host) return;
    KX::KXVector<float>& times = m_Host->GetTimeValues();
    const KX::LuaVar hearts = m_Variation.Get("hearts");
    const int count = hearts.IsTable() ? hearts.GetLength() : 0;
    for (int i = 1; i <= count; ++i) times.PushBack(static_cast<float>(hearts.Get(i).AsNumber()));
    times.PushBack(0.0f);
    if (KX::Sprite* bar = m_Host->GetTimeBarFill()) {
        const KX::KXVector<KX::SmartPtr<KX::Sprite>>& headerHearts = m_Host->GetHearts();
        for (int j = 0; j < headerHearts.Count(); ++j) {
            // Heart j stands at the share times[j + 1] / times[0] of the bar: with the times above
            // and a width of 300 that is 200, 100 and 0. A limit of 0 is skipped, as it would
            // divide by zero.
            if (!headerHearts[j] || times.Count() <= j + 1 || times[0] == 0.0f) continue;
            headerHearts[j]->SetLocation(bar->GetX() + bar->GetWidth() * times[j + 1] / times[0],
                                         bar->GetY() - bar->GetHeight() / 2.0f);
        }
    }
    // The header draws over the game.
    KX::SmartPtr<KX::Sprite> header(new KX::Sprite(m_Host->GetX(), m_Host->GetY()));
    header->SetLocation(0.0f, 0.0f);
    // Nodes the frame does not have are passed over by MoveInto.
    for (const char* name : {"timebar", "timebar_fill", "heart1", "heart2", "heart3", "header"}) {
        MoveInto(header.Get(), FindBelow<KX::GameNode>(m_Host, name));
    }
    MoveInto(header.Get(), m_Host->GetPortrait());
    m_Host->AddChild(header.Get());
    OnShow();
}

// ---------------------------------------------------------------------------
// Lua

void Minigame::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "Minigame", "MazDialog");
    RegisterLuaMethods(classTable);
}

void Minigame::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using M = Minigame;
    KX::LuaClassBinder<Minigame> bind(state, classTable);
    // score has no setter: scripts change it through incMinigameScore or gameWon, which also test
    // it against the goal.
    bind.Getter("score", [](M* m) { return m->m_Score; })
        .Property(
            "goal", [](M* m) { return m->m_Goal; }, [](M* m, float goal) { m->m_Goal = goal; })
        .Getter("heartsToReward", [](M* m) { return m->GetHeartsToReward(); })
        .Getter("active", [](M* m) { return m->m_State == kStateRunning; })
        .Getter("finished", [](M* m) { return m->m_State >= kStateFinished; })
        .Getter("timerProgress", [](M* m) { return m->GetTimerProgress(); })
        .Getter("game", [](M* m) -> KX::LuaObject* { return m->m_GameNode.Get(); });
    bind.Setter("allowMinigameEnd", [](M* m, bool allow) { m->m_AllowMinigameEnd = allow; })
        .Setter("patient", [](M* m, Character* patient) { m->m_Patient = patient; })
        .Setter("expression", [](M* m, int expression) { m->SetExpression(expression); });
    // endMinigame fades and closes the dialog the script hands in, whichever that is, and leaves
    // this object's state alone.
    bind.Method("incMinigameScore", [](M* m, float amount) { m->IncMinigameScore(amount); })
        .Method("gameWon", [](M* m) { m->GameWon(); })
        .Method("gameOver", [](M* m) { m->GameOver(); })
        .Method("addPenalty", [](M*, int) {})
        .Method("getHeart", [](M* m, int index) -> KX::LuaObject* { return m->GetHeartMarker(index); })
        .Method("onShowAnimationFinished", [](M* m) { m->OnShowAnimationFinished(); })
        .Method("setGame", [](M* m, const KX::LuaVar& value) { m->SetGameFromLua(value); })
        .Method("endMinigame", [](M*, MazDialog* dialog) { FadeOutAndClose(dialog); })
        .Method("scoreEffect", [](M* m, KX::GameNode* node, KX::Pointf point, float scale,
                                  bool withSound) { m->ScoreEffect(node, point, scale, withSound); })
        .Method("showClickToContinueMinigame",
                [](M* m, int delayMs, const KX::utf8string& textId) { m->ShowClickToContinue(delayMs, textId); })
        .Method("hideClickToContinueMinigame", [](M* m) { m->HideClickToContinue(); })
        .Method("setResident",
                [](M* m, KX::Sprite* resident, KX::Sprite* balloon) { m->SetResident(resident, balloon); })
        .Method("showResidentMessage",
                [](M* m, const KX::utf8string& textId, int expression, const KX::utf8string& kind, KX::Pointf point) {
                    m->ShowResidentMessage(textId, expression, kind, point);
                })
        .Method("setResidentEmotion", [](M* m, const KX::utf8string& emotion, KX::Pointf point,
                                         float scale) { m->SetResidentEmotion(emotion, point, scale); })
        .Method("removeResidentMessage", [](M* m) { m->RemoveResidentMessage(); })
        .Method("hideResidentDialog", [](M* m) { m->HideResidentDialog(); })
        .Method("doWrongEffect", [](M* m) {
            // Silent in an untimed game, like the sound of ScoreEffect.
            if (m->m_Timed) PlaySampleByName(KX::utf8string("minigame_incorrect:sound"), 0.6f, 0.0f, 1.0f);
        });
}
