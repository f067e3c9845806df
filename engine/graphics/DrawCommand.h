#pragma once
// One recorded draw of a drawing context: what to draw (kind, strip), with
// what (texture, shaders, blend mode, blended) and where its geometry lies in
// the renderer's shared vertex and index buffers. Records are plain values;
// the buffers are the renderer's and are only pointed to.

#include <cstdint>
#include <memory>

#include "engine/graphics/Color.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/VertexBuffer.h"

namespace KX {

class ImageData;
class IndexBuffer;

enum ePrimitiveKind : int32_t {
    ePrimitiveClear = 0,  // fill with the command's colour
    ePrimitiveTriangles = 1,
    ePrimitiveLines = 2,
};

enum ePrimitiveStrip : int32_t {
    ePrimitiveList = 0,  // separate primitives
    ePrimitiveStrip = 1,
    ePrimitiveFan = 2,  // triangles only
};

struct DrawCommand {
    int32_t kind = ePrimitiveTriangles;
    int32_t strip = ePrimitiveList;
    std::shared_ptr<ImageData> texture;
    ShaderRef shader;
    ShaderRef secondShader;
    int32_t blendMode = eBlendBlend;
    bool blended = true;
    Color color;  // the colour of a clear
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;

    // The command's first vertex in its buffer; null without a buffer or while
    // the buffer is not locked.
    PackedVertex* GetVertexData() const;
    // The command's first index; null without a buffer or while it is not locked.
    uint16_t* GetIndexData() const;

    // Whether the next command can be drawn in the same call as this one:
    // same buffers and kind; a clear needs the same colour; anything else the
    // same texture object, blend mode and blended flag, and neither may be a
    // strip. Shaders are not compared.
    bool CanMergeWith(const DrawCommand& next) const;
};

}  // namespace KX
