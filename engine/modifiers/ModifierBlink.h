#pragma once

// KX::ModifierBlink: makes its client, and any further sprites added to it,
// blink by fading their alpha between a start and an end value in the four
// phases of a KX::BlinkCycle, for a number of cycles or without end.
// KX::ModifierBlinkColor does the same with the colour (red, green, blue) of
// a list of sprites; it never has a client of its own: a node given as
// client joins the list.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/graphics/Color.h"
#include "engine/modifiers/BlinkCycle.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/Modifier.h"

namespace KX {

class Sprite;

// A sprite that blinks along: a weak link, and its identity for telling it
// apart also once it is gone.
struct BlinkNode {
    WeakPtr<Sprite> link;
    const GameNode* identity = nullptr;
};

class ModifierBlink : public Modifier {
public:
    ModifierBlink(float startAlpha, float endAlpha, int32_t fadeInMs, int32_t fadeOutMs, int32_t fadedInMs,
                  int32_t fadedOutMs, int32_t loops, bool returnToStart, const Easing& easing);
    ~ModifierBlink() override;

    int Tick(int ms) override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    // Adds a sprite that shows the same alpha as the client (once only).
    void AddNode(Sprite* sprite);

    // The fade-in and fade-out times of the running cycle.
    void SetFadeTimes(int32_t fadeInMs, int32_t fadeOutMs);

    float GetCurrentAlpha() const { return m_CurrentAlpha; }
    const BlinkCycle& GetCycle() const { return m_Cycle; }

private:
    void Write(float alpha);

    BlinkCycle m_Cycle;
    float m_StartAlpha;
    float m_EndAlpha;
    float m_CurrentAlpha;
    Easing m_Easing;
    bool m_ReturnToStart;
    KXVector<BlinkNode> m_Nodes;
};

class ModifierBlinkColor : public Modifier {
public:
    ModifierBlinkColor(const Color& startColor, const Color& endColor, int32_t fadeInMs, int32_t fadeOutMs,
                       int32_t fadedInMs, int32_t fadedOutMs, int32_t loops, bool returnToStart);
    ~ModifierBlinkColor() override;

    int Tick(int ms) override;
    // Adds the node (a sprite) to the list; the client stays unset.
    void SetClient(GameNode* node) override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    void AddNode(Sprite* sprite);
    int GetNodeCount() const { return m_Nodes.Count(); }
    const BlinkCycle& GetCycle() const { return m_Cycle; }

private:
    void Write(const Color& color);

    BlinkCycle m_Cycle;
    Color m_StartColor;
    Color m_EndColor;
    bool m_ReturnToStart;
    KXVector<BlinkNode> m_Nodes;
};

}  // namespace KX
