#pragma once
// KX::Slider: a value between a minimum and a maximum shown as the position
// of a knob on a straight track, with optional decrease and increase buttons
// at its ends. The player drags the knob, presses on the track to make the
// knob jump there, or clicks an end button to step the value by a tenth of
// the range. The slider's own image is the track; the knob sits on a holder
// node the slider moves. Scripts create it as the class "Slider" and listen
// to "valueChanged"; the scroll panel uses two as its scroll bars.

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/framework/iInputListener.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"

namespace KX {

class Slider : public Sprite, public iInputListener {
public:
    Slider();
    ~Slider() override;

    // --- GameNode and Sprite (also the listener's slots) ---
    void Reset() override;
    void Describe(LuaVar& description) override;
    void Setup(const LuaVar& description) override;
    bool IsInputListener() const override { return true; }
    void ResetInputState() override;

    // --- iInputListener ---
    bool OnMouseMove(const MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const MouseMessageData& mouse) override;

    // Moves the knob; fires "valueChanged" only when the value changed.
    void SetValue(float value);
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetEnabled(bool enabled);
    void SetVertical(bool vertical) { m_Vertical = vertical; }
    void SetMinPos(float x, float y) { m_MinPos = Pointf(x, y); }
    void SetMaxPos(float x, float y) { m_MaxPos = Pointf(x, y); }

    // Each takes a button object, a description of one or an image name.
    void SetButton(const LuaVar& value);
    void SetIncreaseButton(const LuaVar& value);
    void SetDecreaseButton(const LuaVar& value);

    void StepDown();
    void StepUp();
    // Puts the end buttons at the ends of the track.
    void LayoutButtons();
    // Fits the knob's range into the slider.
    void FitRangeToKnob();
    // The knob to the track point nearest to a screen position.
    void DragTo(float x, float y);

    float GetValue() const { return m_Value; }
    float GetMinValue() const { return m_MinValue; }
    float GetMaxValue() const { return m_MaxValue; }
    bool IsEnabled() const { return m_Enabled; }
    bool IsVertical() const { return m_Vertical; }
    const Pointf& GetMinPos() const { return m_MinPos; }
    const Pointf& GetMaxPos() const { return m_MaxPos; }
    float GetTotalWidth() const;
    float GetTotalHeight() const;
    GameNode* GetKnobHolder() const { return m_KnobHolder.Get(); }
    Button* GetButton() const { return m_Button.Get(); }
    Button* GetIncreaseButton() const { return m_IncreaseButton.Get(); }
    Button* GetDecreaseButton() const { return m_DecreaseButton.Get(); }

    // --- Lua ---
    class SliderFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    enum class Role { kKnob, kIncrease, kDecrease };
    void SetButtonOfRole(Role role, const LuaVar& value);
    void PlaceKnob();
    void CallHook(const char* name);

    bool m_Enabled = true;
    float m_Value = 0.0f;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_Vertical = false;
    Pointf m_MinPos;
    Pointf m_MaxPos;
    Pointf m_GrabOffset;
    SmartPtr<GameNode> m_KnobHolder;
    SmartPtr<Button> m_Button;
    SmartPtr<Button> m_IncreaseButton;
    SmartPtr<Button> m_DecreaseButton;
};

// Registered under "Slider".
class Slider::SliderFactory : public FactoryFor<Slider> {};

}  // namespace KX
