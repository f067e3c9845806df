// Precision qualifiers removed from the built-in program texts.

#include <gtest/gtest.h>

#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderAlphaTextured.h"
#include "engine/graphics/ShaderTextured.h"
#include "engine/graphics/ShaderTexturedAndAlpha.h"
#include "engine/graphics/ShaderVertexColored.h"

namespace {

using namespace KX;

TEST(Shader, StripPrecisionRemovesOnlyTheExactQualifiers) {
    // Each qualifier goes together with its following space, so "varying lowp vec4 a" becomes
    // "varying vec4 a" with one space left. The default statement "precision mediump float;" goes
    // whole, with its semicolon.
    EXPECT_EQ(Shader::StripPrecision("precision mediump float;varying lowp vec4 a;highp float b;"),
              utf8string("varying vec4 a;float b;"));
    // A bare "mediump " in a declaration stays: it is removed only as part of the full precision
    // statement. "midp " is a qualifier of its own and goes.
    EXPECT_EQ(Shader::StripPrecision("mediump float c; midp float d;"), utf8string("mediump float c; float d;"));
    // Without the space after it, "lowp" is just the start of a longer word and must survive.
    EXPECT_EQ(Shader::StripPrecision("lowpvec4"), utf8string("lowpvec4"));
}

TEST(Shader, VertexColoredTextsAfterStripping) {
    ShaderVertexColored shader;
    const std::string fragment = shader.GetFragmentSource().Bytes();
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check, leading space included.
    EXPECT_EQ(fragment.rfind(" varying vec4 v_color;", 0), 0u) << fragment;
    EXPECT_EQ(shader.GetVertexSource().Bytes().find("lowp"), std::string::npos);
    EXPECT_EQ(shader.GetState(), Shader::kNothing);
    EXPECT_EQ(shader.GetAttribLocation("position"), -1) << "not linked yet";
}

// "Textured" and "AlphaTextured" share one vertex text; "TexturedAndAlpha"
// has its own, whose two varyings come the other way round.
TEST(Shader, TexturedAndAlphaHasItsOwnVertexText) {
    ShaderTextured textured;
    ShaderAlphaTextured alphaTextured;
    ShaderTexturedAndAlpha texturedAndAlpha;
    EXPECT_EQ(alphaTextured.GetVertexSource(), textured.GetVertexSource());
    const std::string own = texturedAndAlpha.GetVertexSource().Bytes();
    const size_t texcoord = own.find("varying vec2 v_texcoord;");
    ASSERT_NE(texcoord, std::string::npos) << own;
    EXPECT_LT(texcoord, own.find("varying vec4 v_color;")) << own;
}

}  // namespace
