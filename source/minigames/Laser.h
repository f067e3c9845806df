#pragma once
// Laser: the tattoo-removal minigame. The player drags the laser head over
// the picture until it locks onto the tattoo; from then on each press fires:
// the player slides the power slider and lets go, and a release with the
// slider in the green zone counts one hit. One hit per tattoo shape wins;
// the frame's time running out loses. The variation picked for the
// difficulty gives the zone's centre, the picture and the tattoos.

#include <cstdint>

#include "engine/math/Point_t.h"
#include "source/minigames/HostedMinigame.h"

class Laser : public HostedMinigame {
public:
    static constexpr int kPhaseAiming = 0;
    static constexpr int kPhaseLockedOn = 1;

    Laser();
    ~Laser() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the table has no variation. A description that cannot be played still
    // makes one, marked for the frame to end as failed.
    static KX::SmartPtr<Laser> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    int GetPhase() const { return m_Phase; }
    int GetHits() const { return m_Hits; }
    int GetTattooCount() const { return m_TattooCount; }
    int GetThreshold() const { return m_Threshold; }
    bool IsInGreenZone() const { return m_InGreenZone; }
    // The green zone's centre, a fraction of the knob's travel.
    float GetZoneCentre() const { return m_Value; }
    bool IsFiring() const { return m_Firing; }
    KX::Sprite* GetTarget() const { return m_Target.Get(); }
    KX::Sprite* GetTattoo() const { return m_Tattoo.Get(); }
    KX::Sprite* GetLed() const { return m_Led.Get(); }
    KX::Sprite* GetInnerTarget() const { return m_InnerTarget.Get(); }
    KX::Sprite* GetSlider() const { return m_Slider.Get(); }
    KX::Sprite* GetSliderBar() const { return m_SliderBar.Get(); }
    KX::Sprite* GetGlass() const { return m_Glass.Get(); }

    class LaserFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void Build();
    void BuildShapes();
    void BuildTarget();
    // Moves the head to the pointer inside the picture; locks on near the tattoo.
    void Aim(const KX::Pointf& at);
    // Slides the power slider to the pointer and lights the zone; the
    // tenth of the travel it stands on.
    float Power(const KX::Pointf& at);

    KX::LuaVar m_Table;
    KX::SmartPtr<KX::Sprite> m_Target;
    KX::SmartPtr<KX::Sprite> m_Tattoo;
    KX::SmartPtr<KX::Sprite> m_Led;
    KX::SmartPtr<KX::Sprite> m_InnerTarget;
    KX::SmartPtr<KX::Sprite> m_Slider;
    KX::SmartPtr<KX::Sprite> m_SliderBar;
    KX::SmartPtr<KX::Sprite> m_Glass;
    float m_Value = 0.5f;
    float m_FreedomWideness = 0.1f;
    bool m_InGreenZone = false;
    bool m_HasBackground = false;
    KX::Pointf m_BackgroundSize{0.0f, 0.0f};
    int32_t m_TattooCount = 0;
    int32_t m_Hits = 0;
    KX::Pointf m_Pointer{0.0f, 0.0f};
    bool m_Pressed = false;
    bool m_Firing = false;
    int32_t m_Threshold = 100;
    int32_t m_Phase = kPhaseAiming;
};

// Registered under "Laser".
class Laser::LaserFactory : public KX::FactoryFor<Laser> {};
