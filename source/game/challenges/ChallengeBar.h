#pragma once
// ChallengeBar: the HUD widget of the shift's challenge. A panel ("slider")
// with the rule's icon and text slides in from the screen edge; the round
// part ("circle") carries the progress ring ("bar", revealed up to the
// progress fraction over the empty "gutter") with one bracket mark per step
// of the goal. It slides open at the shift start, on completion and on
// failure, blinks its ring red while the rule is in danger, flashes an alert
// sign on a level trigger and plays effects on progress. A click opens the
// pause menu.
//
// The level's GUI makes it by name; the six children come from its
// description and are found by name after its setup. The bar reads the rule
// only through the shift's challenge manager; everything else is pushed in.
// Its node tag is its shown flag: 1 while shown.

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/widgets/Sprite.h"

namespace KX {
class Button;
class Label;
class ModifierGroup;
class Modifier;
}  // namespace KX

class ThresholdSprite;

class ChallengeBar : public KX::Sprite, public KX::iMessageListener {
public:
    ChallengeBar();
    ~ChallengeBar() override;

    // Fades the bar in (over a second, the panel in its second half, the
    // buttons taking clicks only then); nothing when already shown.
    virtual void Show(bool animated);
    // Fades the bar out; the buttons stop taking clicks in any case.
    virtual void Hide();

    void Setup(const KX::LuaVar& description) override;
    // Puts the circle's centre at the bar's origin and the panel level with it.
    void Layout() override;
    // Counts the hold down, then redraws ring and brackets.
    void Tick(int elapsedMs) override;
    // The window's new size puts the bar at the right edge.
    void OnMessage(const KX::Message& message) override;

    // Slides the panel open or closed under the level's animation root; an
    // opening holds for holdMs (0: until closed), and a pinned bar is not
    // closed by a press in the level.
    void Open(bool open, int holdMs, bool pinned);
    void SlideOpen(const std::shared_ptr<KX::Modifier>& root, bool open, int holdMs, bool pinned);

    void SetText(const KX::utf8string& text);
    void SetIcon(const std::shared_ptr<KX::Image>& image);
    // An outcome image ("name:section") in place of the icon.
    void SetStatusIcon(const KX::utf8string& imageName);
    void SetStatusIconScale(float scale);
    // The ring's reveal mask by image name.
    void SetFillImage(const KX::utf8string& imageName);
    // The ring blinks count times (0 or less: until stopped).
    void StartBlink(int count, int fadeMs);
    // Ends the blink with the ring fully shown.
    void StopBlink();
    // The alert sign with its glow, blinking, then gone.
    void ShowAlert(int blinks, int durationMs);
    // A particle effect of the level's library on the circle.
    void PlayEffect(const KX::utf8string& effectName);
    void PlayRingSparkle();
    void PlayTargetReached();
    // A tutorial hint pointing at the circle; shown once per profile.
    void ShowHint(const KX::utf8string& hintId);
    void UpdateProgressRing();
    void SetButtonsInputActive(bool active);
    // "menu_from_challenge" to the active scene.
    void OnClicked();

    bool IsHidden() const { return m_Hidden; }
    // Faded out by the bar itself for the rest of the shift (after its
    // outcome or at the day's end) until it is shown again; the pause menu
    // leaves such a bar hidden.
    bool IsDismissed() const { return m_Hidden; }
    bool IsPinned() const { return m_Pinned; }
    int GetHoldMs() const { return m_HoldMs; }

    KX::Button* GetSlider() const { return m_Slider.Get(); }
    KX::Button* GetCircle() const { return m_Circle.Get(); }
    KX::Label* GetTextLabel() const { return m_Text.Get(); }
    KX::Sprite* GetIconSprite() const { return m_Icon.Get(); }
    KX::Sprite* GetGutter() const { return m_Gutter.Get(); }
    ThresholdSprite* GetRing() const { return m_Ring.Get(); }
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& GetBrackets() const { return m_Brackets; }

    class ChallengeBarFactory;
    // "ChallengeBar" with base "Sprite" and its property "icon".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float TableNumber(const char* key) const;
    // Lays out bracket k (1-based) of goal g at fill f.
    void PlaceBracket(int k, int goal, float fill);

    KX::SmartPtr<KX::Button> m_Slider;
    KX::SmartPtr<KX::Button> m_Circle;
    KX::SmartPtr<KX::Label> m_Text;
    KX::SmartPtr<KX::Sprite> m_Icon;
    KX::SmartPtr<KX::Sprite> m_Gutter;
    KX::SmartPtr<ThresholdSprite> m_Ring;
    KX::KXVector<KX::SmartPtr<KX::Sprite>> m_Brackets;
    int m_HoldMs = 0;
    bool m_Pinned = false;
    bool m_Hidden = false;
};

class ChallengeBar::ChallengeBarFactory : public KX::FactoryFor<ChallengeBar> {};
