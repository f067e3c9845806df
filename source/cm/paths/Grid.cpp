/*
 * Builds a rectangle of path nodes in one block of memory and maps between points, cells and
 * nodes. Setup reads the sizes, drops the old nodes, allocates and constructs the new ones row by
 * row, and gives the build its own number. GetNodeAt and GetCellCentre convert with the same cell
 * size and offset, and GetNode clamps to the edges. ApplyFlags adds cell flags from rows of
 * hexadecimal text, and LockBlockedCells later lists the cells marked as blocked. The sizes and
 * the node block must change together, because they bound each index into it.
 */
#include "source/cm/paths/Grid.h"

#include <cstdlib>
#include <new>

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/paths/PathFinderAStar.h"

namespace {

// Gives raw memory: Setup constructs the nodes in it and FreeNodes destroys them before the
// release.
void* AllocateNodes(int32_t count) { return std::malloc(sizeof(GridNode) * static_cast<size_t>(count)); }
void ReleaseNodes(void* memory, int32_t) { std::free(memory); }

const Grid::NodeAllocator kHeapAllocator = {&AllocateNodes, &ReleaseNodes};
const Grid::NodeAllocator* g_NodeAllocator = &kHeapAllocator;

// Numbers every grid build: no two builds share one.
uint64_t g_LastBuild = 0;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A value that is not a number leaves the current size, and a fraction is cut off: 12.9 becomes
// 12.
int ReadSize(const KX::LuaVar& description, const char* key, int current) {
    const KX::LuaVar value = description.Get(key);
    return value.IsNumber() ? static_cast<int>(value.ToNumber()) : current;
}

}  // namespace

void Grid::SetNodeAllocator(const NodeAllocator* allocator) {
    // Only the pointer is kept, so the allocator must outlive its use. Grids already built are
    // unaffected, as each releases through the allocator it stored.
    g_NodeAllocator = allocator ? allocator : &kHeapAllocator;
}

Grid::Grid() { BindLuaClass("Grid"); }

Grid::~Grid() { Clear(); }

void Grid::FreeNodes() {
    if (!m_Nodes) return;
    // Clear zeroes the sizes only after this method, because the loop and the release need the
    // count of the nodes that were built.
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) m_Nodes[i].~GridNode();
    m_Allocator->release(m_Nodes, count);
    m_Nodes = nullptr;
    m_Allocator = nullptr;
    m_WalkFlags.reset();
}

void Grid::Clear() {
    FreeNodes();
    m_GridWidth = m_GridHeight = m_CellWidth = m_CellHeight = 0;
    m_Build = 0;
    SetSize(0.0f, 0.0f);
}

void Grid::Setup(const KX::LuaVar& description) {
    KX::Sprite::Setup(description);
    // Read before Clear, which sets the sizes to 0: a second Setup that omits one still falls back
    // on the present value.
    int width = ReadSize(description, "gridWidth", m_GridWidth);
    int height = ReadSize(description, "gridHeight", m_GridHeight);
    int cellWidth = ReadSize(description, "cellWidth", m_CellWidth);
    int cellHeight = ReadSize(description, "cellHeight", m_CellHeight);
    const KX::LuaVar offset = description.Get("offset");
    if (IsTrue(offset)) m_Offset = GridPoint(offset);

    Clear();
    // The grid stays empty here, and also when the allocation fails, since the sizes are stored
    // only once there is memory for the nodes.
    if (width < 1 || height < 1 || cellWidth < 1 || cellHeight < 1) return;
    void* memory = g_NodeAllocator->allocate(width * height);
    if (!memory) return;
    m_Allocator = g_NodeAllocator;
    m_GridWidth = width;
    m_GridHeight = height;
    m_CellWidth = cellWidth;
    m_CellHeight = cellHeight;
    m_Nodes = static_cast<GridNode*>(memory);
    // The trailing parentheses set each entry to 0.
    m_WalkFlags.reset(new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]());
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Nodes lie row after row: at width 10, cell (3, 2) is at index 2 * 10 + 3 = 23. The
            // other methods index in the same way.
            GridNode* node = new (&m_Nodes[y * width + x]) GridNode();
            node->Init(this, x, y);
        }
    }
    // Counted up before use, so the first build is 1 and the 0 set by Clear stands for no build.
    m_Build = ++g_LastBuild;
    PathFinderAStar::PrepareFor(width, height);
    SetSize(static_cast<float>(width * cellWidth), static_cast<float>(height * cellHeight));
}

GridNode* Grid::GetNode(int32_t x, int32_t y) {
    if (!m_Nodes) return nullptr;
    // At width 10 a column of 12 becomes 9 and one of -3 becomes 0, so a built grid gives a node
    // for any coordinates.
    x = x <= 0 ? 0 : (x >= m_GridWidth ? m_GridWidth - 1 : x);
    y = y <= 0 ? 0 : (y >= m_GridHeight ? m_GridHeight - 1 : y);
    return &m_Nodes[y * m_GridWidth + x];
}

GridNode* Grid::GetNodeAt(const KX::Pointf& point) {
    if (!m_Nodes) return nullptr;
    // With cells 32 wide and an offset of 2, x 80 gives 2.5 + 2 = 4.5, which is cut to column 4.
    // Points outside the grid end up at an edge cell.
    const float column = point.x / static_cast<float>(m_CellWidth) + static_cast<float>(m_Offset.x);
    const float row = point.y / static_cast<float>(m_CellHeight) + static_cast<float>(m_Offset.y);
    return GetNode(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

KX::Pointf Grid::GetCellCentre(const GridNode* node) const {
    if (!node) return KX::Pointf(0.0f, 0.0f);
    const float cw = static_cast<float>(m_CellWidth);
    const float ch = static_cast<float>(m_CellHeight);
    // Undoes the offset and adds half a cell: column 4 with offset 2 and width 32 gives 2 * 32 +
    // 16 = 80.
    return KX::Pointf(static_cast<float>(node->GetX() - m_Offset.x) * cw + cw * 0.5f,
                      static_cast<float>(node->GetY() - m_Offset.y) * ch + ch * 0.5f);
}

bool Grid::IsValid(int32_t x, int32_t y) const { return x >= 0 && x < m_GridWidth && y >= 0 && y < m_GridHeight; }

// Judges the address alone and never reads through it, so it can be asked about a pointer whose
// node is gone. The remainder test turns down addresses in the middle of a node.
bool Grid::Holds(const void* node) const {
    if (!m_Nodes || !node) return false;
    const auto* first = reinterpret_cast<const char*>(m_Nodes);
    const auto* address = static_cast<const char*>(node);
    const size_t offset = static_cast<size_t>(address - first);
    return address >= first && offset < sizeof(GridNode) * static_cast<size_t>(GetCount()) &&
           offset % sizeof(GridNode) == 0;
}

void Grid::ApplyFlags(const KX::LuaVar& rows) {
    if (!rows.IsTable() || !m_Nodes) return;
    int32_t row = -1;
    for (KX::LuaTableIterator it(rows), end; it != end; it.Next()) {
        // Counted before the type test, so an entry that is neither text nor number still uses up
        // its row.
        ++row;
        const KX::LuaVar entry = it.Value();
        if ((!entry.IsString() && !entry.IsNumber()) || row >= m_GridHeight) continue;
        const std::string text = entry.ToString().Bytes();
        int32_t column = 0;
        uint32_t value = 0;
        // Any character that is not a hexadecimal digit ends a cell. "1F,,2" adds 31 to the first
        // cell, 0 to the second and 2 to the third; cells beyond the grid's width are dropped.
        for (size_t i = 0; i < text.size() && column < m_GridWidth; ++i) {
            const int digit = HexDigit(text[i]);
            if (digit >= 0) {
                value = value * 16 + static_cast<uint32_t>(digit);
                continue;
            }
            m_Nodes[row * m_GridWidth + column++].AddFlags(value);
            value = 0;
        }
        // The last cell of a row ends with the row itself.
        if (column < m_GridWidth && !text.empty() && HexDigit(text.back()) >= 0)
            m_Nodes[row * m_GridWidth + column].AddFlags(value);
    }
}

void Grid::LockBlockedCells(KX::KXVector<GridNodeLock>& out) {
    // An empty grid has sizes of 0, so the loops never touch the null node block. Locks are
    // appended and what the list already holds stays.
    for (int32_t y = 0; y < m_GridHeight; ++y) {
        for (int32_t x = 0; x < m_GridWidth; ++x) {
            if (m_Nodes[y * m_GridWidth + x].HasFlags(CellFlag::Blocked)) out.PushBack(GridNodeLock(0, x, y));
        }
    }
}

// ---------------------------------------------------------------------------
// Lua

void Grid::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Grid> bind(state, KX::DefineLuaClass<KX::Sprite>(state, "Grid", "Sprite"));
    // Assignments from scripts are accepted and dropped: a size changed without a new node block
    // would make the indices run wrong.
    auto ignore = [](Grid*, const KX::LuaVar&) {};
    bind.Getter("count", [](Grid* g) { return g->GetCount(); })
        .Property(
            "gridWidth", [](Grid* g) { return g->GetGridWidth(); }, ignore)
        .Property(
            "gridHeight", [](Grid* g) { return g->GetGridHeight(); }, ignore)
        .Property(
            "cellWidth", [](Grid* g) { return g->GetCellWidth(); }, ignore)
        .Property(
            "cellHeight", [](Grid* g) { return g->GetCellHeight(); }, ignore);
    // Since getNode clamps, a script needs isValid to learn whether a cell really lies in the
    // grid.
    bind.Method("isValid", [](Grid* g, int x, int y) { return g->IsValid(x, y); })
        .Method("getNode", [](Grid* g, int x, int y) { return g->GetNode(x, y); });
}
