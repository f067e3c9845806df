#include "engine/modifiers/ModifierBlink.h"

#include "engine/widgets/Sprite.h"

namespace KX {

namespace {

uint32_t PhaseTime(int32_t ms) { return static_cast<uint32_t>(ms); }

// Adds the sprite unless the list holds it.
void Add(KXVector<BlinkNode>& nodes, Sprite* sprite) {
    if (!sprite) return;
    sprite->MarkKnownToModifiers();
    const GameNode* identity = sprite;
    for (const BlinkNode& n : nodes)
        if (n.identity == identity) return;
    nodes.PushBack(BlinkNode{WeakPtr<Sprite>(sprite), identity});
}

// Erases the entry of `node` (alive or not); whether there was one.
bool Erase(KXVector<BlinkNode>& nodes, const GameNode* node) {
    if (!node) return false;
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i].identity == node) {
            nodes.Erase(nodes.begin() + i);
            return true;
        }
    }
    return false;
}

template <class F>
void ForEachLive(const KXVector<BlinkNode>& nodes, F&& write) {
    for (const BlinkNode& n : nodes)
        if (SmartPtr<Sprite> live = n.link.Lock()) write(*live);
}

}  // namespace

// --- ModifierBlink ---------------------------------------------------------

ModifierBlink::ModifierBlink(float startAlpha, float endAlpha, int32_t fadeInMs, int32_t fadeOutMs, int32_t fadedInMs,
                             int32_t fadedOutMs, int32_t loops, bool returnToStart, const Easing& easing)
    : m_Cycle(PhaseTime(fadeInMs), PhaseTime(fadeOutMs), PhaseTime(fadedInMs), PhaseTime(fadedOutMs), loops,
              returnToStart),
      m_StartAlpha(startAlpha),
      m_EndAlpha(endAlpha),
      m_CurrentAlpha(startAlpha),
      m_Easing(easing),
      m_ReturnToStart(returnToStart) {}

ModifierBlink::~ModifierBlink() = default;

void ModifierBlink::SetFadeTimes(int32_t fadeInMs, int32_t fadeOutMs) {
    m_Cycle.SetFadeTimes(PhaseTime(fadeInMs), PhaseTime(fadeOutMs));
}

int ModifierBlink::Tick(int ms) {
    int leftover = 0;
    if (m_Cycle.TickEnds(ms, leftover)) {
        Finish();
        return leftover;
    }
    const float r = m_Cycle.PhaseProgress();
    const float b = m_Easing.Apply(r);
    switch (m_Cycle.GetPhase()) {
        case 0: m_CurrentAlpha = m_StartAlpha; break;
        case 1: m_CurrentAlpha = m_StartAlpha + (m_EndAlpha - m_StartAlpha) * b; break;
        case 2: m_CurrentAlpha = m_EndAlpha; break;
        default: m_CurrentAlpha = m_EndAlpha + (m_StartAlpha - m_EndAlpha) * b; break;
    }
    Write(m_CurrentAlpha);
    return -1;
}

void ModifierBlink::Finish() {
    SetFinishedBit();
    m_CurrentAlpha = m_ReturnToStart ? m_StartAlpha : m_EndAlpha;
    Write(m_CurrentAlpha);
}

void ModifierBlink::Write(float alpha) {
    SmartPtr<GameNode> client = LockClient();
    if (Sprite* sprite = dynamic_cast<Sprite*>(client.Get())) sprite->SetAlpha(alpha);
    ForEachLive(m_Nodes, [alpha](Sprite& sprite) { sprite.SetAlpha(alpha); });
}

void ModifierBlink::AddNode(Sprite* sprite) { Add(m_Nodes, sprite); }

void ModifierBlink::OnNodeRemoved(const GameNode* node) {
    if (Erase(m_Nodes, node) && m_Nodes.IsEmpty() && !LockClient()) SetDone(true);
    Modifier::OnNodeRemoved(node);
}

// --- ModifierBlinkColor ----------------------------------------------------

ModifierBlinkColor::ModifierBlinkColor(const Color& startColor, const Color& endColor, int32_t fadeInMs,
                                       int32_t fadeOutMs, int32_t fadedInMs, int32_t fadedOutMs, int32_t loops,
                                       bool returnToStart)
    : m_Cycle(PhaseTime(fadeInMs), PhaseTime(fadeOutMs), PhaseTime(fadedInMs), PhaseTime(fadedOutMs), loops,
              returnToStart),
      m_StartColor(startColor),
      m_EndColor(endColor),
      m_ReturnToStart(returnToStart) {}

ModifierBlinkColor::~ModifierBlinkColor() = default;

int ModifierBlinkColor::Tick(int ms) {
    int leftover = 0;
    if (m_Cycle.TickEnds(ms, leftover)) {
        Finish();
        return leftover;
    }
    const float r = m_Cycle.PhaseProgress();
    float d = 0.0f;
    switch (m_Cycle.GetPhase()) {
        case 0: d = 0.0f; break;
        case 1: d = r; break;
        case 2: d = 1.0f; break;
        default: d = 1.0f - r; break;
    }
    Write(m_StartColor + (m_EndColor - m_StartColor) * d);
    return -1;
}

void ModifierBlinkColor::SetClient(GameNode* node) { AddNode(dynamic_cast<Sprite*>(node)); }

void ModifierBlinkColor::Finish() {
    SetFinishedBit();
    Write(m_ReturnToStart ? m_StartColor : m_EndColor);
}

void ModifierBlinkColor::Write(const Color& color) {
    ForEachLive(m_Nodes, [&color](Sprite& sprite) { sprite.SetRGB(color); });
}

void ModifierBlinkColor::AddNode(Sprite* sprite) { Add(m_Nodes, sprite); }

void ModifierBlinkColor::OnNodeRemoved(const GameNode* node) {
    if (Erase(m_Nodes, node) && m_Nodes.IsEmpty()) SetDone(true);
    Modifier::OnNodeRemoved(node);
}

}  // namespace KX
