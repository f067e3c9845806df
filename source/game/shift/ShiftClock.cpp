/*
 * Turns the level time into the look of the clock on each call: the dial parts follow the elapsed
 * share directly, while the frame's blink is a small state machine whose only memory is the
 * caller's blink pointer. An empty pointer means no warning is on, so the caller must pass the
 * same one each time.
 */
#include "source/game/shift/ShiftClock.h"

#include <algorithm>

#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/shift/NodeModifiers.h"

namespace {

constexpr float kFullTurn = 6.283185307179586f;
constexpr float kWarningStart = 0.85f;
constexpr float kSlowestBlinkMs = 1500.0f;
constexpr float kBlinkSpeedUpMs = 1400.0f;
constexpr int kFrameFadeMs = 100;
constexpr int kBlinkEaseStyle = 1;

// The frame fades back to full alpha; the returned fade is what follows
// queues after.
std::shared_ptr<KX::Modifier> FadeFrameIn(KX::Sprite* frame, const std::shared_ptr<KX::ModifierGroup>& root) {
    auto fade = std::make_shared<KX::ModifierAlpha>(1.0f, kFrameFadeMs, false, KX::Easing());
    fade->SetClient(frame);
    if (root) root->AtEnd(fade);
    return fade;
}

}  // namespace

void UpdateShiftClock(const ShiftClockNodes& nodes, float t, float d, std::shared_ptr<KX::ModifierBlink>& blink,
                      const std::shared_ptr<KX::ModifierGroup>& root) {
    if (!nodes.frame || !nodes.pointer) return;
    // A shift of zero length counts as fully gone. The share may exceed 1 in overtime; only the
    // pointer is capped, at one full turn.
    const float f = d != 0.0f ? t / d : 1.0f;
    if (nodes.passed) nodes.passed->SetProgress(f);
    nodes.pointer->SetRotation(std::min(f, 1.0f) * kFullTurn);
    if (nodes.shadow) nodes.shadow->SetRotation(nodes.pointer->GetRotation());

    const float w = d - kWarningStart * d;
    // The share of the warning window gone: with d = 100000 the window is 15000 long, so t = 92500
    // gives g = 0.5 and a period of 800 ms.
    const float g = w != 0.0f ? (t - kWarningStart * d) / w : 0.0f;
    if (w != 0.0f && g > 0.0f && g < 1.0f) {
        const int period = static_cast<int>(kSlowestBlinkMs - g * kBlinkSpeedUpMs);
        if (blink) {
            blink->SetFadeTimes(period, period);
            return;
        }
        // Old modifiers go first, so that none still changes the frame's alpha beside the new
        // chain.
        RemoveModifiersOfNode(nodes.frame, root);
        blink = std::make_shared<KX::ModifierBlink>(1.0f, 0.0f, period, period, 0, 0, -1, true,
                                                    KX::Easing(kBlinkEaseStyle));
        blink->SetClient(nodes.frame);
        FadeFrameIn(nodes.frame, root)->AtEndNow(blink);
        return;
    }
    // Without a blink there is nothing to end, so the fade back is queued once and not on every
    // call.
    if (!blink) return;
    RemoveModifiersOfNode(nodes.frame, root);
    blink.reset();
    FadeFrameIn(nodes.frame, root);
}
