#pragma once
// Ultrasound: the scanning minigame. An unborn baby drifts at random inside
// the ultrasound picture; the player holds the button and drags the probe's
// viewport over it. While the viewport is close enough to the baby's beating
// heart the heartbeat is found: the viewport lights up, the radar's line
// beats and the heartbeat sounds. Each unbroken stretch of the scanning time
// counts one scan and ticks a checkbox; the scans the variation asks for win,
// the frame's time running out loses. Nothing is found before the first
// press.

#include <cstdint>

#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "source/cm/level/Timer.h"
#include "source/minigames/HostedMinigame.h"

class Ultrasound : public HostedMinigame {
public:
    Ultrasound();
    ~Ultrasound() override;

    // The game for the frame, of a variation of that difficulty; empty when
    // the description has no variation at all.
    static KX::SmartPtr<Ultrasound> Create(MinigameDialog* host, const KX::utf8string& difficulty);

    void Tick(int elapsedMs) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    // The baby's next drift: a random step within the range, or back towards
    // the start when the step would take any of it outside the background.
    void StartMovement();
    // Whether the viewport is over the heart, switching the viewport, the
    // line, the sound and the scan timer when that changes.
    void UpdateHeartbeat();

    KX::Sprite* GetBaby() const { return m_Baby.Get(); }
    KX::Sprite* GetHeart() const { return m_Heart.Get(); }
    KX::Sprite* GetViewport() const { return m_Viewport.Get(); }
    KX::Sprite* GetRadar() const { return m_RadarHUD.Get(); }
    KX::Sprite* GetLine() const { return m_Line.Get(); }
    const KX::Rectf& GetBackgroundRect() const { return m_BackgroundRect; }
    int GetScansDone() const { return m_ScansDone; }
    int GetScansNeeded() const { return m_ScansNeeded; }
    bool IsDetected() const { return m_Detected; }
    bool HasStarted() const { return m_Started; }

    class UltrasoundFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The nodes and numbers of the chosen variation; marks the game
    // unplayable when a required node is missing or it asks for no scan.
    void Build();
    void MakeShapes();
    // A required node of the table: marks the game unplayable without it.
    KX::SmartPtr<KX::Sprite> MakeRequired(const char* key);
    // The next frame of a cycling sprite whose timer ran out, and the
    // timer's next period.
    void Cycle(KX::Sprite* sprite, Timer& timer);
    void SetLineImage(const char* image);

    KX::SmartPtr<KX::Sprite> m_Baby;
    KX::SmartPtr<KX::Sprite> m_Heart;
    KX::SmartPtr<KX::Sprite> m_Viewport;
    KX::SmartPtr<KX::Sprite> m_RadarHUD;
    KX::SmartPtr<KX::Sprite> m_Line;
    Timer m_HeartTimer{0, 0, true};
    Timer m_LineTimer{0, 0, true};
    Timer m_MoveTimer{0, 0, true};
    Timer m_ScanTimer{0, 0, true};
    int32_t m_TimePerMovement = 0;
    int32_t m_BreakTime = 0;
    int32_t m_MaxRangeMovePx = 0;
    KX::Pointf m_StartingPosition;
    KX::Pointf m_MoveSign{1.0f, 1.0f};
    int32_t m_HeartBeatRate = 0;
    int32_t m_ScanningTime = 0;
    int32_t m_ScansNeeded = 0;
    int32_t m_ScansDone = 0;
    bool m_Detected = false;
    bool m_Started = false;
    KX::Rectf m_BackgroundRect;
    bool m_Pressed = false;
};

// Registered under "Ultrasound".
class Ultrasound::UltrasoundFactory : public KX::FactoryFor<Ultrasound> {};
