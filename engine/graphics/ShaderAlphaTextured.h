#pragma once
// "AlphaTextured": the vertex colour with the texture's alpha only (glyphs and
// other Alpha_8 textures).

#include "engine/graphics/ShaderTextured.h"

namespace KX {

class ShaderAlphaTextured : public ShaderTextured {
public:
    ShaderAlphaTextured();
};

}  // namespace KX
