/*
 * Sets up a hit mask from its description and builds the Mask on the first load.
 */
#include "engine/io/ResourceMask.h"

#include "engine/graphics/Mask.h"
#include "engine/script/LuaObject.h"

namespace KX {

ResourceMask::ResourceMask() = default;

ResourceMask::~ResourceMask() = default;

void ResourceMask::Setup(const LuaVar& description) {
    ResourceObject::Setup(description);
    if (description.TryGetString("alphaMask", m_File)) m_Kind = Mask::kAlphaMask;
    if (description.TryGetString("bitMask", m_File)) m_Kind = Mask::kBitMask;
    description.TryGetFloat("hitMaskThreshold", m_HitMaskThreshold);
    float frames = 0.0f;
    // The cast drops a fraction, so 3.7 becomes 3 frames.
    if (description.TryGetFloat("frames", frames)) m_Frames = int(frames);
}

void ResourceMask::Load(ResourceManager* /*manager*/) {
    if (!m_Mask) {
        // The mask is stored before its own load runs, so a failed one is still held: IsLoaded is
        // then true, and another Load does not read the file again until Unload.
        m_Mask = std::make_shared<Mask>(m_File, m_Kind, m_Frames);
        SetStatus(m_Mask->Load(m_HitMaskThreshold));
    }
    ResetLoadState();
}

void ResourceMask::Unload() {
    ResourceObject::Unload();
    m_Mask.reset();
}

void ResourceMask::RegisterLuaClass(LuaState* state) {
    DefineLuaClass<ResourceObject>(state, "ResourceMask", "ResourceObject");
}

}  // namespace KX
