/*
 * Draws geometry in its interpolated vertex colours and serves as a base for shaders that add to
 * this. Link finds the colour attribute, and Activate and Deactivate switch its array on and off
 * around the base class's work.
 */
#include "engine/graphics/ShaderVertexColored.h"

#include <GL/glew.h>

namespace KX {

namespace {
const char* const kVertexColoredVertexText =
    "uniform mat4 u_ModelviewProjection;\n"
    "attribute vec2 position;\n"
    "attribute vec4 color;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "    gl_Position = u_ModelviewProjection * vec4(position.x, position.y, 0.0, 1.0);\n"
    "    v_color = color;\n"
    "}\n";
const char* const kVertexColoredFragmentText =
    "precision lowp float; varying lowp vec4 v_color;\n"
    "void main() {\n"
    "    gl_FragColor = v_color;\n"
    "}\n";
}  // namespace

ShaderVertexColored::ShaderVertexColored() : Shader(kVertexColoredVertexText, kVertexColoredFragmentText) {}

ShaderVertexColored::ShaderVertexColored(const char* vertexText, const char* fragmentText)
    : Shader(vertexText, fragmentText) {}

bool ShaderVertexColored::Link() {
    const bool linked = Shader::Link();
    // Stays -1 if the program has no such attribute; SetColorPointer then does nothing.
    if (m_State >= kLinked) m_ColorLocation = GetAttribLocation("color");
    return linked;
}

void ShaderVertexColored::Activate() {
    Shader::Activate();
    EnableArray(m_ColorLocation);
}

void ShaderVertexColored::Deactivate() {
    DisableArray(m_ColorLocation);
    Shader::Deactivate();
}

void ShaderVertexColored::SetColorPointer(const void* pointer) {
    // Four bytes per colour, normalised: 255 reaches the shader as 1.0. kStride steps over the
    // other data of each vertex.
    if (m_ColorLocation >= 0)
        glVertexAttribPointer(GLuint(m_ColorLocation), 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, pointer);
}

}  // namespace KX
