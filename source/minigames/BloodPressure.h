#pragma once
// BloodPressure: the blood pressure minigame. The player pumps the cuff
// until the gauge's needle passes the top of the scale; then the needle
// sinks on its own and the gauge twitches at each reading of the patient's
// pressure. The player enters those readings on the keypad: a right key
// ticks the next box under the header, a wrong one leaves only half a second
// on the clock. Every right key wins; the frame's time running out loses.
// The variation picked for the difficulty decides the readings, the right
// keys and the layout.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/math/Rectangle_t.h"
#include "source/minigames/HostedMinigame.h"

namespace KX {
class Button;
class Label;
}  // namespace KX

class BloodPressure : public HostedMinigame {
public:
    static constexpr int kPumpId = 100;
    static constexpr int kPhasePumping = 0;
    static constexpr int kPhaseRelease = 1;
    static constexpr int kPhaseRest = 2;

    BloodPressure();
    ~BloodPressure() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the description has no variation. A description that cannot be played
    // still makes a game, marked for the frame to end as failed.
    static KX::SmartPtr<BloodPressure> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    // The keypad.
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;
    // The pump.
    void OnClick(int id) override;

    int GetPhase() const { return m_Phase; }
    int GetRightKeys() const { return m_RightKeys; }
    int GetKeyCount() const { return m_Keys.Count(); }
    // The key's rectangle in the frame's coordinates.
    KX::Rectf GetKey(int index) const;
    const KX::KXVector<int32_t>& GetPasscode() const { return m_Passcode; }
    KX::Sprite* GetNeedle() const { return m_Needle.Get(); }
    KX::Sprite* GetGauge() const { return m_Gauge.Get(); }
    KX::Sprite* GetLight() const { return m_Light.Get(); }
    KX::Sprite* GetArmband() const { return m_Armband.Get(); }
    KX::Sprite* GetClipboard() const { return m_Clipboard.Get(); }
    KX::Button* GetPump() const { return m_Pump.Get(); }
    KX::Label* GetDebugLabel() const { return m_DebugLabel.Get(); }

    class BloodPressureFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Build();
    void BuildShapes();
    void CreateKeypad(const KX::LuaVar& entry);
    void TwitchNeedle();
    void RestGauge();
    void PressKey(int index);
    // A mark made from the description at the key's centre.
    void MarkKey(const KX::LuaVar& description, const KX::Rectf& key);

    KX::LuaVar m_Table;
    int32_t m_Phase = kPhasePumping;
    KX::SmartPtr<KX::Button> m_Pump;
    KX::SmartPtr<KX::Sprite> m_Needle;
    KX::SmartPtr<KX::Sprite> m_Gauge;
    float m_GaugeRestX = 0.0f;
    float m_GaugeRestY = 0.0f;
    KX::SmartPtr<KX::Sprite> m_Light;
    KX::SmartPtr<KX::Sprite> m_Armband;
    KX::SmartPtr<KX::Sprite> m_Clipboard;
    KX::SmartPtr<KX::Label> m_DebugLabel;
    KX::KXVector<KX::Rectf> m_Keys;
    KX::KXVector<uint8_t> m_KeyPressed;
    KX::KXVector<int32_t> m_Passcode;
    int32_t m_RightKeys = 0;
    KX::KXVector<int32_t> m_Points;
    KX::LuaVar m_Checkmark;
    KX::LuaVar m_RedCross;
    float m_RaisePerClick = 0.0f;
    float m_DropPerMs = 0.0f;
    float m_ReleaseDropPerMs = 0.0f;
    bool m_ReleaseSoundPlayed = false;
};

// Registered under "BloodPressure".
class BloodPressure::BloodPressureFactory : public KX::FactoryFor<BloodPressure> {};
