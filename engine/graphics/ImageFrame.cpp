/*
 * Keeps a frame's source rectangle in pixels beside its logical sizes and offset, and derives
 * texture coordinates from the rectangle. SetRect and the constructors that receive image data end
 * in UpdateTextureCoordinates, which divides by the texture's size rather than the picture's. A
 * frame built from a path keeps its coordinates at 0, 0, 1, 1 until SetImageData supplies
 * something to divide by. SetScale and SetFullSize touch logical values only, so the coordinates
 * stay valid after them.
 */
#include "engine/graphics/ImageFrame.h"

#include <cmath>

#include "engine/graphics/ImageData.h"

namespace KX {

namespace {
// Absorbs rounding in the divisions; on a 2048-texel texture it amounts to about two texels, so a
// frame one texel short still covers.
constexpr float kCoverTolerance = 0.001f;
}

ImageFrame::ImageFrame(const utf8string& filePath) : m_FilePath(filePath) {}

ImageFrame::ImageFrame(const std::shared_ptr<ImageData>& imageData) : m_ImageData(imageData) {
    if (!imageData) return;
    m_Width = m_DrawnWidth = m_FullWidth = int(imageData->GetWidth());
    m_Height = m_DrawnHeight = m_FullHeight = int(imageData->GetHeight());
    UpdateTextureCoordinates();
}

ImageFrame::ImageFrame(const std::shared_ptr<ImageData>& imageData, int x, int y, int width, int height, int sw, int sh,
                       int rx, int ry, int ow, int oh)
    : m_ImageData(imageData) {
    if (imageData) {
        // Zero must be replaced before SetRect, which takes a width of 0 literally and would
        // derive the drawn width from rx alone.
        if (width == 0) width = int(imageData->GetWidth());
        if (height == 0) height = int(imageData->GetHeight());
    }
    SetRect(x, y, width, height, sw, sh, rx, ry, ow, oh);
}

ImageFrame::ImageFrame(const utf8string& filePath, int x, int y, int width, int height, int sw, int sh, int rx, int ry,
                       int ow, int oh)
    : m_FilePath(filePath),
      m_X(x),
      m_Y(y),
      m_Width(width),
      m_Height(height),
      m_DrawnWidth(sw),
      m_DrawnHeight(sh),
      m_FullWidth(ow),
      m_FullHeight(oh),
      m_OffsetX(rx),
      m_OffsetY(ry) {}

// The picture is shared, not duplicated; the base starts fresh instead of being copied from the
// other frame.
ImageFrame::ImageFrame(const ImageFrame& other)
    : BaseObject(),
      m_FilePath(other.m_FilePath),
      m_ImageData(other.m_ImageData),
      m_X(other.m_X),
      m_Y(other.m_Y),
      m_Width(other.m_Width),
      m_Height(other.m_Height),
      m_DrawnWidth(other.m_DrawnWidth),
      m_DrawnHeight(other.m_DrawnHeight),
      m_FullWidth(other.m_FullWidth),
      m_FullHeight(other.m_FullHeight),
      m_OffsetX(other.m_OffsetX),
      m_OffsetY(other.m_OffsetY),
      m_U(other.m_U),
      m_V(other.m_V),
      m_DU(other.m_DU),
      m_DV(other.m_DV) {}

ImageFrame::~ImageFrame() = default;

void ImageFrame::SetImageData(const std::shared_ptr<ImageData>& imageData) {
    m_ImageData = imageData;
    UpdateTextureCoordinates();
}

void ImageFrame::SetRect(int x, int y, int width, int height, int sw, int sh, int rx, int ry, int ow, int oh) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    m_OffsetX = rx;
    m_OffsetY = ry;
    m_DrawnWidth = sw ? sw : width + rx;
    m_DrawnHeight = sh ? sh : height + ry;
    // Must follow the drawn size, its fallback: width 50 and rx 10 with sw and ow 0 give 60 for
    // both.
    m_FullWidth = ow ? ow : m_DrawnWidth;
    m_FullHeight = oh ? oh : m_DrawnHeight;
    UpdateTextureCoordinates();
}

void ImageFrame::SetFullSize(int w, int h) {
    m_FullWidth = w ? w : m_DrawnWidth;
    m_FullHeight = h ? h : m_DrawnHeight;
}

// Truncation is stored, so scaling back does not restore a value: 5 by 0.5 becomes 2, then by 2
// becomes 4.
void ImageFrame::SetScale(float s) {
    m_DrawnWidth = int(float(m_DrawnWidth) * s);
    m_DrawnHeight = int(float(m_DrawnHeight) * s);
    m_FullWidth = int(float(m_FullWidth) * s);
    m_FullHeight = int(float(m_FullHeight) * s);
    m_OffsetX = int(float(m_OffsetX) * s);
    m_OffsetY = int(float(m_OffsetY) * s);
}

bool ImageFrame::IsUntrimmed() const {
    return m_FullWidth == m_Width && m_FullHeight == m_Height && m_FullWidth == m_DrawnWidth &&
           m_FullHeight == m_DrawnHeight;
}

bool ImageFrame::CoversTextureWidth() const {
    return std::fabs(m_U) <= kCoverTolerance && std::fabs(m_DU - 1.0f) <= kCoverTolerance;
}

bool ImageFrame::CoversTextureHeight() const {
    return std::fabs(m_V) <= kCoverTolerance && std::fabs(m_DV - 1.0f) <= kCoverTolerance;
}

void ImageFrame::UpdateTextureCoordinates() {
    // Without image data, or with an empty texture, the previous coordinates remain and no
    // division by zero happens.
    if (!m_ImageData) return;
    const float tw = float(m_ImageData->GetTextureWidth());
    const float th = float(m_ImageData->GetTextureHeight());
    if (tw <= 0.0f || th <= 0.0f) return;
    m_U = float(m_X) / tw;
    m_V = float(m_Y) / th;
    // An extent, not the right edge: x 64 and width 128 in a 512 texture give m_U 0.125 and m_DU
    // 0.25.
    m_DU = float(m_Width) / tw;
    m_DV = float(m_Height) / th;
}

}  // namespace KX
