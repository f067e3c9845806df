#pragma once
// KX::Switch: a button with a checked state. Ungrouped, a click toggles it
// like a check box; in a numbered group, a click checks it and unchecks every
// other switch of that group in the same node tree, like a radio button. Its
// image holds the unchecked frames in its first half and the checked frames
// in its second. It plays "on" and "off" instead of the click sound, fires
// "checkedChanged" and "onClick", and may count a second node (the extra
// sprite, usually its text) as part of its hit area. Scripts create it as
// the class "Switch".

#include <cstdint>

#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/widgets/Button.h"

namespace KX {

class Switch : public Button {
public:
    static constexpr int32_t kUngrouped = -1;

    explicit Switch(float x = 0.0f, float y = 0.0f, const std::shared_ptr<Image>& image = nullptr);
    ~Switch() override;

    virtual void SetChecked(bool checked);

    // --- Button and Sprite ---
    void Reset() override;
    void Describe(LuaVar& description) override;
    void Setup(const LuaVar& description) override;
    bool IsInside(float x, float y) override;
    void UpdateFrameToInputState() override;
    bool HasFrameForState(int state) const override;
    bool OnMouseLeftUp(const MouseMessageData& mouse) override;

    // Stores the number; unchecks nothing.
    void SetGroup(int32_t group) { m_Group = group; }
    // A sprite object, or the name of a node found from the switch outwards.
    void SetExtraLabel(const LuaVar& value);
    void SetReactWhenChecked(bool on) { m_ReactWhenChecked = on; }

    bool IsChecked() const { return (GetState() & kChecked) != 0; }
    int32_t GetGroup() const { return m_Group; }
    bool IsGrouped() const { return m_Group != kUngrouped; }
    bool GetReactWhenChecked() const { return m_ReactWhenChecked; }
    Sprite* GetExtraSprite() const { return m_ExtraSprite.Get(); }

    // --- Lua ---
    class SwitchFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    int32_t m_Group = kUngrouped;
    bool m_ReactWhenChecked = false;
    SmartPtr<Sprite> m_ExtraSprite;
};

// Registered under "Switch".
class Switch::SwitchFactory : public FactoryFor<Switch> {};

}  // namespace KX
