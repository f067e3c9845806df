/*
 * Supplies a fragment text for textures of which only the alpha counts; linking, arrays and
 * binding are inherited from ShaderTextured.
 */
#include "engine/graphics/ShaderAlphaTextured.h"

namespace KX {

namespace {
// Texture alpha 0.5 under vertex colour (1, 0, 0, 0.5) gives (1, 0, 0, 0.25).
const char* const kAlphaTexturedFragmentText =
    "precision lowp float; varying lowp vec4 v_color;\n"
    "varying lowp vec2 v_texcoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(1.0, 1.0, 1.0, texture2D(u_texture, v_texcoord).a) * v_color;\n"
    "}\n";
}  // namespace

ShaderAlphaTextured::ShaderAlphaTextured() : ShaderTextured(kVertexText, kAlphaTexturedFragmentText) {}

}  // namespace KX
