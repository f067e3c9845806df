/*
 * Adds a texture coordinate array and one sampler to the vertex-coloured program. Each override
 * extends the base method of the same name, and the locations found in Link serve the later calls.
 * Coordinates and textures are accepted only between Activate and Deactivate.
 */
#include "engine/graphics/ShaderTextured.h"

#include <GL/glew.h>

#include "engine/graphics/ImageDataOpenGLES2.h"

namespace KX {

namespace {
const char* const kTexturedFragmentText =
    "precision lowp float; varying lowp vec4 v_color;\n"
    "varying lowp vec2 v_texcoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;\n"
    "}\n";
}  // namespace

const char* const ShaderTextured::kVertexText =
    "uniform mat4 u_ModelviewProjection;\n"
    "attribute vec2 position;\n"
    "attribute vec4 color;\n"
    "attribute vec2 texcoord;\n"
    "varying lowp vec4 v_color;\n"
    "varying vec2 v_texcoord;\n"
    "void main() {\n"
    "    gl_Position = u_ModelviewProjection * vec4(position.x, position.y, 0.0, 1.0);\n"
    "    v_color = color;\n"
    "    v_texcoord = texcoord;\n"
    "}\n";

ShaderTextured::ShaderTextured() : ShaderVertexColored(kVertexText, kTexturedFragmentText) {}

ShaderTextured::ShaderTextured(const char* vertexText, const char* fragmentText)
    : ShaderVertexColored(vertexText, fragmentText) {}

bool ShaderTextured::Link() {
    const bool linked = ShaderVertexColored::Link();
    // Tests the state, not the result: the base may return false with the program linked, and
    // lookups before kLinked would only log errors.
    if (m_State >= kLinked) {
        m_TextureLocation = GetUniformLocation("u_texture");
        m_TexCoordLocation = GetAttribLocation("texcoord");
    }
    return linked;
}

void ShaderTextured::Activate() {
    // The base goes first because it makes the program current and sets kInUse.
    ShaderVertexColored::Activate();
    EnableArray(m_TexCoordLocation);
}

void ShaderTextured::Deactivate() {
    DisableArray(m_TexCoordLocation);
    ShaderVertexColored::Deactivate();
}

void ShaderTextured::SetTexCoordPointer(const void* pointer) {
    if (m_State == kInUse && m_TexCoordLocation >= 0)
        glVertexAttribPointer(GLuint(m_TexCoordLocation), 2, GL_FLOAT, GL_FALSE, kStride, pointer);
}

void ShaderTextured::BindTextures(const ImageData& imageData) {
    if (m_State != kInUse) return;
    const auto* gl = dynamic_cast<const ImageDataOpenGLES2*>(&imageData);
    // The texture goes to whichever unit is active, while the sampler reads unit 0, so unit 0 must
    // be active here. Image data of another kind binds name 0, no texture.
    glBindTexture(GL_TEXTURE_2D, gl ? gl->GetTextureName() : 0);
    glUniform1i(m_TextureLocation, 0);
}

}  // namespace KX
