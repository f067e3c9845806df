/*
 * Turns a command's offsets into pointers inside the shared buffers, and decides whether two
 * commands can go out in one call.
 */
#include "engine/graphics/DrawCommand.h"

#include "engine/graphics/IndexBuffer.h"

namespace KX {

PackedVertex* DrawCommand::GetVertexData() const {
    if (!vertexBuffer) return nullptr;
    auto* data = static_cast<PackedVertex*>(vertexBuffer->GetData());
    // firstVertex counts vertices, not bytes, so it is added to the typed pointer.
    return data ? data + firstVertex : nullptr;
}

uint16_t* DrawCommand::GetIndexData() const {
    if (!indexBuffer) return nullptr;
    auto* data = static_cast<uint16_t*>(indexBuffer->GetData());
    return data ? data + firstIndex : nullptr;
}

bool DrawCommand::CanMergeWith(const DrawCommand& next) const {
    if (vertexBuffer != next.vertexBuffer || indexBuffer != next.indexBuffer || kind != next.kind) return false;
    if (kind == ePrimitiveClear) return color == next.color;
    // Strips or fans joined end to end would form extra primitives across the seam.
    return texture.get() == next.texture.get() && blendMode == next.blendMode && blended == next.blended &&
           strip == ePrimitiveList && next.strip == ePrimitiveList;
}

}  // namespace KX
