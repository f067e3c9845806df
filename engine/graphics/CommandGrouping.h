#pragma once
// Brings a pass's draw commands of one blend mode together, so that runs the
// renderer must split by blend mode (a level's multiplied drop shadows among
// its normally blended sprites) are drawn in few calls. A command only moves
// in front of commands whose geometry lies apart from its own, by a clear
// margin: no pixel is then touched by both, so every pixel receives the same
// fragments in the same order and the frame is the same to the byte.
// Commands of one blend mode keep their order among themselves, and nothing
// passes a command that is not an indexed triangle list.

#include <cstdint>
#include <vector>

#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/math/Rectangle_t.h"

namespace KX {

class Renderer;

class CommandGrouping {
public:
    // The gap, in target units, that two commands' bounds keep for one to
    // pass the other: far above any driver's rounding of vertex positions,
    // below a pixel, so that quads half a pixel apart may still pass.
    static constexpr float kSeparation = 0.5f;
    // How many commands one command is tested against on its way forward:
    // the work per command stays bounded in the busiest pass.
    static constexpr int kMostTests = 64;

    // What the planner knows of one command: its blend mode and where its
    // vertices lie.
    struct Item {
        int32_t key;
        Rectf bounds;
    };

    // The order in which the items are drawn, into `order` (a permutation of
    // 0 .. count - 1): each item joins the latest group of its key that it
    // reaches without passing an item it overlaps; otherwise it starts a
    // group of its own.
    void Plan(const Item* items, int32_t count, std::vector<int32_t>& order);

    // Reorders the commands as planned, moving their vertices and indices
    // with them so that every command's geometry still follows on from the
    // one before it (which lets the drawing context merge them), and hands
    // the renderer each moved command's vertices again. The buffers must be
    // open; a renderer that declines geometry is left alone.
    void Regroup(DrawCommand* commands, int32_t count, Renderer& renderer);

    // Whether two bounds keep the separation; NaN bounds never do.
    static bool KeepApart(const Rectf& a, const Rectf& b);

private:
    // A command that may move and be passed, with its bounds; false for
    // anything else, which stays where it is and keeps every other command
    // on its side.
    static bool Describe(const DrawCommand& command, Item& item);
    // Reorders commands [first, end), whose geometry follows on and whose
    // items are in m_items, as planned.
    void RegroupSpan(DrawCommand* commands, int32_t first, int32_t end, Renderer& renderer);

    // Reused from pass to pass, so that no frame allocates.
    std::vector<Item> m_items;
    std::vector<int32_t> m_order;
    std::vector<int32_t> m_next;
    std::vector<int32_t> m_groupKey, m_groupHead, m_groupTail;
    std::vector<Rectf> m_groupBounds;
    std::vector<DrawCommand> m_commands;
    std::vector<PackedVertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

}  // namespace KX
