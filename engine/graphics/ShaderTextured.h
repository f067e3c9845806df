#pragma once
// "Textured": a texture on unit 0 multiplied by the vertex colour.

#include "engine/graphics/ShaderVertexColored.h"

namespace KX {

class ShaderTextured : public ShaderVertexColored {
public:
    ShaderTextured();
    bool Link() override;
    void Activate() override;
    void Deactivate() override;
    void SetTexCoordPointer(const void* pointer) override;
    void BindTextures(const ImageData& imageData) override;

protected:
    ShaderTextured(const char* vertexText, const char* fragmentText);
    // The vertex text shared by "Textured" and "AlphaTextured".
    static const char* const kVertexText;

    int32_t m_TexCoordLocation = -1;
    int32_t m_TextureLocation = -1;
};

}  // namespace KX
