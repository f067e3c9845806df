// Where a level sprite stands and how it is drawn: its world position through
// its parents, its floor, its place among the game layer's children (kept
// sorted by world floor one move at a time), the render-setting changes its
// shadow follows, the drawing of its body with its layer images, and the hit
// test.

#include <lua5.1/lua.hpp>

#include <cmath>
#include <typeinfo>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/math/Quad.h"
#include "engine/script/Lua.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

bool ParentIsGameLayer(const KX::GameNode& node) {
    const Level* level = GetCurrentLevel();
    const KX::GameNode* parent = node.GetParent();
    return level && parent && parent == static_cast<const KX::GameNode*>(level->GetGameLayer());
}

// A sprite whose world floor rose can only have to move towards the end of
// the list, one whose floor fell only towards the front.
void MoveByFloorChange(SpriteExt& sprite, float change) {
    KX::GameNode* parent = sprite.GetParent();
    if (!parent) return;
    if (change > 0.0f) {
        sprite.MoveAmongSiblingsByFloor(sprite.GetWorldFloor(), sprite.GetNextSibling());
    } else if (change < 0.0f) {
        sprite.MoveAmongSiblingsByFloor(sprite.GetWorldFloor(), parent->GetFirstChild());
    }
}

void ResortAfterWorldFloorChange(SpriteExt& sprite, float worldFloorBefore) {
    const float change = sprite.GetWorldFloor() - worldFloorBefore;
    if (change != 0.0f && ParentIsGameLayer(sprite)) MoveByFloorChange(sprite, change);
}

// Most siblings in a level are plain sprites: their exact type is told
// apart faster than a cast searches the class tree.
SpriteExt* AsSpriteExt(KX::GameNode* node) {
    if (typeid(*node) == typeid(SpriteExt)) return static_cast<SpriteExt*>(node);
    return dynamic_cast<SpriteExt*>(node);
}

// Where a walk over the siblings stopped: the first sibling whose world
// floor is not below the sprite's (null when the list ended first) and the
// node just before it in the list, when the walk knows it.
struct WalkStop {
    KX::GameNode* stop = nullptr;
    KX::GameNode* previous = nullptr;
    bool previousKnown = false;
};

// Walks from `start` (whose predecessor is `beforeStart` when known), passing
// over obsolete siblings; a NaN on either side stops the walk too. The walk
// ends at the sprite itself when it is meant to move only towards the front.
WalkStop FirstNotBelow(float floor, KX::GameNode* start, KX::GameNode* beforeStart, bool beforeStartKnown,
                       const SpriteExt* self, bool stopAtSelf) {
    WalkStop result;
    result.previous = beforeStart;
    result.previousKnown = beforeStartKnown;
    for (KX::GameNode* node = start; node; node = node->GetNextSibling()) {
        if (node == self) {
            if (stopAtSelf) {
                result.stop = node;
                return result;
            }
        } else if (!node->IsObsolete()) {
            SpriteExt* sibling = AsSpriteExt(node);
            if (!(floor > (sibling ? sibling->GetWorldFloor() : 0.0f))) {
                result.stop = node;
                return result;
            }
        }
        result.previous = node;
        result.previousKnown = true;
    }
    return result;
}

// Re-links the sprite just before the stop (last when there is none). The
// walk's own knowledge of the stop's predecessor spares the list a second
// search for it.
void LinkBefore(SpriteExt& sprite, KX::GameNode* parent, const WalkStop& at) {
    if (at.stop == &sprite) return;
    if (!at.previousKnown) {
        if (at.stop) {
            KX::GameNode::InsertBefore(at.stop, &sprite);
        } else {
            KX::GameNode::AppendChild(parent, &sprite);
        }
    } else if (at.previous == &sprite) {
        return;  // already in place
    } else if (!at.previous) {
        KX::GameNode::PrependChild(parent, &sprite);
    } else {
        KX::GameNode::InsertAfter(at.previous, &sprite);
    }
}

// The sprite a world position is counted from: a sprite parent other than
// the game layer, whose ground every level sprite shares.
const SpriteExt* WorldParent(const SpriteExt& sprite) {
    const auto* parent = dynamic_cast<const SpriteExt*>(sprite.GetParent());
    const Level* level = GetCurrentLevel();
    if (!parent || (level && parent == level->GetGameLayer())) return nullptr;
    return parent;
}

}  // namespace

// ---------------------------------------------------------------------------
// Positions

void SpriteExt::SetX(float x) {
    m_WorldPosition.x = x;
    SyncPosition();
    CalcSpriteObstructs();
}

void SpriteExt::SetY(float y) {
    const float change = y - GetY();
    m_WorldPosition.y = y;
    if (ParentIsGameLayer(*this)) MoveByFloorChange(*this, change);
    SyncPosition();
    CalcSpriteObstructs();
    // A fixed floor keeps the sprite's depth where it was.
    if (m_FixedFloor) SetFloor(GetFloor() - change);
}

void SpriteExt::SyncPosition() {
    // Written so that a NaN on either side counts as a difference.
    if (GetX() == m_WorldPosition.x && GetY() == m_WorldPosition.y) return;
    KX::BorderSprite::SetX(m_WorldPosition.x);
    KX::BorderSprite::SetY(m_WorldPosition.y);
    UpdateShadowPosition();
}

float SpriteExt::GetWorldX() const {
    const SpriteExt* parent = WorldParent(*this);
    return (parent ? parent->GetWorldX() : 0.0f) + m_WorldPosition.x;
}

float SpriteExt::GetWorldY() const {
    const SpriteExt* parent = WorldParent(*this);
    return (parent ? parent->GetWorldY() : 0.0f) + m_WorldPosition.y;
}

// ---------------------------------------------------------------------------
// Floors and depth order

float SpriteExt::GetFloor() { return m_Floor; }

float SpriteExt::GetWorldFloor() { return m_WorldPosition.y - GetAnchor().y + GetHeight() + GetFloor(); }

void SpriteExt::SetFloor(float floor) {
    const float change = floor - m_Floor;
    m_Floor = floor;
    UpdateDepthOrder(change, true);
    OnFloorChanged(change);
}

void SpriteExt::SetWorldFloor(float worldFloor) {
    SetFloor(worldFloor - m_WorldPosition.y + GetAnchor().y - GetHeight());
}

void SpriteExt::OnFloorChanged(float) {}

void SpriteExt::MoveAmongSiblingsByFloor(float floor, KX::GameNode* start) {
    KX::GameNode* parent = GetParent();
    if (!start || !parent || IsObsolete()) return;
    // The two starts the sorting uses have a predecessor known without a search.
    const bool fromFirst = start == parent->GetFirstChild();
    const bool fromNext = start == GetNextSibling();
    const WalkStop at = FirstNotBelow(floor, start, fromNext ? this : nullptr, fromFirst || fromNext, this, true);
    LinkBefore(*this, parent, at);
}

void SpriteExt::UpdateDepthOrder(float change, bool onlyInGameLayer) {
    if (!GetParent()) return;
    if (onlyInGameLayer && !ParentIsGameLayer(*this)) return;
    MoveByFloorChange(*this, change);
}

void SpriteExt::ResortByFloor(float floor, bool onlyInGameLayer) {
    KX::GameNode* parent = GetParent();
    if (!parent || IsObsolete()) return;
    if (onlyInGameLayer && !ParentIsGameLayer(*this)) return;
    // A whole search: stopping at the sprite itself would leave a sprite that
    // stands first in front of every sibling, whatever its floor.
    LinkBefore(*this, parent, FirstNotBelow(floor, parent->GetFirstChild(), nullptr, true, this, false));
}

KX::GameNode* SpriteExt::AddChild(KX::GameNode* child) {
    KX::GameNode* added = KX::BorderSprite::AddChild(child);
    auto* sprite = dynamic_cast<SpriteExt*>(child);
    if (sprite && sprite->GetParent() == this && ParentIsGameLayer(*sprite)) {
        sprite->MoveAmongSiblingsByFloor(sprite->GetWorldFloor(), GetFirstChild());
    }
    return added;
}

void SpriteExt::SetImage(const std::shared_ptr<KX::Image>& image) {
    const std::shared_ptr<KX::Image>& current = GetImage();
    std::shared_ptr<KX::ImageFrame> before = current ? current->GetFirstFrame() : nullptr;
    std::shared_ptr<KX::ImageFrame> after = image ? image->GetFirstFrame() : nullptr;
    // Only a new size can move the bottom edge.
    const bool sameSize = before && after && before->GetFullWidth() == after->GetFullWidth() &&
                          before->GetFullHeight() == after->GetFullHeight();
    if (sameSize) {
        KX::BorderSprite::SetImage(image);
        return;
    }
    const float worldFloor = GetWorldFloor();
    KX::BorderSprite::SetImage(image);
    ResortAfterWorldFloorChange(*this, worldFloor);
}

// ---------------------------------------------------------------------------
// Render settings and flags the shadow follows

void SpriteExt::SetAlpha(float alpha) {
    KX::BorderSprite::SetAlpha(alpha);
    if (m_Shadow) m_Shadow->SetAlpha(alpha);
}

void SpriteExt::SetScaleX(float scale) {
    KX::BorderSprite::SetScaleX(scale);
    if (m_Shadow) m_Shadow->SetScaleX(scale);
}

void SpriteExt::SetScaleY(float scale) {
    KX::BorderSprite::SetScaleY(scale);
    if (m_Shadow) m_Shadow->SetScaleY(scale);
}

void SpriteExt::OnAnchorChanged() {
    UpdateOverheadPosition();
    CalcSpriteObstructs();
}

void SpriteExt::SetAnchorKind(int kind) {
    const float worldFloor = GetWorldFloor();
    KX::BorderSprite::SetAnchorKind(kind);
    ResortAfterWorldFloorChange(*this, worldFloor);
    if (m_Shadow) m_Shadow->SetAnchorKind(kind);
    OnAnchorChanged();
}

void SpriteExt::SetAnchor(const KX::AnchorPoint& anchor) {
    const float worldFloor = GetWorldFloor();
    KX::BorderSprite::SetAnchor(anchor);
    ResortAfterWorldFloorChange(*this, worldFloor);
    if (m_Shadow) m_Shadow->SetAnchor(anchor);
    OnAnchorChanged();
}

void SpriteExt::SetAnchorPosition(float x, float y) {
    const float worldFloor = GetWorldFloor();
    KX::BorderSprite::SetAnchorPosition(x, y);
    ResortAfterWorldFloorChange(*this, worldFloor);
    if (m_Shadow) m_Shadow->SetAnchorPosition(x, y);
    OnAnchorChanged();
}

void SpriteExt::SetObsolete(bool obsolete) {
    KX::BorderSprite::SetObsolete(obsolete);
    // Bringing a sprite back does not bring back a shadow dropped meanwhile.
    if (obsolete && m_Shadow) m_Shadow->SetObsolete(true);
}

void SpriteExt::SetVisible(bool visible) {
    KX::BorderSprite::SetVisible(visible);
    if (m_Shadow) m_Shadow->SetVisible(IsShadowShown());
}

// ---------------------------------------------------------------------------
// Drawing

void SpriteExt::Render(KX::Graphics& graphics) {
    const std::shared_ptr<KX::Image>& image = GetImage();
    if (!image) return;
    graphics.CopySettings(*this);
    RenderSprite(graphics);
    if (!m_LayerImages.IsEmpty()) {
        const int32_t frameIndex = GetFrame();
        const std::shared_ptr<KX::ImageFrame> body = image->GetFrame(frameIndex);
        const float x = GetX();
        const float y = GetY();
        for (const std::shared_ptr<KX::Image>& layer : m_LayerImages) {
            if (!body || !layer) continue;
            const std::shared_ptr<KX::ImageFrame> frame = layer->GetFrame(frameIndex);
            if (!frame) continue;
            // Centred on the body, bottom edges together.
            KX::BorderSprite::SetX(x + std::floor((body->GetFullWidth() - frame->GetFullWidth()) * 0.5f));
            KX::BorderSprite::SetY(y + float(body->GetFullHeight() - frame->GetFullHeight()));
            KX::BorderSprite::SetImageFrame(frame);
            RenderSprite(graphics);
        }
        KX::BorderSprite::SetX(x);
        KX::BorderSprite::SetY(y);
        KX::BorderSprite::SetImageFrame(body);
    }
    graphics.SetDrawn(true);
}

void SpriteExt::RenderSprite(KX::Graphics& graphics) { KX::BorderSprite::Render(graphics); }

// ---------------------------------------------------------------------------
// Hit test

bool SpriteExt::IsInside(float x, float y) {
    const KX::LuaVar& table = GetTable();
    lua_State* L = table.GetLuaState();
    if (m_CheckScriptIsInside && L) {
        KX::LuaStackGuard guard(L);
        const int base = lua_gettop(L);
        table.PushOn(L);
        if (lua_istable(L, -1)) {
            // Only the sprite's own table counts: a class's isInside is not
            // looked for, so that plain sprites stop asking after one miss.
            lua_pushliteral(L, "isInside");
            lua_rawget(L, -2);
            if (lua_isfunction(L, -1)) {
                lua_insert(L, -2);
                lua_pushnumber(L, x);
                lua_pushnumber(L, y);
                return IsTrue(KX::LuaVar::CallPrepared(table, 3, base));
            }
            m_CheckScriptIsInside = false;
        }
    }
    return DefaultIsInside(x, y);
}

bool SpriteExt::DefaultIsInside(float x, float y) {
    if (m_Overhead && m_Overhead->IsInside(x, y)) return true;
    const std::shared_ptr<KX::Quad>& quad = GetClipQuad();
    if (!quad) return false;
    const KX::Rectf bounds = quad->GetBounds();
    if (bounds.width <= 0.0f || bounds.height <= 0.0f) return false;
    const std::shared_ptr<KX::ImageFrame>& frame = GetImageFrame();
    if (!frame) return false;
    const KX::Pointf local = GlobalToLocal(x, y);
    const int px = int(local.x) - frame->GetRawOffsetX();
    const int py = int(local.y) - frame->GetRawOffsetY();
    return px >= 0 && px < frame->GetDrawnWidth() && py >= 0 && py < frame->GetDrawnHeight();
}

// ---------------------------------------------------------------------------
// Floater position

void SpriteExt::SetFloaterPositionX(float x) { m_FloaterPosition.x = x; }
void SpriteExt::SetFloaterPositionY(float y) { m_FloaterPosition.y = y; }

KX::Pointf SpriteExt::GetFloaterPosition() {
    if (m_FloaterPosition.x == 0.0f && m_FloaterPosition.y == 0.0f) return GetCenter();
    const KX::Pointf location = GetLocation();
    return KX::Pointf(location.x + m_FloaterPosition.x, location.y + m_FloaterPosition.y);
}
