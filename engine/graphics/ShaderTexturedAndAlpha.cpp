/*
 * Draws geometry whose colour and transparency come from two textures. Link looks up the second
 * sampler, and BindTextures puts the companion texture on unit 1 before it passes the image on to
 * the base class.
 */
#include "engine/graphics/ShaderTexturedAndAlpha.h"

#include <GL/glew.h>

#include "engine/graphics/ImageDataOpenGLES2.h"

namespace KX {

namespace {
// Its own vertex text: a plain kVertexText in the constructor would name the
// one "Textured" and "AlphaTextured" share, a member of the base class.
const char* const kTexturedAndAlphaVertexText =
    "uniform mat4 u_ModelviewProjection;\n"
    "attribute vec2 position;\n"
    "attribute vec4 color;\n"
    "attribute vec2 texcoord;\n"
    "varying lowp vec2 v_texcoord;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "    gl_Position = u_ModelviewProjection * vec4(position.x, position.y, 0.0, 1.0);\n"
    "    v_color = color;\n"
    "    v_texcoord = texcoord;\n"
    "}\n";
// The colour texture's own alpha is ignored: a red value of 0.5 in the alpha texture under a
// vertex alpha of 0.5 gives 0.25.
const char* const kTexturedAndAlphaFragmentText =
    "precision lowp float; varying lowp vec4 v_color;\n"
    "varying lowp vec2 v_texcoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform sampler2D u_alphaTexture;\n"
    "void main() {\n"
    "    vec4 lcolor = texture2D(u_texture, v_texcoord);\n"
    "    float lalpha = texture2D(u_alphaTexture, v_texcoord).r;\n"
    "    gl_FragColor = vec4(lcolor.rgb * v_color.rgb, lalpha * v_color.a);\n"
    "}\n";
}  // namespace

ShaderTexturedAndAlpha::ShaderTexturedAndAlpha()
    : ShaderTextured(kTexturedAndAlphaVertexText, kTexturedAndAlphaFragmentText) {}

bool ShaderTexturedAndAlpha::Link() {
    const bool linked = ShaderTextured::Link();
    // GL can tell uniform locations only for a linked program.
    if (m_State >= kLinked) m_AlphaTextureLocation = GetUniformLocation("u_alphaTexture");
    return linked;
}

void ShaderTexturedAndAlpha::BindTextures(const ImageData& imageData) {
    // glUniform1i writes to the program in use, so the sampler can be set only then.
    if (m_State != kInUse) return;
    const auto* gl = dynamic_cast<const ImageDataOpenGLES2*>(&imageData);
    if (gl && gl->GetAlphaCompanion()) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gl->GetAlphaCompanion()->GetTextureName());
        glUniform1i(m_AlphaTextureLocation, 1);
        // Unit 0 becomes active again so that later bindings do not land on unit 1.
        glActiveTexture(GL_TEXTURE0);
    }
    ShaderTextured::BindTextures(imageData);
}

}  // namespace KX
