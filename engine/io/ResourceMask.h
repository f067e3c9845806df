#pragma once
// A hit mask resource ("Mask"): a picture read one byte a pixel, kept as
// alpha values or turned into bits by a threshold. Masks stay loaded when
// memory is trimmed.

#include <memory>

#include "engine/io/ResourceObject.h"

namespace KX {

class Mask;

class ResourceMask : public ResourceObject {
public:
    ResourceMask();
    ~ResourceMask() override;

    // "alphaMask" or "bitMask" (the latter wins) name the file as written;
    // "hitMaskThreshold", "frames".
    void Setup(const LuaVar& description) override;
    void Load(ResourceManager* manager) override;
    void Unload() override;
    bool IsLoaded() const override { return m_Mask != nullptr; }

    const std::shared_ptr<Mask>& GetMask() const { return m_Mask; }
    int GetKind() const { return m_Kind; }
    float GetHitMaskThreshold() const { return m_HitMaskThreshold; }
    int GetFrames() const { return m_Frames; }

    static void RegisterLuaClass(LuaState* state);

    class ResourceMaskFactory;

private:
    std::shared_ptr<Mask> m_Mask;
    int m_Kind = 0;  // 0 alpha mask, 1 bit mask
    float m_HitMaskThreshold = 0.5f;
    int m_Frames = 1;
};

class ResourceMask::ResourceMaskFactory : public ResourceFactoryFor<ResourceMask> {};

}  // namespace KX
