/*
 * Extends the basic shader with a per-vertex colour array, enabled while the shader is active.
 */
#pragma once
// "VertexColored": untextured geometry in its vertex colours.

#include "engine/graphics/Shader.h"

namespace KX {

class ShaderVertexColored : public Shader {
public:
    ShaderVertexColored();
    bool Link() override;
    void Activate() override;
    void Deactivate() override;
    void SetColorPointer(const void* pointer) override;

    int32_t GetColorLocation() const { return m_ColorLocation; }

protected:
    // For derived classes that bring their own program text.
    ShaderVertexColored(const char* vertexText, const char* fragmentText);

    int32_t m_ColorLocation = -1;
};

}  // namespace KX
