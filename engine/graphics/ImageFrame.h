#pragma once
// One frame of an image: a sub-rectangle of image data, the logical size and
// offset at which it is drawn, and its texture coordinates.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {

class ImageData;

class ImageFrame : public BaseObject {
public:
    // A file path alone: no image data, all values 0, texture coordinates 0, 0, 1, 1.
    explicit ImageFrame(const utf8string& filePath = utf8string());
    // The whole image data as one frame.
    explicit ImageFrame(const std::shared_ptr<ImageData>& imageData);
    // Image data with a source rectangle, full size (sw, sh), offset and size
    // (ow, oh): a width or height of 0 takes the image data's; then the
    // defaults of SetRect.
    ImageFrame(const std::shared_ptr<ImageData>& imageData, int x, int y, int width, int height, int sw, int sh, int rx,
               int ry, int ow, int oh);
    // A file path with values stored as given (no defaults) and no image data.
    ImageFrame(const utf8string& filePath, int x, int y, int width, int height, int sw, int sh, int rx, int ry, int ow,
               int oh);
    ImageFrame(const ImageFrame& other);
    ~ImageFrame() override;

    // Replaces the image data; with positive texture dimensions the texture
    // coordinates follow the current source rectangle.
    void SetImageData(const std::shared_ptr<ImageData>& imageData);
    // Source rectangle and offset; sw = sw or width + rx, sh = sh or height +
    // ry, ow = ow or sw, oh = oh or sh; then the texture coordinates.
    void SetRect(int x, int y, int width, int height, int sw, int sh, int rx, int ry, int ow, int oh);
    // ow = w or sw, oh = h or sh.
    void SetFullSize(int w, int h);
    // Multiplies sw, sh, ow, oh, rx and ry by s, truncating toward zero.
    void SetScale(float s);

    // rx, or ow - sw - rx when drawn mirrored horizontally.
    int GetOffsetX(bool mirrored) const { return mirrored ? m_FullWidth - m_DrawnWidth - m_OffsetX : m_OffsetX; }
    int GetOffsetY(bool mirrored) const { return mirrored ? m_FullHeight - m_DrawnHeight - m_OffsetY : m_OffsetY; }
    // Drawn at its pixel size with no trimmed border.
    bool IsUntrimmed() const;
    bool CoversTextureWidth() const;
    bool CoversTextureHeight() const;

    const utf8string& GetFilePath() const { return m_FilePath; }
    void SetFilePath(const utf8string& path) { m_FilePath = path; }
    const std::shared_ptr<ImageData>& GetImageData() const { return m_ImageData; }
    int GetX() const { return m_X; }
    int GetY() const { return m_Y; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // sw, sh: the drawn size of the frame's pixels in logical units.
    int GetDrawnWidth() const { return m_DrawnWidth; }
    int GetDrawnHeight() const { return m_DrawnHeight; }
    // ow, oh: the whole logical size, as everybody else sees the frame.
    int GetFullWidth() const { return m_FullWidth; }
    int GetFullHeight() const { return m_FullHeight; }
    int GetRawOffsetX() const { return m_OffsetX; }
    int GetRawOffsetY() const { return m_OffsetY; }
    float GetU() const { return m_U; }
    float GetV() const { return m_V; }
    float GetDU() const { return m_DU; }
    float GetDV() const { return m_DV; }

private:
    void UpdateTextureCoordinates();

    utf8string m_FilePath;
    std::shared_ptr<ImageData> m_ImageData;
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_DrawnWidth = 0;
    int m_DrawnHeight = 0;
    int m_FullWidth = 0;
    int m_FullHeight = 0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    float m_U = 0.0f;
    float m_V = 0.0f;
    float m_DU = 1.0f;
    float m_DV = 1.0f;
};

}  // namespace KX
