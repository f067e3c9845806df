/*
 * Turns elapsed milliseconds into steps of a sprite's frame index. Start puts the range in playing
 * order, and Tick then reads the index from the sprite, takes one step per full frame time and
 * writes the result back once. Tick answers -1 while the animation goes on, or the unused
 * milliseconds when it ends. The sprite is held weakly, so its loss ends the animation instead of
 * leaving a dangling pointer.
 */
#include "engine/modifiers/ModifierFrame.h"

#include <algorithm>
#include <utility>

#include "engine/modifiers/ModifierScript.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Sprite.h"

namespace KX {

namespace {
// The position of a name is the Direction value Setup stores, so the order must match kForward = 0
// and kBackward = 1.
const char* const kDirectionNames[] = {"forward", "backward", nullptr};
}  // namespace

// Binds no Lua class of its own: scripts see it as a "Modifier".
ModifierFrame::ModifierFrame() = default;

ModifierFrame::~ModifierFrame() = default;

std::shared_ptr<ModifierFrame> ModifierFrame::Create(Sprite* sprite, int32_t frameTimeMs, int32_t firstFrame,
                                                     int32_t lastFrame, int32_t loopCount, int32_t direction,
                                                     int32_t type) {
    auto m = std::make_shared<ModifierFrame>();
    m->m_FrameTime = frameTimeMs;
    m->m_FirstFrame = firstFrame;
    m->m_LastFrame = lastFrame;
    m->m_LoopCount = loopCount;
    m->m_Direction = direction;
    m->m_Type = type;
    m->SetSprite(SmartPtr<Sprite>(sprite));
    return m;
}

std::shared_ptr<ModifierFrame> ModifierFrame::Create(Sprite* sprite, int32_t frameTimeMs, int32_t loopCount,
                                                     int32_t direction, int32_t type) {
    return Create(sprite, frameTimeMs, 0, -1, loopCount, direction, type);
}

// With 8 frames, 10 gives 7, -1 gives 7 and -3 gives 5.
int32_t ModifierFrame::ResolveFrame(int32_t v, int32_t n) { return v >= 0 ? std::min(v, n - 1) : v + n; }

int ModifierFrame::Tick(int ms) {
    SmartPtr<Sprite> sprite = m_Sprite.Lock();
    // A frame time below 0 would make the step loop below run for ever: it
    // counts as 0, which jumps to the last frame at once.
    if (!sprite || m_FrameTime <= 0) {
        Finish();
        return ms;
    }
    int32_t n = sprite->GetFrameCount();
    int32_t first = ResolveFrame(m_FirstFrame, n);
    int32_t last = ResolveFrame(m_LastFrame, n);
    // Done once only, since the sprite's own index is the playing position from here on.
    if (m_FirstTickPending) {
        sprite->SetFrame(first);
        m_FirstTickPending = false;
    }
    int32_t current = sprite->GetFrame();
    m_Elapsed += ms;
    // A long tick takes several steps: 250 ms at a frame time of 100 makes two and keeps 50 for
    // the next tick.
    while (m_Elapsed >= m_FrameTime) {
        m_Elapsed -= m_FrameTime;
        // The test comes before the step, so the last frame also stays for a full frame time:
        // frames 0 to 3 at 100 ms take 400 ms a pass.
        if (current == last) {
            // A pass ends.
            if (m_LoopCount == 1) {
                Finish();
                return std::min(ms, m_Elapsed);
            }
            // Counts of 0 and below are never counted down and so run without end.
            if (m_LoopCount > 1) --m_LoopCount;
            if (m_Type == kLoop) {
                current = first;
            } else {
                // The turn steps off the end frame at once, so it is not shown twice: 0 to 3 plays
                // 0 1 2 3 2 1 0. One pass is one way, so there and back needs a loop count of 2.
                std::swap(m_FirstFrame, m_LastFrame);
                std::swap(first, last);
                m_Direction = m_Direction == kForward ? kBackward : kForward;
                if (m_Direction == kBackward) {
                    current = current > last ? current - 1 : first;
                } else {
                    current = current < last ? current + 1 : first;
                }
            }
        } else {
            // A step wraps around the image.
            n = sprite->GetFrameCount();
            // Wrapping lets a forward range of 6 to 1 in 8 frames play 6 7 0 1.
            if (m_Direction == kForward) {
                current = current >= n - 1 ? 0 : current + 1;
            } else {
                current = current <= 0 ? n - 1 : current - 1;
            }
        }
    }
    sprite->SetFrame(current);
    return -1;
}

void ModifierFrame::SetClient(GameNode* node) {
    Sprite* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) {
        ClearClient();
        return;
    }
    Modifier::SetClient(node);
    m_Sprite = sprite;
    m_SpriteIdentity = sprite;
}

void ModifierFrame::ClearClient() {
    Modifier::ClearClient();
    m_Sprite.Reset();
    m_SpriteIdentity = nullptr;
}

void ModifierFrame::SetSprite(const SmartPtr<Sprite>& sprite) {
    if (sprite) {
        SetClient(sprite.Get());
    } else {
        ClearClient();
    }
}

void ModifierFrame::Start() {
    Modifier::Start();
    // Tick takes m_FirstFrame as the start of a pass in either direction. Backward over 0 to -1
    // becomes -1 to 0, from the image's last frame down to its first.
    if (m_Direction == kBackward) std::swap(m_FirstFrame, m_LastFrame);
}

void ModifierFrame::Finish() {
    SetFinishedBit();
    SmartPtr<Sprite> sprite = m_Sprite.Lock();
    if (!sprite) return;
    sprite->SetFrame(ResolveFrame(m_LastFrame, sprite->GetFrameCount()));
}

void ModifierFrame::OnNodeRemoved(const GameNode* node) {
    // The raw pointer is only compared, never followed, so the node is recognised without locking
    // the weak pointer.
    if (node && node == m_SpriteIdentity) {
        m_Sprite.Reset();
        m_SpriteIdentity = nullptr;
        SetDone(true);
    }
    Modifier::OnNodeRemoved(node);
}

// The modifier's and the Lua object's setups are not run: a description's
// name, client and onTick do not apply here.
void ModifierFrame::Setup(const LuaVar& description) {
    if (!description.IsTable()) return;
    const LuaVar loops = description.Get("loopCount");
    if (loops.IsNumber()) m_LoopCount = ModifierScript::TruncateToInt(loops.ToNumber());
    const LuaVar frameTime = description.Get("frameTime");
    if (frameTime.IsNumber()) m_FrameTime = ModifierScript::TruncateToInt(frameTime.ToNumber());
    const int direction = description.GetFieldOption("frameDirection", kDirectionNames);
    if (direction >= 0) m_Direction = direction;
}

void ModifierFrame::RegisterLuaClass(LuaState* state) { DefineLuaClass<Modifier>(state, "ModifierFrame", "Modifier"); }

}  // namespace KX
