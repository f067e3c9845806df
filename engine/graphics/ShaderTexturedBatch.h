#pragma once
// "Textured" over several textures at once: each vertex carries the unit of
// its texture (the "slot" attribute, fed from an array of its own), and the
// fragment samples that unit. Quads of different textures then share one
// draw call while each pixel is computed as "Textured" computes it.
//
// The fragment finds its unit in one of two ways. A chain of tests with
// constant indices is valid everywhere and cheap where branches are really
// taken, as on graphics hardware. A software rasterizer that runs every side
// of a branch pays one texture fetch per unit for it; where it shades one
// triangle per fragment invocation (Mesa's llvmpipe), the slot is the same
// throughout an invocation and the sampler can be indexed by it directly.

#include "engine/graphics/ShaderTextured.h"

namespace KX {

class ShaderTexturedBatch : public ShaderTextured {
public:
    enum Lookup : int32_t { kChainOfTests = 0, kIndexedBySlot = 1 };

    // A program over units 0 .. textures - 1.
    ShaderTexturedBatch(int32_t textures, Lookup lookup);
    bool Link() override;
    void Activate() override;
    void Deactivate() override;
    // One float per vertex, tightly packed: the unit of the vertex's texture.
    void SetSlotPointer(const void* pointer);

    int32_t GetTextureCount() const { return m_Textures; }

private:
    int32_t m_Textures;
    int32_t m_SlotLocation = -1;
    int32_t m_TexturesLocation = -1;
    // The samplers are told their units once, the first time the program is in use.
    bool m_UnitsSet = false;
};

}  // namespace KX
