#pragma once

// KX::ModifierFrame: plays a sprite's image frames. Every frame time it steps
// the sprite's frame index through a range, forwards or backwards, once, a
// number of times or without end, either starting the range again (loop) or
// turning back at each end (ping-pong). It keeps its own clock in whole
// frames and reads the index back from the sprite every tick, so a frame set
// from elsewhere is where it goes on.
//
// Frame numbers below 0 count from the end of the image (-1 is its last frame).

#include <cstdint>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/modifiers/Modifier.h"

namespace KX {

class Sprite;

class ModifierFrame : public Modifier {
public:
    enum Direction : int32_t { kForward = 0, kBackward = 1 };
    enum Type : int32_t { kLoop = 0, kPingPong = 1 };

    // Frame time 100 ms over the whole image, endless, forward, loop.
    ModifierFrame();
    ~ModifierFrame() override;

    static std::shared_ptr<ModifierFrame> Create(Sprite* sprite, int32_t frameTimeMs, int32_t firstFrame,
                                                 int32_t lastFrame, int32_t loopCount, int32_t direction, int32_t type);
    // Over the whole image (frames 0 to -1).
    static std::shared_ptr<ModifierFrame> Create(Sprite* sprite, int32_t frameTimeMs, int32_t loopCount,
                                                 int32_t direction, int32_t type);

    int Tick(int ms) override;
    void SetClient(GameNode* node) override;
    void ClearClient() override;
    void Start() override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    void SetSprite(const SmartPtr<Sprite>& sprite);
    SmartPtr<Sprite> GetSprite() const { return m_Sprite.Lock(); }

    int32_t GetLoopCount() const { return m_LoopCount; }
    int32_t GetFrameTime() const { return m_FrameTime; }
    int32_t GetFirstFrame() const { return m_FirstFrame; }
    int32_t GetLastFrame() const { return m_LastFrame; }
    int32_t GetDirection() const { return m_Direction; }
    int32_t GetType() const { return m_Type; }
    void SetDirection(int32_t direction) { m_Direction = direction; }

    // v against an image of n frames: min(v, n - 1) for v >= 0, else v + n.
    static int32_t ResolveFrame(int32_t v, int32_t n);

    // Reads "loopCount", "frameTime" and "frameDirection" only.
    void Setup(const LuaVar& description) override;
    static void RegisterLuaClass(LuaState* state);

    class ModifierFrameFactory;

private:
    WeakPtr<Sprite> m_Sprite;
    const GameNode* m_SpriteIdentity = nullptr;
    int32_t m_LoopCount = -1;
    int32_t m_FrameTime = 100;
    int32_t m_FirstFrame = 0;
    int32_t m_LastFrame = -1;
    int32_t m_Elapsed = 0;
    int32_t m_Direction = kForward;
    int32_t m_Type = kLoop;
    bool m_FirstTickPending = true;
};

// Registered under "ModifierFrame".
class ModifierFrame::ModifierFrameFactory : public SharedFactoryFor<ModifierFrame> {};

}  // namespace KX
