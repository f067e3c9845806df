#pragma once
// What sprites draw: a named list of frames laid over image data, either a
// grid (a sheet cut into equal cells, columns cells a row) or an explicit list
// of rectangles, each of which may come from a file of its own.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

namespace KX {

class Graphics;
class ImageData;
class ImageFrame;
class LuaVar;

class Image : public BaseObject {
public:
    // No frames, columns -1, scale 1.
    Image();
    // frameCount frames over the image data, cut into a grid when columns > 0.
    Image(const std::shared_ptr<ImageData>& imageData, int frameCount, int columns);
    // Same file path, columns and scale; each frame copied (sharing its image data).
    Image(const Image& other);
    ~Image() override;

    // Reads "createdWidth", "f" (explicit frames), "cols", "frames", "rows", "w", "h".
    virtual void Setup(const LuaVar& description);

    void SetFrameCount(int n);
    std::shared_ptr<ImageFrame> GetFrame(int index) const;
    std::shared_ptr<ImageFrame> GetFirstFrame() const { return GetFrame(0); }
    utf8string GetFrameFileName(int index) const;
    // Gives frame index the image data; a grid frame's cell is cut again.
    void SetFrameImageData(const std::shared_ptr<ImageData>& imageData, int index);
    // A drawing context that draws into the first frame's image data, when that
    // is a render target (else a context without target).
    std::shared_ptr<Graphics> CreateGraphics() const;

    int GetFrameCount() const { return int(m_Frames.Count()); }
    int GetColumns() const { return m_Columns; }
    float GetScale() const { return m_Scale; }
    const utf8string& GetFilePath() const { return m_FilePath; }
    void SetFilePath(const utf8string& path) { m_FilePath = path; }

protected:
    // The width the game's art was drawn for, from the game window; 0 when
    // there is no window.
    virtual int GetBuiltForWidth() const;

private:
    void CutGridCell(ImageFrame& frame, int index, const ImageData& imageData) const;

    utf8string m_FilePath;
    KXVector<std::shared_ptr<ImageFrame>> m_Frames;
    int m_Columns = -1;
    float m_Scale = 1.0f;
};

}  // namespace KX
