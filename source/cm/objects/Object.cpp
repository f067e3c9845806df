/*
 * Keeps an object's place in the level up to date: the grid cells it blocks, the one cell it holds
 * by position, its message balloons and its membership in a controller. The blocked cells are
 * derived from the obstruct points, world position and visibility, so whatever changes one of
 * these has to be followed by CalcSpriteObstructs. Locks are held as objects in members, and
 * replacing or clearing the member gives the cells up. The controller is shared among its members,
 * which enter and leave it through SetController.
 */
#include "source/cm/objects/Object.h"

#include <cmath>

#include "engine/framework/GameNode.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/feedback/BalloonDialog.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/ObjectController.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"

Object::Object() : SpriteExt(0.0f, 0.0f, nullptr), m_GroupHighlightSource("DEFAULT") {
    m_CursorRequest.SetOwner(this);
    BindLuaClass("Object");
}

// The copy starts outside any controller, with no position lock, obstruct locks, stock display or
// order, since those belong to the original's place in the level. The obstruct points are copied,
// but they block nothing until CalcSpriteObstructs runs for the copy.
Object::Object(const Object& other)
    : SpriteExt(other),
      Actor(),
      m_UseLargeClickArea(other.m_UseLargeClickArea),
      m_WorkPos(other.m_WorkPos),
      m_ObstructPoints(other.m_ObstructPoints),
      m_Stock(other.m_Stock),
      m_Selected(other.m_Selected),
      m_Clickable(other.m_Clickable),
      m_InputActive(other.m_InputActive),
      m_UsedInGameplay(other.m_UsedInGameplay),
      m_DoHighlight(other.m_DoHighlight),
      m_BlinkLikeProduct(other.m_BlinkLikeProduct),
      m_MouseState(other.m_MouseState),
      m_HighlightCurrentAlpha(other.m_HighlightCurrentAlpha),
      m_HighlightTargetAlpha(other.m_HighlightTargetAlpha),
      m_HighlightSound(other.m_HighlightSound),
      m_AlwaysLockObstructPoints(other.m_AlwaysLockObstructPoints),
      m_ProductGroup(other.m_ProductGroup),
      m_ProductPlace(other.m_ProductPlace),
      m_ProductPart(other.m_ProductPart),
      m_ProductChoice(other.m_ProductChoice),
      m_GroupHighlightSource("DEFAULT") {
    // What was waiting to be shown stays with the original.
    m_Stock.SetValues(other.m_Stock.GetValue(), other.m_Stock.GetDisplayedValue());
    // The request must name the copy, not the original, as its owner.
    m_CursorRequest.SetOwner(this);
    BindLuaClass("Object");
}

Object::~Object() {
    // The controller keeps plain pointers and may outlive this object through its other members,
    // so the entry has to go now.
    if (m_Controller) m_Controller->RemoveObject(this);
    const KX::LuaVar table = GetTable();
    const KX::LuaVar dialogs = table.IsTable() ? table.Get("messageDialogs") : KX::LuaVar();
    // Balloons are separate nodes listed in the script table, so they are marked obsolete here.
    // Entries that are not nodes are passed over.
    for (KX::LuaTableIterator it(dialogs), end; dialogs.IsTable() && it != end; it.Next()) {
        KX::GameNode* node = nullptr;
        if (it.Value().TryToObject(node) && node) node->SetObsolete(true);
    }
    if (m_StockDisplay) {
        m_StockDisplay->SetObsolete(true);
        m_StockDisplay = nullptr;
    }
    m_CursorRequest.Clear();
}

// ---------------------------------------------------------------------------
// Sprite overrides that belong to no other concern

void Object::SetVisible(bool visible) {
    // The base call comes first because CalcSpriteObstructs reads the new visibility.
    SpriteExt::SetVisible(visible);
    CalcSpriteObstructs();
}

void Object::UpdateShadowPosition() {
    SpriteExt::UpdateShadowPosition();
    CalcMessagePosition();
}

// ---------------------------------------------------------------------------
// Grid

void Object::CalcSpriteObstructs() {
    // Clearing before the checks means that each early return leaves the object blocking nothing,
    // which is how hiding it frees its cells.
    m_ObstructLocks.Clear();
    Grid* grid = GetLevelGrid();
    // A cell size of zero would otherwise be a divisor below.
    if (!grid || grid->GetCellWidth() == 0 || grid->GetCellHeight() == 0) return;
    // A fully transparent object counts as hidden. m_AlwaysLockObstructPoints keeps the cells
    // blocked in both cases.
    const bool shown = IsVisible() && GetColor().alpha > 0.0f;
    if (!shown && !m_AlwaysLockObstructPoints) return;
    // The fraction is dropped after the offset is added: world x 110 with cells 20 wide and offset
    // 3 gives 8.5, so column 8. An obstruct point with x -1 then blocks column 7.
    const int32_t baseX =
        static_cast<int32_t>(GetWorldX() / static_cast<float>(grid->GetCellWidth()) + grid->GetOffset().x);
    const int32_t baseY =
        static_cast<int32_t>(GetWorldY() / static_cast<float>(grid->GetCellHeight()) + grid->GetOffset().y);
    for (const GridPoint& point : m_ObstructPoints) {
        const int32_t x = baseX + point.x;
        const int32_t y = baseY + point.y;
        // Points that fall outside the grid are skipped, so an object at the border blocks just
        // the cells that exist.
        if (grid->IsValid(x, y)) m_ObstructLocks.PushBack(GridNodeLock(0, x, y));
    }
}

void Object::SetObstructPoints(const KX::KXVector<GridPoint>& points) {
    m_ObstructPoints = points;
    CalcSpriteObstructs();
}

void Object::SetPositionLock(const Target& target) {
    GridNode* node = target.GetGridNode();
    // The new lock is taken before the old one goes, so a cell locked again
    // never reads as free in between.
    std::shared_ptr<GridNodeLock> previous = m_PositionLock;
    m_PositionLock = node ? std::make_shared<GridNodeLock>(2, node->GetX(), node->GetY()) : nullptr;
    previous.reset();
}

// Looks up the cell under the object's world position, not under its work position, which is what
// GetTarget hands out. Null without a grid.
GridNode* Object::GetGridNode() {
    Grid* grid = GetLevelGrid();
    return grid ? grid->GetNodeAt(GetPosition()) : nullptr;
}

// ---------------------------------------------------------------------------
// Bounds and message balloons

KX::Rectf Object::GetTotalBounds(KX::GameNode* relativeTo) {
    // Turns corners into origin and size: minX 10 and maxX 50 become x 10 and width 40.
    const KX::BoundingBox box = GetBoundingRectRelativeTo(true, true, relativeTo);
    return KX::Rectf(box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY);
}

void Object::CalcMessagePosition() {
    const KX::LuaVar table = GetTable();
    const KX::LuaVar dialogs = table.IsTable() ? table.Get("messageDialogs") : KX::LuaVar();
    if (!dialogs.IsTable()) return;
    const KX::Pointf anchor = GetAnchor().GetPoint();
    // The point is halfway across the sprite and 6 units along y, measured from the anchor: width
    // 80 with anchor (30, 100) gives (10, -94).
    const KX::Pointf offset(GetWidth() * 0.5f - anchor.x, 6.0f - anchor.y);
    const KX::Pointf screen = GetScreenLocation();
    for (KX::LuaTableIterator it(dialogs), end; it != end; it.Next()) {
        BalloonDialog* balloon = nullptr;
        if (it.Value().TryToObject(balloon) && balloon) balloon->PlaceAt(offset, screen);
    }
}

// ---------------------------------------------------------------------------
// Hooks with nothing to do in a plain object

void Object::SetDirection(int32_t) {}
void Object::OnCreate() {}
void Object::OnLink() {}
void Object::HandleTrigger(const KX::utf8string&, const KX::LuaVar&) {}
bool Object::OnMessageClick(const KX::utf8string&, const KX::utf8string&) { return false; }
void Object::SetUsedInGameplay(bool used) { m_UsedInGameplay = used; }

// ---------------------------------------------------------------------------
// Controller

std::shared_ptr<ObjectController> Object::GetController() {
    if (!m_Controller) {
        m_Controller = std::make_shared<ObjectController>();
        // Added directly instead of through SetController, which would take the object out of a
        // previous group first.
        m_Controller->AddObject(this);
    }
    return m_Controller;
}

void Object::SetController(const std::shared_ptr<ObjectController>& controller) {
    // Held across the change: this object may be the last holder of the old one.
    const std::shared_ptr<ObjectController> previous = m_Controller;
    // Leaving before joining keeps the object from being listed twice. Setting the same controller
    // again moves it to the end of the list, which can change the first member, whose hooks answer
    // for the group.
    if (previous) previous->RemoveObject(this);
    m_Controller = controller;
    if (controller) controller->AddObject(this);
}

void Object::AddObjectToController(Object* other) {
    // GetController makes the group if there is none yet, so this object comes first in a new
    // group and the other after it.
    if (other) other->SetController(GetController());
}

void Object::RemoveObjectFromController(Object* other) {
    // The other object is then without a group until its own GetController makes a new one.
    if (other) other->SetController(nullptr);
}
