#pragma once
// ChallengeBar: the HUD bar that shows the shift's challenge and its progress.
// Until the bar is dressed it keeps what it was told: its text, its icon and
// whether it is open.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/widgets/Sprite.h"

class ChallengeBar : public KX::Sprite {
public:
    ChallengeBar() = default;
    ~ChallengeBar() override = default;

    void SetDescription(const KX::utf8string& text) { m_Description = text; }
    void SetIcon(const KX::utf8string& image) { m_Icon = image; }
    // Opens (or closes) the bar; an open bar closes again after holdMs
    // unless it is kept open. Scripts read the state as "isOpen".
    void Open(bool open, int holdMs, bool keepOpen);
    void Refresh() {}
    // A hint dialog pointing at the bar; the hint is not shown again.
    void ShowHint(const KX::utf8string& hintId);

    // --- challenge link ---
    // The effects over the bar: "ring_sparkle" when the progress rises,
    // "target_reached" when the challenge is completed. Until the bar is
    // dressed it keeps the names of the effects played, in order.
    void PlayProgressSparkle() { m_PlayedEffects.PushBack(KX::utf8string("ring_sparkle")); }
    void PlayTargetReached() { m_PlayedEffects.PushBack(KX::utf8string("target_reached")); }
    const KX::KXVector<KX::utf8string>& GetPlayedEffects() const { return m_PlayedEffects; }
    // The icon that tells the challenge's outcome, and its scale.
    void SetStatusIcon(const KX::utf8string& image) { m_StatusIcon = image; }
    void SetStatusIconScale(float scale) { m_StatusIconScale = scale; }
    const KX::utf8string& GetStatusIcon() const { return m_StatusIcon; }
    float GetStatusIconScale() const { return m_StatusIconScale; }
    // Closes the bar, ends its running modifiers and hides it.
    void Hide();

    const KX::utf8string& GetDescription() const { return m_Description; }
    const KX::utf8string& GetIcon() const { return m_Icon; }
    bool IsOpen() const { return m_Open; }
    // The keep-open flag of the last Open.
    bool IsKeptOpen() const { return m_KeptOpen; }

    // --- triggers ---
    // Blinks the alert ("alert:gamescene" with its glow) over the bar, each
    // blink durationMs long. Until the bar is dressed it keeps the last
    // alert's count and length.
    void ShowAlert(int blinks, int durationMs) {
        m_AlertBlinks = blinks;
        m_AlertDurationMs = durationMs;
    }
    int GetAlertBlinks() const { return m_AlertBlinks; }
    int GetAlertDurationMs() const { return m_AlertDurationMs; }

private:
    // --- triggers ---
    int m_AlertBlinks = 0;
    int m_AlertDurationMs = 0;
    KX::utf8string m_Description;
    KX::utf8string m_Icon;
    bool m_Open = false;
    bool m_KeptOpen = false;
    // --- challenge link ---
    KX::KXVector<KX::utf8string> m_PlayedEffects;
    KX::utf8string m_StatusIcon;
    float m_StatusIconScale = 1.0f;
};
