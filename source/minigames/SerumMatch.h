#pragma once
// SerumMatch: the serum minigame. A row of coloured signs is the recipe; six
// coloured vials stand on the table, each over its shadow. Clicking a vial
// whose colour the recipe lists (in any order) takes it away. When only the
// last step is left the vials stop counting and the player fills the
// serum: it grows while the button is held, and a release with its far edge
// within 50 units of the green mark completes the game; more than 50 past
// the mark spills it for another try. The frame's time running out loses.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
}

class SerumMatch : public HostedMinigame {
public:
    // Vial ids, which are also the order the vials are made in.
    static constexpr int kVialCount = 6;
    // How fast the serum rises while the button is held, and its cap.
    static constexpr float kFillPerMs = 0.3f;
    static constexpr float kMaxFill = 628.0f;
    // A release completes the game when the far edge is this close to the mark.
    static constexpr int kMarkTolerance = 50;

    SerumMatch();
    ~SerumMatch() override;

    // The game for the frame, of a variation of that difficulty; marked
    // unplayable (ended failed by the frame) when the description lacks a
    // vial or the shadow or has not exactly one serum; empty without any
    // variation.
    static KX::SmartPtr<SerumMatch> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // A vial: completes every open recipe entry of its colour.
    void OnClick(int id) override;

    KX::Button* GetVial(int id) const;
    KX::Sprite* GetShadow(int id) const;
    KX::Sprite* GetSign(int index) const;
    KX::Sprite* GetSerum() const { return m_Serum.Get(); }
    float GetMarkY() const { return m_MarkY; }
    int GetSteps() const { return m_Steps; }
    int GetMatched() const { return m_Matched; }
    bool IsFillingPhase() const { return m_FillingPhase != 0; }
    bool IsFilling() const { return m_Filling; }

    class SerumMatchFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The serum and the mark from the variation's shapes, then the vials
    // with their shadows, then the recipe's signs. Marks the game
    // unplayable when the description cannot make it.
    void Build();
    void BuildShapes();
    void BuildVials();
    void BuildRecipe();
    void CompleteStep();

    KX::LuaVar m_Table;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Vials;
    KX::KXVector<KX::utf8string> m_VialColours;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Shadows;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Signs;
    KX::KXVector<int32_t> m_RecipeVials;
    KX::KXVector<uint8_t> m_Done;
    KX::SmartPtr<KX::Sprite> m_Serum;
    int32_t m_LiquidCount = 0;
    float m_MarkY = 0.0f;
    int32_t m_Steps = 0;
    int32_t m_Matched = 0;
    int32_t m_Spacing = 0;
    int32_t m_ShadowOffset = 0;
    int32_t m_FillingPhase = 0;
    bool m_Filling = false;
};

// Registered under "SerumMatch".
class SerumMatch::SerumMatchFactory : public KX::FactoryFor<SerumMatch> {};
