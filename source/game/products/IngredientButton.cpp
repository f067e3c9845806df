/*
 * Drives a product button through the cycle inactive, prepare, available, decay, and keeps its
 * stock. Tick advances the state timer, and SetState carries out a change: it resets visibility,
 * clicks and timer, then runs the new state's entry step, script hook and sounds. The state timer
 * stands still while work is queued at the button or its product lies on the worker's tray;
 * restocking runs on a timer of its own. The stock has a real and a displayed value: the first
 * answers whether a product can be taken, the second drives the looks.
 */
#include "source/game/products/IngredientButton.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Quad.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/products/Tray.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/shift/level/MazLevel.h"

// The order must match the state numbers: the Lua getter indexes this list by state, and
// SetStateFromScript takes the index of a name as the state. The null pointer ends the list.
const char* const IngredientButton::kStateNames[] = {"inactive", "prepare", "available", "decay", nullptr};

namespace {

// Cuts towards zero: 2.9 becomes 2 and -0.5 becomes 0.
int32_t Whole(float value) { return static_cast<int32_t>(value); }

// A number of the key, or the fallback when the key holds anything else.
float NumberOr(const KX::LuaVar& table, const char* key, float fallback) {
    const KX::LuaVar value = table.Get(key);
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : fallback;
}

}  // namespace

IngredientButton::IngredientButton() {
    BindLuaClass("IngredientButton");
    SetClickable(true);
    // Going through SetState gives the timer and the click flag values that fit the starting
    // state.
    SetState(Available, false, false);
    SetIntroductionTextId(KX::utf8string("NEW_PRODUCT"));
    SetRoundPos(true);
    m_UseLargeClickArea = true;
}

IngredientButton::~IngredientButton() = default;

void IngredientButton::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    // The setters for the frame flags only store their value, so the frame is chosen again once
    // the description has been read.
    UpdateAppearance();
}

// ---------------------------------------------------------------------------
// States

void IngredientButton::CallHook(const char* name, const KX::LuaVar& argument) {
    KX::LuaVar table = GetTable();
    // A button without a script table skips its hooks silently.
    if (!table.IsTable()) return;
    // The button's script must answer every change of state: unlike most
    // hooks, one left out is a script error.
    if (table.Get(name).IsNil())
        KX::LuaState::ReportScriptError("the ingredient button '" + GetName().Bytes() + "' has no script function '" +
                                        name + "'");
    table[name].CallMethod({argument});
}

float IngredientButton::PreparationFactor() const {
    if (m_MoodModifier.IsEmpty()) return 1.0f;
    // The modifier is looked up by name on each call, so no pointer to it can go stale; a missing
    // or unmarked one leaves the full time.
    Level* level = GetCurrentLevel();
    auto* modifier = dynamic_cast<MoodModifier*>(level ? level->GetObject(m_MoodModifier) : nullptr);
    if (!modifier || !modifier->GetUpgradeMark()) return 1.0f;
    // A strength of 0.25 gives 0.75, which turns a preparation of 4000 into 3000.
    return static_cast<float>(1.0 - modifier->GetStrength());
}

void IngredientButton::PlaySoundKey(const char* key, float volume, float pitch) {
    const KX::LuaVar name = GetTable().Get(key);
    if (name.IsString()) PlaySampleAtSprite(name.ToString(), volume, pitch);
}

// Returns whether the key held a name, so that callers can play a single sound when there is no
// loop.
bool IngredientButton::LoopSoundKey(const char* key) {
    const KX::LuaVar name = GetTable().Get(key);
    if (!name.IsString()) return false;
    LoopSample(name.ToString(), 1.0f, 0.0f, 1.0f);
    return true;
}

void IngredientButton::SetState(int32_t state, bool automatic, bool playSounds) {
    // A state out of range changes nothing at all and calls no hook.
    if (state < 0 || state >= kStateCount) return;
    m_PreviousState = m_State;
    m_State = state;
    // Entering the same state again restarts it and calls its hook, but makes no sound.
    const bool withSounds = playSounds && m_PreviousState != m_State;
    // The reservation belongs to the old state. If it stayed set, TickStateTimer would take the
    // missing product in the new state for cancelled work.
    m_TrayReserved = false;
    SetVisible(true);
    // Clicks are switched off for all states, and only EnterAvailable can switch them on again.
    SetClickable(false);
    // Running is the default; inactive, available without a delay, and decay with a negative
    // duration stop the timer again.
    m_StateTimer.SetRunningFlag(true);

    const KX::LuaVar isAutomatic = KX::LuaVar::FromBool(GetTable().GetState(), automatic);
    switch (state) {
        case Inactive:
            SetVisible(false);
            m_StateTimer.SetRunningFlag(false);
            CallHook("onDeactivate", isAutomatic);
            StopLoopSample();
            break;
        case Prepare:
            // The timer is set before the hook, so a script that changes the timer in
            // onStartPreparing is not overwritten.
            EnterPrepare();
            CallHook("onStartPreparing", isAutomatic);
            // The old loop has to stop before LoopSoundKey starts a new one, or the new one would
            // be stopped instead.
            StopLoopSample();
            if (withSounds && !LoopSoundKey("prepareLoop")) PlaySoundKey("prepareSound", 1.0f, 1.0f);
            break;
        case Available:
            EnterAvailable();
            CallHook("onBecomeAvailable", isAutomatic);
            StopLoopSample();
            if (withSounds) PlaySoundKey("availableSound", 1.0f, 1.0f);
            break;
        case Decay:
            // Here the hook comes first, because EnterDecay can move straight on to the next
            // state, whose hook must not run ahead of onDecay.
            CallHook("onDecay", isAutomatic);
            EnterDecay(withSounds);
            break;
    }
}

void IngredientButton::EnterPrepare() {
    const float factor = PreparationFactor();
    // The value is cut twice, before and after the factor: 1001.9 becomes 1001, and with a factor
    // of 0.5 the 500.5 becomes 500.
    const int32_t duration =
        Whole(static_cast<float>(Whole(CalcValue(KX::utf8string("prepareDuration"), 0.0f))) * factor);
    // A modifier of full strength or more would make the time negative, and
    // a negative timer never runs out: the button would prepare for ever.
    m_StateTimer.SetTime(0);
    m_StateTimer.SetDuration(std::max(0, duration));
}

void IngredientButton::EnterAvailable() {
    if (!IsTrue(GetTable().Get("preventClickable"))) SetClickable(true);
    const int32_t delay = Whole(CalcValue(KX::utf8string("decayDelay"), 0.0f));
    // With a delay of 0 or less the timer stands still, and the product stays available until
    // something else changes the state.
    m_StateTimer.SetRunningFlag(delay > 0);
    m_StateTimer.SetDuration(delay);
    m_StateTimer.SetTime(0);
}

void IngredientButton::EnterDecay(bool withSounds) {
    const int32_t duration = Whole(CalcValue(KX::utf8string("decayDuration"), 0.0f));
    // A negative duration keeps the button in decay with a stopped timer, 0 leaves decay at once
    // through the last line, and a positive one counts down.
    m_StateTimer.SetRunningFlag(duration >= 0);
    m_StateTimer.SetDuration(duration);
    m_StateTimer.SetTime(0);
    const KX::LuaVar table = GetTable();
    Level* level = GetCurrentLevel();
    // The challenge hears of the product when decay begins, not when it ends.
    if (level && level->GetChallengeManager() && table.Get("failChallengeOnDecay").AsBool()) {
        if (Challenge* challenge = ChallengeManager::ShiftChallenge())
            challenge->OnProductDecayed(table.Get("ingredientName").AsString());
    }
    StopLoopSample();
    if (withSounds && !LoopSoundKey("decayLoop"))
        PlaySoundKey("decaySound", NumberOr(table, "decaySoundVolume", 1.0f), NumberOr(table, "decaySoundPitch", 1.0f));
    // Decay is the last state, so (3 + 1) % 4 gives 0, inactive. This stays the last step, since
    // anything after it would act on a button already in its next state.
    if (duration == 0) SetState((m_State + 1) % kStateCount, true, true);
}

void IngredientButton::SetStateFromScript(const KX::LuaVar& value) {
    // Takes a plain name or a table of name and sound flag: {"decay", false} changes the state
    // silently. A second entry that is no boolean leaves the sounds on.
    const KX::LuaVar name = value.IsTable() ? value.Get(1) : value;
    bool playSounds = true;
    if (value.IsTable()) {
        const KX::LuaVar sounds = value.Get(2);
        if (sounds.IsBoolean()) playSounds = sounds.ToBoolean();
    }
    if (!name.IsString()) return;
    const int state = name.ToOption(kStateNames);
    // An unknown name is ignored. The false tells the hooks that the change did not come from the
    // timer.
    if (state >= 0) SetState(state, false, playSounds);
}

void IngredientButton::SetUsedInGameplay(bool used) {
    m_UsedInGameplay = used;
    // Switching off makes SetState remember the current state as the previous one, and switching
    // on returns to it: available, inactive, available. The state's entry step runs again, so its
    // timer starts afresh.
    SetState(used ? m_PreviousState : Inactive, false, false);
}

void IngredientButton::SetProductChoice(int32_t choice) {
    Object::SetProductChoice(choice);
    KX::LuaVar table = GetTable();
    // Read after the base has applied the choice. The first six characters are dropped, so the
    // animation name needs a prefix of exactly that length; EnterDecay reports the rest to the
    // challenge.
    if (table.IsTable()) table["ingredientName"] = GetBaseAnimation().Substring(6);
}

// ---------------------------------------------------------------------------
// Tick

int IngredientButton::CountWorkTasksHere() const {
    TaskSystem* system = GetLevelTaskSystem();
    IngredientButton* self = const_cast<IngredientButton*>(this);
    return system ? system->CountTasks([self](Task* task) { return TaskSystem::IsWorkTaskAt(task, self); }) : 0;
}

// Narrower than CountWorkTasksHere: a task still waiting its turn holds the state timer but does
// not yet hide the button.
bool IngredientButton::IsWorkedOnNow() const {
    TaskSystem* system = GetLevelTaskSystem();
    IngredientButton* self = const_cast<IngredientButton*>(this);
    return system && system->FindRunningTask([self](Task* task) { return TaskSystem::IsWorkTaskAt(task, self); });
}

bool IngredientButton::TrayHoldsIngredientFromThis(const Tray& tray) const {
    for (const std::unique_ptr<TrayQueue>& queue : tray.GetQueues())
        if (queue && queue->HasIngredientFrom(this)) return true;
    return false;
}

// Goes by the displayed stock, which can differ from the real one. A maximum below 1 means that
// stock is not counted, so such a button never looks empty.
bool IngredientButton::IsEmptyShown() { return GetMaxStock() >= 1 && m_Stock.GetDisplayedValue() <= 0; }

void IngredientButton::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    const bool emptyShown = IsEmptyShown();
    Level* level = GetCurrentLevel();
    // Both timers stand still while the level adds no time. Work tasks hold back the state timer
    // alone, so restocking goes on during work.
    if (level && level->NeedsToAddLevelTime()) {
        if (m_StateTimer.IsRunningFlag() && CountWorkTasksHere() == 0) TickStateTimer(elapsedMs);
        TickRestock(elapsedMs);
    }
    if (m_StockDisplay) m_StockDisplay->SetVisible(!(m_HideStockIndicatorWhenEmpty && emptyShown));
}

void IngredientButton::TickStateTimer(int elapsedMs) {
    auto* level = MazLevel::GetCurrent();
    Tray* tray = level ? level->FindTrayOfCharacter(GetWorkCharacter(), true) : nullptr;
    // While the product lies on the tray the state timer keeps its time, so a product already
    // picked up does not decay at the button.
    if (tray && TrayHoldsIngredientFromThis(*tray)) {
        m_TrayReserved = true;
        return;
    }
    if (m_TrayReserved) {
        // The ingredient left the tray while the state stayed the same.
        if (IsTrue(GetTable().Get("deactivateOnWorkCancel"))) SetState(Inactive, false, true);
        // The tick that ends the reservation does not advance the timer either; counting resumes
        // with the next one.
        m_TrayReserved = false;
        return;
    }
    m_StateTimer.Advance(elapsedMs);
    if (m_StateTimer.IsExpired()) SetState((m_State + 1) % kStateCount, true, true);
    // Called after a possible change of state, so the fraction passed on is that of the new
    // state's timer.
    CallHook("updateStatusObjects", KX::LuaVar::FromNumber(GetTable().GetState(), m_StateTimer.GetFraction()));
}

void IngredientButton::TickRestock(int elapsedMs) {
    // An interval of 0 restocks nothing: its time would only pile up.
    if (!m_RestockTimer.IsRunningFlag() || m_RestockTimer.GetDuration() <= 0) return;
    m_RestockTimer.Advance(elapsedMs);
    if (m_RestockTimer.GetTime() < m_RestockTimer.GetDuration()) return;
    // One long tick can cover several intervals: a time of 2500 at an interval of 1000 restocks
    // two.
    const int count = m_RestockTimer.TakeElapsedPeriods();
    for (int i = 0; i < count; ++i) {
        // Both values rise together, as CheckStock reads the real stock and IsEmptyShown the
        // displayed one.
        IncStock(1);
        IncDisplayStock(1);
    }
}

// ---------------------------------------------------------------------------
// Looks and clicks

bool IngredientButton::IsClickable() {
    if (!m_Clickable || !m_InputActive) return false;
    // These conditions mirror those in Render, so a button that is not drawn cannot be clicked.
    if (m_HideWhenStockEmpty && IsEmptyShown()) return false;
    if (m_HideWhenWorkedOn) return !IsWorkedOnNow();
    return true;
}

void IngredientButton::Render(KX::Graphics& graphics) {
    if (m_HideWhenStockEmpty && IsEmptyShown()) return;
    if (m_HideWhenWorkedOn && IsWorkedOnNow()) return;
    Object::Render(graphics);
}

void IngredientButton::RenderSprite(KX::Graphics& graphics) {
    // Only a pressed button with a scale below 1 takes the longer way; the others are drawn as
    // they are.
    if (m_MouseState != MouseStatePressed || !(m_MouseDownScale < 1.0f)) {
        Object::RenderSprite(graphics);
        return;
    }
    const float scaleX = GetScaleX();
    const float scaleY = GetScaleY();
    const float x = GetX();
    const float y = GetY();
    const KX::Rectf bounds = GetClipQuad() ? GetClipQuad()->GetBounds() : KX::Rectf();
    const KX::Pointf anchor = GetAnchor().GetPoint();
    // The position moves by the part of the size that is lost, so the button shrinks towards its
    // middle: with a width of 100, an anchor at 0 and a scale of 0.9, x moves by 50 * 0.1 = 5.
    const float shrink = 1.0f - m_MouseDownScale;
    // The base's setters: the shrink is a look, not a move of the object.
    KX::BorderSprite::SetScaleX(m_MouseDownScale);
    KX::BorderSprite::SetScaleY(m_MouseDownScale);
    KX::BorderSprite::SetX(x + (bounds.width * 0.5f - anchor.x) * shrink);
    KX::BorderSprite::SetY(y + (bounds.height * 0.5f - anchor.y) * shrink);
    Object::RenderSprite(graphics);
    // The saved values are put back as they were, instead of being computed in reverse, so
    // repeated drawing adds no rounding drift.
    KX::BorderSprite::SetScaleX(scaleX);
    KX::BorderSprite::SetScaleY(scaleY);
    KX::BorderSprite::SetX(x);
    KX::BorderSprite::SetY(y);
}

void IngredientButton::ApplyAnimation(const Animation& animation, AnimationLayerList& layers) {
    Object::ApplyAnimation(animation, layers);
    // The new animation can have another number of frames, so the frame is chosen again.
    UpdateAppearance();
}

void IngredientButton::UpdateAppearance() {
    Object::UpdateAppearance();
    const int32_t frames = GetFrameCount();
    if (frames <= 1 || !(m_MatchMouseFrame || m_MatchStockFrame)) return;
    int32_t frame = m_MatchMouseFrame ? m_MouseState : 0;
    const int32_t maxStock = GetMaxStock();
    if (m_MatchStockFrame && maxStock > 0) {
        const int32_t shown = m_Stock.GetDisplayedValue();
        // Frames lie in blocks of maxStock, one block for each mouse state. With a maximum of 3, 2
        // shown and mouse state 1 the frame is 2 + 3 = 5, or 4 when an empty button is hidden,
        // because the blocks then start at a stock of 1.
        frame = shown + frame * maxStock - (m_HideWhenStockEmpty && shown > 0 ? 1 : 0);
    }
    // An animation with too few frames stays on its last one.
    SetFrame(std::max(0, std::min(frame, frames - 1)));
}

// ---------------------------------------------------------------------------
// Stock

bool IngredientButton::CheckStock() { return GetMaxStock() < 1 || m_Stock.GetValue() > 0; }

// The same for taking two at once: a stock of 1 fails.
bool IngredientButton::CheckStockDouble() { return GetMaxStock() < 1 || m_Stock.GetValue() > 1; }

// ---------------------------------------------------------------------------
// Lua

void IngredientButton::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using B = IngredientButton;
    KX::LuaClassBinder<B> binder(state, KX::DefineLuaClass<Object>(state, "IngredientButton", "Object"));
    // The setters for looks only store their flag, so a changed matchStockFrame shows once
    // UpdateAppearance runs again. Setting restockInterval to 0 halts restocking even while
    // restockActive stays true. The timer getter hands out the button's own member, which lives no
    // longer than the button.
    binder
        .Property(
            "restockActive", [](B* b) { return b->m_RestockTimer.IsRunningFlag(); },
            [](B* b, bool on) { b->m_RestockTimer.SetRunningFlag(on); })
        .Property(
            "restockInterval", [](B* b) { return b->m_RestockTimer.GetDuration(); },
            [](B* b, int ms) { b->m_RestockTimer.SetDuration(ms); })
        .Property(
            "state", [](B* b) { return KX::utf8string(kStateNames[b->m_State]); },
            [](B* b, const KX::LuaVar& value) { b->SetStateFromScript(value); })
        .Getter("timer", [](B* b) -> KX::LuaObject* { return &b->m_StateTimer; })
        .Property("mouseDownScale", &B::GetMouseDownScale, &B::SetMouseDownScale)
        .Setter("matchMouseFrame", [](B* b, bool on) { b->m_MatchMouseFrame = on; })
        .Property(
            "matchStockFrame", [](B* b) { return b->m_MatchStockFrame; },
            [](B* b, bool on) { b->m_MatchStockFrame = on; })
        .Property(
            "hideWhenStockEmpty", [](B* b) { return b->m_HideWhenStockEmpty; },
            [](B* b, bool on) { b->m_HideWhenStockEmpty = on; })
        .Property(
            "hideWhenWorkedOn", [](B* b) { return b->m_HideWhenWorkedOn; },
            [](B* b, bool on) { b->m_HideWhenWorkedOn = on; })
        .Property(
            "hideStockIndicatorWhenEmpty", [](B* b) { return b->m_HideStockIndicatorWhenEmpty; },
            [](B* b, bool on) { b->m_HideStockIndicatorWhenEmpty = on; })
        .Property(
            "moodModifier", [](B* b) { return b->m_MoodModifier; },
            [](B* b, const KX::utf8string& name) { b->m_MoodModifier = name; })
        .Method("setIngredientState", [](B* b, const KX::LuaVar& value) { b->SetStateFromScript(value); })
        .Method("throwCopy", [](SpriteExt* thrower, const KX::LuaVar& params) { return ThrowCopy(*thrower, params); })
        .Method("animateIncDisplayStock",
                [](B* b, int amount, const KX::LuaVar& modifier) {
                    // Stays null unless the script passed a modifier that can be converted.
                    KX::Modifier* after = nullptr;
                    modifier.TryToObject(after);
                    return b->AnimateIncDisplayStock(amount, after);
                })
        .Method("checkStock", &B::CheckStock)
        .Method("checkStockDouble", &B::CheckStockDouble);
}
