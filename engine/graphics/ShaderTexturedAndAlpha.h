#pragma once
// "TexturedAndAlpha": a colour texture whose alpha comes from the red channel
// of a second texture, the image's "_alpha" companion, on unit 1.

#include "engine/graphics/ShaderTextured.h"

namespace KX {

class ShaderTexturedAndAlpha : public ShaderTextured {
public:
    ShaderTexturedAndAlpha();
    bool Link() override;
    void BindTextures(const ImageData& imageData) override;

private:
    int32_t m_AlphaTextureLocation = -1;
};

}  // namespace KX
