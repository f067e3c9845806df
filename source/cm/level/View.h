#pragma once
// View: the level's camera. It draws nothing itself: it moves and scales the
// layers registered with it so that a level point shows at the centre of a
// screen rectangle at a zoom, and, while clamping is on, never shows
// anything outside the level's play area. The first registered layer's
// scale is the scale the view works with.

#include "engine/core/KXVector.h"
#include "engine/framework/GameNode.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"

namespace KX {
class Sprite;
}

class Level;

class View : public KX::GameNode {
public:
    static constexpr float kMinZoom = 0.01f;
    static constexpr float kMaxZoom = 2.0f;

    View() = default;
    ~View() override;

    void SetLevel(Level* level) { m_Level = level; }
    Level* GetLevel() const { return m_Level; }
    // Not retained: the level owns its layers and outlives its view.
    void AddLayer(KX::Sprite* layer);
    const KX::KXVector<KX::Sprite*>& GetLayers() const { return m_Layers; }
    void SetScreenRect(const KX::Rectf& rect) { m_ScreenRect = rect; }
    const KX::Rectf& GetScreenRect() const { return m_ScreenRect; }
    void SetClampToPlayArea(bool clamp) { m_ClampToPlayArea = clamp; }
    bool GetClampToPlayArea() const { return m_ClampToPlayArea; }

    void SetPosition(const KX::Pointf& point) { SetViewPosition(point.x, point.y); }
    // Without a registered layer there is no scale to work with: the view
    // only stores the point (and the zoom) until layers arrive.
    void SetViewPosition(float x, float y);
    void SetZoom(float zoom);
    void MoveLayers(float x, float y);

    const KX::Pointf& GetPosition() const { return m_Position; }
    float GetZoom() const { return m_Zoom; }

private:
    Level* m_Level = nullptr;
    KX::KXVector<KX::Sprite*> m_Layers;
    KX::Rectf m_ScreenRect{0.0f, 0.0f, 0.0f, 0.0f};
    KX::Pointf m_Position{0.0f, 0.0f};
    float m_Zoom = 1.0f;
    float m_MinZoom = kMinZoom;
    float m_MaxZoom = kMaxZoom;
    bool m_ClampToPlayArea = true;
};
