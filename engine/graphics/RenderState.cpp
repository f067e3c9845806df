/*
 * Holds the tables that tie names to render-state values; in the string lists a name's position is
 * its value, so their order must follow the enums.
 */
#include "engine/graphics/RenderState.h"

namespace KX {

const char* const kBlendModeNames[kBlendModeCount + 1] = {
    "blend",  "additive", "additive_ignorealpha", "multiply", "copy", "copy_color", "maxalpha", "copyalpha", "screen",
    "buffer", nullptr,
};

const char* const kDrawKindNames[kDrawKindCount + 1] = {"image", "color", "lines", nullptr};

const char* const kFlipNames[5] = {"none", "horizontal", "vertical", "both", nullptr};

// Flags are bits with gaps and cannot serve as indices, so each row carries its own.
const GraphicsFlagName kGraphicsFlagNames[9] = {
    {"ignoreParentsColor", ignoreParentsColor},
    {"ignoreParentsAlpha", ignoreParentsAlpha},
    {"ignoreParentsTransform", ignoreParentsTransform},
    {"ignoreParentsShader", ignoreParentsShader},
    {"colorChildren", colorChildren},
    {"alphaChildren", alphaChildren},
    {"transformChildren", transformChildren},
    {"shaderChildren", shaderChildren},
    {"useAlpha", useAlpha},
};

}  // namespace KX
