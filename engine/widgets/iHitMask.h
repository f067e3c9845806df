#pragma once
// KX::iHitMask: a pixel-exact hit test mixed into a clickable node. A point
// hits only where the node's mask (a KX::Mask picture of one or more frames
// stacked top to bottom) has a solid pixel; a node without a mask keeps its
// plain rectangle test. The button carries it as its third base, so every
// button class has it.

#include <memory>

#include "engine/core/BaseObject.h"

namespace KX {

class ImageFrame;
class LuaVar;
class Mask;

class iHitMask : public Interface {
public:
    // The button passes -1.
    explicit iHitMask(float threshold);
    iHitMask(const iHitMask& other) = default;
    iHitMask& operator=(const iHitMask& other) = default;
    ~iHitMask() override;

    // Reads "hitmask" or "hitMask" (a mask object or a mask resource name,
    // joined with a string "section" of the same description), then
    // "hitMaskFrame". The signatures are the node's, so a node that mixes
    // this in overrides both with one operation.
    virtual void Setup(const LuaVar& description);
    // No mask, threshold -1, frame 0; the radius stays.
    virtual void Reset();
    // "hitMaskThreshold" when it is 0 or more.
    virtual void Describe(LuaVar& description);
    // In the mask frame's pixels: 2 without a mask, 1 when a solid pixel lies
    // within the radius of the point, else 0.
    virtual int TestPoint(int x, int y) const;
    // Whether TestPoint gives exactly 1 (false without a mask).
    virtual bool IsPointInside(float x, float y) const;
    // The frame whose pixels the mask matches.
    virtual std::shared_ptr<ImageFrame> GetHitMaskFrame() = 0;
    // Shares the mask (which may be empty) and goes back to frame 0.
    virtual void SetMask(const std::shared_ptr<Mask>& mask);

    const std::shared_ptr<Mask>& GetMask() const { return m_HitMask; }
    int GetHitMaskFrameIndex() const { return m_HitMaskFrame; }
    void SetHitMaskFrameIndex(int index) { m_HitMaskFrame = index; }
    float GetHitMaskThreshold() const { return m_HitMaskThreshold; }
    void SetHitMaskThreshold(float threshold) { m_HitMaskThreshold = threshold; }
    int GetHitMaskRadius() const { return m_HitMaskRadius; }

    // The property "hitMaskThreshold" of the class that carries the mask.
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    std::shared_ptr<Mask> m_HitMask;
    int m_HitMaskFrame = 0;
    // Kept for scripts and descriptions; the solid level is the mask
    // resource's own, applied when it loads.
    float m_HitMaskThreshold;
    // Half the side of the square tested around the point; 0 tests one pixel.
    int m_HitMaskRadius = 0;
};

}  // namespace KX
