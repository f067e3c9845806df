#include "source/cm/level/View.h"

#include <algorithm>

#include "engine/widgets/Sprite.h"
#include "source/cm/level/Level.h"

View::~View() { m_Layers.Clear(); }

void View::AddLayer(KX::Sprite* layer) { m_Layers.PushBack(layer); }

void View::SetViewPosition(float x, float y) {
    m_Position = KX::Pointf(x, y);
    if (m_Layers.IsEmpty() || !m_Layers[0]) return;
    const float kx = m_Layers[0]->GetScaleX();
    const float ky = m_Layers[0]->GetScaleY();
    const KX::Rectf& s = m_ScreenRect;
    const KX::Rectf area = m_Level ? m_Level->GetPlayArea() : KX::Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_ClampToPlayArea) {
        const float hx = s.width * 0.5f / kx;
        const float hy = s.height * 0.5f / ky;
        m_Position.x = area.x + hx >= x ? area.x + hx : std::min(x, area.x + area.width - hx);
        m_Position.y = area.y + hy >= y ? area.y + hy : std::min(y, area.y + area.height - hy);
    }
    // The layers follow the point asked for; clamping them below gives the
    // same place as the clamped position whenever the scaled area covers the
    // screen rectangle.
    float lx = s.x + s.width * 0.5f - kx * x;
    float ly = s.y + s.height * 0.5f - ky * y;
    if (m_ClampToPlayArea) {
        const float lowX = s.x + s.width - (area.width * kx + area.x * kx);
        const float highX = s.x - area.x * kx;
        lx = lowX >= lx ? lowX : std::min(lx, highX);
        const float lowY = s.y + s.height - (area.height * ky + area.y * ky);
        const float highY = s.y - area.y * ky;
        ly = lowY >= ly ? lowY : std::min(ly, highY);
    }
    MoveLayers(lx, ly);
}

void View::SetZoom(float zoom) {
    // Written so that a value that is not a number becomes the largest zoom.
    if (m_MinZoom >= zoom)
        zoom = m_MinZoom;
    else if (!(m_MaxZoom >= zoom))
        zoom = m_MaxZoom;
    m_Zoom = zoom;
    for (KX::Sprite* layer : m_Layers) {
        if (layer) layer->SetUniformScale(zoom);
    }
    SetViewPosition(m_Position.x, m_Position.y);
}

void View::MoveLayers(float x, float y) {
    for (KX::Sprite* layer : m_Layers) {
        if (layer) layer->SetLocation(x, y);
    }
}
