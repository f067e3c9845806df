#pragma once
// Vitamin: the counting minigame. Numbered vitamin buttons lie on the table
// and an arrow tells the order, ascending or descending; the player clicks
// them in that order. Each right click takes the button away and ticks the
// next checkmark (from the last one backwards when ascending, from the first
// forwards when descending); a click out of order does nothing. Every button
// clicked in order wins; the frame's time running out loses.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "source/minigames/HostedMinigame.h"

class Vitamin : public HostedMinigame {
public:
    Vitamin();
    ~Vitamin() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the description has no variation at all.
    static KX::SmartPtr<Vitamin> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    // Everything happens in the buttons' clicks.
    void Tick(int) override {}
    bool OnMouseLeftDown(const KX::MouseMessageData&) override { return true; }
    bool OnMouseLeftUp(const KX::MouseMessageData&) override { return true; }
    // A vitamin button: taken when its place in the order is the next one.
    void OnClick(int id) override;

    bool IsAscending() const { return m_Ascending; }
    int GetNumberOfButtons() const { return m_NumberOfButtons; }
    int GetExpected() const { return m_Expected; }
    int GetCorrectClicks() const { return m_CorrectClicks; }
    int GetButtonCount() const { return m_Buttons.Count(); }
    KX::Button* GetButton(int id) const;
    // The button's place in the order, 0 for one that takes no part.
    int GetCorrectValue(int id) const;
    int GetCheckmarkCount() const { return m_Checkmarks.Count(); }
    KX::Sprite* GetCheckmark(int index) const;
    int GetFilledCount() const { return m_Filled.Count(); }
    KX::Sprite* GetFilled(int index) const;
    KX::Sprite* GetAscendingArrow() const { return m_AscendingArrow.Get(); }
    KX::Sprite* GetDescendingArrow() const { return m_DescendingArrow.Get(); }

    class VitaminFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void MakeShapes();
    void ShowOrder();
    // Marks the game unplayable when the order cannot be clicked through or
    // a right click would have no checkmark to tick.
    void Validate();
    // The checkmark the right click for the expected place ticks.
    int CheckmarkFor(int expected) const;

    KX::KXVector<KX::SmartPtr<KX::Button>> m_Buttons;
    KX::KXVector<int32_t> m_CorrectValues;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Checkmarks;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Filled;
    KX::SmartPtr<KX::Sprite> m_AscendingArrow;
    KX::SmartPtr<KX::Sprite> m_DescendingArrow;
    bool m_Ascending = false;
    int32_t m_NumberOfButtons = 0;
    int32_t m_Expected = 1;
    int32_t m_CorrectClicks = 0;
};

// Registered under "Vitamin".
class Vitamin::VitaminFactory : public KX::FactoryFor<Vitamin> {};
