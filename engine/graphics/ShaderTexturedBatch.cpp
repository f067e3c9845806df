/*
 * Builds a program that samples one of several textures per vertex slot. The fragment text is
 * generated for the number of units, Link finds the slot attribute and the sampler array, and the
 * first Activate after a link gives each sampler its unit. SetSlotPointer then supplies the slots
 * while the program is in use.
 */
#include "engine/graphics/ShaderTexturedBatch.h"

#include <GL/glew.h>

#include <string>
#include <vector>

namespace KX {

namespace {

// Not named kVertexText: in the constructor that name would find the base
// class's text, which has no slot.
const char* const kBatchVertexText =
    "uniform mat4 u_ModelviewProjection;\n"
    "attribute vec2 position;\n"
    "attribute vec4 color;\n"
    "attribute vec2 texcoord;\n"
    "attribute float slot;\n"
    "varying lowp vec4 v_color;\n"
    "varying vec2 v_texcoord;\n"
    "varying float v_slot;\n"
    "void main() {\n"
    "    gl_Position = u_ModelviewProjection * vec4(position.x, position.y, 0.0, 1.0);\n"
    "    v_color = color;\n"
    "    v_texcoord = texcoord;\n"
    "    v_slot = slot;\n"
    "}\n";

// Every vertex of a triangle has the same slot, so the interpolated value
// stays within a hair of a whole number and halfway marks are safe.
std::string FragmentText(int32_t textures, ShaderTexturedBatch::Lookup lookup) {
    std::string text =
        "precision lowp float; varying lowp vec4 v_color;\n"
        "varying lowp vec2 v_texcoord;\n"
        "varying float v_slot;\n"
        "uniform sampler2D u_textures[" +
        std::to_string(textures) +
        "];\n"
        "void main() {\n";
    // Adding 0.5 before the cut to int rounds: an interpolated 1.998 still selects unit 2.
    if (lookup == ShaderTexturedBatch::kIndexedBySlot)
        return text + "    gl_FragColor = texture2D(u_textures[int(v_slot + 0.5)], v_texcoord) * v_color;\n}\n";
    text += "    vec4 texel;\n";
    // For three textures this writes tests for v_slot < 0.5 and v_slot < 1.5, then a plain else
    // for unit 2. Each index is a constant in the text.
    for (int32_t unit = 0; unit < textures; ++unit) {
        const std::string sample = "texel = texture2D(u_textures[" + std::to_string(unit) + "], v_texcoord);\n";
        if (unit == 0)
            text += "    if (v_slot < 0.5) " + sample;
        else if (unit + 1 < textures)
            text += "    else if (v_slot < " + std::to_string(unit) + ".5) " + sample;
        else
            text += "    else " + sample;
    }
    text += "    gl_FragColor = texel * v_color;\n}\n";
    return text;
}

}  // namespace

// The generated text lives only until the base constructor returns. A count below 1 becomes 1,
// since a sampler array cannot be empty.
ShaderTexturedBatch::ShaderTexturedBatch(int32_t textures, Lookup lookup)
    : ShaderTextured(kBatchVertexText, FragmentText(textures < 1 ? 1 : textures, lookup).c_str()),
      m_Textures(textures < 1 ? 1 : textures) {}

bool ShaderTexturedBatch::Link() {
    const bool linked = ShaderTextured::Link();
    // Linking sets a program's uniforms back to 0, so the units have to be sent again.
    m_UnitsSet = false;
    if (m_State >= kLinked) {
        m_SlotLocation = GetAttribLocation("slot");
        m_TexturesLocation = GetUniformLocation("u_textures");
    }
    return linked && m_SlotLocation >= 0 && m_TexturesLocation >= 0;
}

void ShaderTexturedBatch::Activate() {
    ShaderTextured::Activate();
    EnableArray(m_SlotLocation);
    // Tested after the base class has activated, because glUniform1iv needs this program to be
    // current. Without it every sampler would read unit 0.
    if (m_State == kInUse && !m_UnitsSet) {
        std::vector<GLint> units(static_cast<size_t>(m_Textures));
        for (int32_t i = 0; i < m_Textures; ++i) units[size_t(i)] = i;
        glUniform1iv(m_TexturesLocation, m_Textures, units.data());
        m_UnitsSet = true;
    }
}

void ShaderTexturedBatch::Deactivate() {
    DisableArray(m_SlotLocation);
    ShaderTextured::Deactivate();
}

void ShaderTexturedBatch::SetSlotPointer(const void* pointer) {
    // With no array buffer bound, GL reads this memory at the draw call, so it must stay valid
    // until then.
    if (m_State == kInUse && m_SlotLocation >= 0)
        glVertexAttribPointer(GLuint(m_SlotLocation), 1, GL_FLOAT, GL_FALSE, 0, pointer);
}

}  // namespace KX
