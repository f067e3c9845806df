#pragma once
// Render-state vocabulary shared by the drawable settings, the drawing context
// and the renderers: the settings flag word, blend modes, draw kinds, flips and
// the shader objects carried through every draw. The name tables are indexed
// by the stored value and end with a null entry (the form Lua option lookups take).

#include <cstdint>
#include <memory>

namespace KX {

class Interface;

// Whatever shader object a renderer hands out (CreateVertexShader and
// CreatePixelShader); the drawing context only carries it into draw commands.
using ShaderRef = std::shared_ptr<Interface>;

enum eGraphicsSettingsFlag : uint32_t {
    ignoreParentsColor = 1,
    ignoreParentsAlpha = 2,
    ignoreParentsTransform = 4,
    ignoreParentsShader = 16,
    colorChildren = 512,
    alphaChildren = 1024,
    transformChildren = 2048,
    shaderChildren = 8192,
    useAlpha = 16384,
    roundPos = 32768,
    // Drawn without testing against the clip stack; no description key sets it.
    skipClipTest = 65536,
};

constexpr uint32_t kDefaultGraphicsSettingsFlags = alphaChildren | transformChildren | useAlpha;  // 0x4c00

enum eBlendMode : int32_t {
    eBlendBlend = 0,
    eBlendAdditive = 1,
    eBlendAdditiveIgnoreAlpha = 2,
    eBlendMultiply = 3,
    eBlendCopy = 4,
    eBlendCopyColor = 5,
    eBlendMaxAlpha = 6,
    eBlendCopyAlpha = 7,
    eBlendScreen = 8,
    eBlendBuffer = 9,
};
constexpr int kBlendModeCount = 10;

enum eDrawKind : int32_t {
    eDrawImage = 0,
    eDrawColor = 1,
    eDrawLines = 2,
};
constexpr int kDrawKindCount = 3;

enum eFlip : uint32_t {
    eFlipNone = 0,
    eFlipHorizontal = 1,
    eFlipVertical = 2,
    eFlipBoth = 3,
};

// "blend", "additive", ... "buffer", then null.
extern const char* const kBlendModeNames[kBlendModeCount + 1];
// "image", "color", "lines", then null.
extern const char* const kDrawKindNames[kDrawKindCount + 1];
// "none", "horizontal", "vertical", "both", then null.
extern const char* const kFlipNames[5];

// One description key per flag that descriptions may set, in the order they are read.
struct GraphicsFlagName {
    const char* key;
    uint32_t flag;
};
extern const GraphicsFlagName kGraphicsFlagNames[9];

}  // namespace KX
