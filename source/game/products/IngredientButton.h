#pragma once
// IngredientButton: the level object where the heroine picks up one
// ingredient or product for the tray. Scripts decide what a click does; the
// button supplies the mechanics: four states ("inactive", "prepare",
// "available", "decay") moved on by a state timer with their hooks and
// sounds, a restock timer that refills the stock, the stock-dependent and
// pressed looks, the speed-up of preparation by a bought mood modifier, the
// decay report to the shift's challenge, and a flying copy of itself thrown
// to the tray.
//
// Both timers stand while the shift is not being played; the state timer
// also stands while a work task targets the button or the tray still holds
// an ingredient taken from it.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "source/cm/level/Timer.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Modifier;
}

class Tray;

class IngredientButton : public Object {
public:
    enum State : int32_t { Inactive = 0, Prepare = 1, Available = 2, Decay = 3 };
    static constexpr int32_t kStateCount = 4;
    // The names of the states in their order, null-terminated.
    static const char* const kStateNames[];

    IngredientButton();
    ~IngredientButton() override;

    // --- overrides, in slot order ---
    void Render(KX::Graphics& graphics) override;
    void Tick(int elapsedMs) override;
    bool IsClickable() override;
    void ApplyAnimation(const Animation& animation, AnimationLayerList& layers) override;
    // The pressed button shrinks towards its centre.
    void RenderSprite(KX::Graphics& graphics) override;
    // Refreshes the script's "ingredientName" from the new base animation.
    void SetProductChoice(int32_t choice) override;
    // Off: "inactive"; on again: back to the state held before.
    void SetUsedInGameplay(bool used) override;
    // The frame follows the mouse state and the shown stock when asked to.
    void UpdateAppearance() override;
    void Setup(const KX::LuaVar& description) override;

    // --- the button's operations ---
    // automatic: the state timer caused the change. Sounds play only when the
    // state really changes.
    void SetState(int32_t state, bool automatic, bool playSounds);
    // A script's change: a state name, or {name, playSounds}; anything that
    // names no state changes nothing.
    void SetStateFromScript(const KX::LuaVar& value);
    // Flies a copy of the sprite onto a target (by default the sprite's
    // parent); the answer is a table with the landing modifier "mod" and the
    // copy's table "ing". Any sprite may be thrown.
    static KX::LuaVar ThrowCopy(SpriteExt& thrower, const KX::LuaVar& params);
    // True without stock, else while the logical stock is above 0 (above 1).
    bool CheckStock();
    bool CheckStockDouble();
    // Raises the shown stock by the amount once the modifier is done; the
    // queued step's table, or nil (with a script error logged) without a
    // modifier.
    KX::LuaVar AnimateIncDisplayStock(int32_t amount, KX::Modifier* modifier);

    // --- accessors ---
    int32_t GetState() const { return m_State; }
    int32_t GetPreviousState() const { return m_PreviousState; }
    const Timer& GetStateTimer() const { return m_StateTimer; }
    Timer& GetStateTimer() { return m_StateTimer; }
    const Timer& GetRestockTimer() const { return m_RestockTimer; }
    Timer& GetRestockTimer() { return m_RestockTimer; }
    bool IsTrayReserved() const { return m_TrayReserved; }
    float GetMouseDownScale() const { return m_MouseDownScale; }
    void SetMouseDownScale(float scale) { m_MouseDownScale = scale; }

    class IngredientButtonFactory;
    // "IngredientButton" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Calls the script's hook whether or not the script defines it.
    void CallHook(const char* name, const KX::LuaVar& argument);
    // The preparation factor: 1 - the strength of the bought mood modifier
    // that `moodModifier` names, else 1.
    float PreparationFactor() const;
    // The state's own steps around its hook: timer, clickability, sounds.
    void EnterPrepare();
    void EnterAvailable();
    void EnterDecay(bool withSounds);
    // The one-shot sample of the key, when the key holds a string.
    void PlaySoundKey(const char* key, float volume, float pitch);
    // The looping sample of the key when it holds a string; false otherwise.
    bool LoopSoundKey(const char* key);
    // The state timer's part of the tick: stands while the button is worked
    // on or its ingredient is on the tray.
    void TickStateTimer(int elapsedMs);
    void TickRestock(int elapsedMs);
    // Running or waiting tasks of the level's task system that work on the button.
    int CountWorkTasksHere() const;
    bool IsWorkedOnNow() const;
    // Any of the tray's ingredient queues holds an ingredient taken here.
    bool TrayHoldsIngredientFromThis(const Tray& tray) const;
    // Shown stock at 0 with a stock to show.
    bool IsEmptyShown();

    Timer m_RestockTimer{0, 0, false};
    Timer m_StateTimer{0, 0, true};
    int32_t m_State = Available;
    int32_t m_PreviousState = Available;
    float m_MouseDownScale = 0.9f;
    bool m_MatchMouseFrame = false;
    bool m_MatchStockFrame = false;
    bool m_HideWhenStockEmpty = false;
    bool m_HideWhenWorkedOn = false;
    bool m_HideStockIndicatorWhenEmpty = false;
    bool m_TrayReserved = false;
    KX::utf8string m_MoodModifier;
};

// Registered under "IngredientButton": set up from the description, then laid out.
class IngredientButton::IngredientButtonFactory : public KX::FactoryFor<IngredientButton> {};
