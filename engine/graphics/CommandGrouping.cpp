#include "engine/graphics/CommandGrouping.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Renderer.h"

namespace KX {

namespace {

Rectf Union(const Rectf& a, const Rectf& b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return Rectf(left, top, right - left, bottom - top);
}

// Whether the command's geometry follows on directly from the previous one's
// in both buffers, as recording leaves it unless a nested pass came between.
bool FollowsOn(const DrawCommand& previous, const DrawCommand& next) {
    return next.vertexBuffer == previous.vertexBuffer && next.indexBuffer == previous.indexBuffer &&
           next.firstVertex == previous.firstVertex + previous.vertexCount &&
           next.firstIndex == previous.firstIndex + previous.indexCount;
}

}  // namespace

bool CommandGrouping::KeepApart(const Rectf& a, const Rectf& b) {
    // A NaN anywhere makes the sum one, and the answer no.
    if (std::isnan(a.x + a.y + a.width + a.height + b.x + b.y + b.width + b.height)) return false;
    return a.x + a.width + kSeparation <= b.x || b.x + b.width + kSeparation <= a.x ||
           a.y + a.height + kSeparation <= b.y || b.y + b.height + kSeparation <= a.y;
}

bool CommandGrouping::Describe(const DrawCommand& command, Item& item) {
    if (command.kind != ePrimitiveTriangles || command.strip != ePrimitiveList || command.vertexCount <= 0 ||
        command.indexCount <= 0 || command.firstVertex < 0 || command.firstIndex < 0)
        return false;
    const PackedVertex* vertices = command.GetVertexData();
    const uint16_t* indices = command.GetIndexData();
    if (!vertices || !indices || command.firstVertex + command.vertexCount > command.vertexBuffer->GetCapacity() ||
        command.firstIndex + command.indexCount > command.indexBuffer->GetCapacity())
        return false;
    // Indices are moved with their vertices, so each must reach only its own
    // command's vertices (as every drawing operation writes them).
    const uint16_t first = static_cast<uint16_t>(command.firstVertex);
    for (int32_t i = 0; i < command.indexCount; ++i) {
        if (static_cast<uint16_t>(indices[i] - first) >= command.vertexCount) return false;
    }
    float left = vertices[0].x, right = vertices[0].x;
    float top = vertices[0].y, bottom = vertices[0].y;
    for (int32_t i = 0; i < command.vertexCount; ++i) {
        const PackedVertex& v = vertices[i];
        // A position that is not a number has no place to be kept apart from.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    item.key = command.blendMode;
    item.bounds = Rectf(left, top, right - left, bottom - top);
    return true;
}

void CommandGrouping::Plan(const Item* items, int32_t count, std::vector<int32_t>& order) {
    order.clear();
    m_next.assign(static_cast<size_t>(std::max(0, count)), -1);
    m_groupKey.clear();
    m_groupHead.clear();
    m_groupTail.clear();
    m_groupBounds.clear();
    for (int32_t c = 0; c < count; ++c) {
        const Item& item = items[c];
        int32_t target = -1;
        int32_t tests = 0;
        // Back over the groups formed so far, nearest first: the item may
        // join a group of its key only when it lies apart from everything
        // drawn after that group.
        for (int32_t g = static_cast<int32_t>(m_groupKey.size()) - 1; g >= 0 && tests < kMostTests; --g) {
            if (m_groupKey[g] == item.key) {
                target = g;
                break;
            }
            ++tests;
            if (KeepApart(item.bounds, m_groupBounds[g])) continue;
            bool blocked = false;
            for (int32_t i = m_groupHead[g]; i >= 0 && !blocked; i = m_next[i])
                blocked = ++tests > kMostTests || !KeepApart(item.bounds, items[i].bounds);
            if (blocked) break;
        }
        if (target < 0) {
            target = static_cast<int32_t>(m_groupKey.size());
            m_groupKey.push_back(item.key);
            m_groupHead.push_back(c);
            m_groupTail.push_back(c);
            m_groupBounds.push_back(item.bounds);
            continue;
        }
        m_next[m_groupTail[target]] = c;
        m_groupTail[target] = c;
        m_groupBounds[target] = Union(m_groupBounds[target], item.bounds);
    }
    for (size_t g = 0; g < m_groupHead.size(); ++g) {
        for (int32_t i = m_groupHead[g]; i >= 0; i = m_next[i]) order.push_back(i);
    }
}

void CommandGrouping::Regroup(DrawCommand* commands, int32_t count, Renderer& renderer) {
    if (renderer.DeclinesGeometry()) return;
    // Most passes keep to one blend mode: nothing to bring together.
    int32_t mode = 0;
    while (mode < count && commands[mode].blendMode == commands[0].blendMode) ++mode;
    if (mode == count) return;
    // Spans of commands that may move, each with its geometry in one piece.
    int32_t first = 0;
    while (first < count) {
        m_items.clear();
        Item item;
        int32_t end = first;
        while (end < count && (end == first || FollowsOn(commands[end - 1], commands[end])) &&
               Describe(commands[end], item)) {
            m_items.push_back(item);
            ++end;
        }
        if (end - first > 2) RegroupSpan(commands, first, end, renderer);
        first = std::max(end, first + 1);
    }
}

void CommandGrouping::RegroupSpan(DrawCommand* commands, int32_t first, int32_t end, Renderer& renderer) {
    const int32_t count = end - first;
    bool oneKey = true;
    for (const Item& item : m_items) oneKey = oneKey && item.key == m_items[0].key;
    if (oneKey) return;
    Plan(m_items.data(), count, m_order);
    bool moved = false;
    for (int32_t i = 0; i < count && !moved; ++i) moved = m_order[i] != i;
    if (!moved) return;

    // The span's geometry is copied out, then written back command by
    // command in the new order from where the span began.
    const DrawCommand& lead = commands[first];
    const DrawCommand& last = commands[end - 1];
    const int32_t vertexBase = lead.firstVertex;
    const int32_t indexBase = lead.firstIndex;
    PackedVertex* vertices = lead.GetVertexData();
    uint16_t* indices = lead.GetIndexData();
    m_vertices.assign(vertices, vertices + (last.firstVertex + last.vertexCount - vertexBase));
    m_indices.assign(indices, indices + (last.firstIndex + last.indexCount - indexBase));
    m_commands.clear();
    for (int32_t i = first; i < end; ++i) m_commands.push_back(std::move(commands[i]));

    int32_t vertexAt = vertexBase;
    int32_t indexAt = indexBase;
    for (int32_t i = 0; i < count; ++i) {
        DrawCommand command = std::move(m_commands[m_order[i]]);
        const int32_t oldVertex = command.firstVertex;
        const PackedVertex* from = m_vertices.data() + (oldVertex - vertexBase);
        std::copy(from, from + command.vertexCount, vertices + (vertexAt - vertexBase));
        // Indices count from the buffer's start, in 16 bits as written.
        const uint16_t shift = static_cast<uint16_t>(vertexAt - oldVertex);
        const uint16_t* source = m_indices.data() + (command.firstIndex - indexBase);
        uint16_t* target = indices + (indexAt - indexBase);
        for (int32_t k = 0; k < command.indexCount; ++k) target[k] = static_cast<uint16_t>(source[k] + shift);
        command.firstVertex = vertexAt;
        command.firstIndex = indexAt;
        vertexAt += command.vertexCount;
        indexAt += command.indexCount;
        DrawCommand& placed = commands[first + i];
        placed = std::move(command);
        if (placed.firstVertex != oldVertex) renderer.UploadCommandVertices(placed);
    }
    m_commands.clear();
}

}  // namespace KX
