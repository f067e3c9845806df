/*
 * Turns a script description, or image data already at hand, into a list of frames, each with a
 * rectangle and a scale. Setup makes the frames but attaches no image data; a grid's cells are cut
 * later, in SetFrameImageData, because their size depends on the picture's. The constructor taking
 * image data does both at once. m_Columns carries the choice of layout: above 0 CutGridCell sets
 * the rectangles, at -1 those read from the script stay.
 */
#include "engine/graphics/Image.h"

#include <algorithm>

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/iRenderTarget.h"
#include "engine/math/Rectangle_t.h"
#include "engine/script/LuaVar.h"

namespace KX {

namespace {

// A frame rectangle: "x" (else [1]), "y" ([2]), "width|w" ([3]),
// "height|h" ([4]), numbers only, truncated; then the edge keys "minX",
// "minY", "maxX", "maxY", each placing that edge at its value (a negative
// width or height extends the rectangle to the left or upwards).
Rectangle_t<int> ReadFrameRect(const LuaVar& table) {
    Rectangle_t<int> r;
    if (!table.IsTable()) return r;
    // A named key wins; the list position is read only when the key gives no integer.
    if (!table.TryGetInt("x", r.x)) table.TryGetIntAt(1, r.x);
    if (!table.TryGetInt("y", r.y)) table.TryGetIntAt(2, r.y);
    if (!table.TryGetInt("width|w", r.width)) table.TryGetIntAt(3, r.width);
    if (!table.TryGetInt("height|h", r.height)) table.TryGetIntAt(4, r.height);
    int v = 0;
    // The width stays as read and x moves. With width 8, maxX 20 gives x = 12; with width -4, minX
    // 10 gives x = 14, so the rectangle reaches back to 10. The max keys come last and so win over
    // the min keys.
    if (table.TryGetInt("minX", v)) r.x = r.width >= 0 ? v : v - r.width;
    if (table.TryGetInt("minY", v)) r.y = r.height >= 0 ? v : v - r.height;
    if (table.TryGetInt("maxX", v)) r.x = r.width >= 0 ? v - r.width : v;
    if (table.TryGetInt("maxY", v)) r.y = r.height >= 0 ? v - r.height : v;
    return r;
}

}  // namespace

Image::Image() = default;

Image::Image(const std::shared_ptr<ImageData>& imageData, int frameCount, int columns) : m_Columns(columns) {
    // The frames must exist before cutting, since CutGridCell works out its rows from their
    // number.
    SetFrameCount(frameCount);
    if (m_Frames.Count() == 0) return;
    for (int i = 0; i < m_Frames.Count(); ++i) {
        m_Frames[i]->SetImageData(imageData);
        if (columns > 0 && imageData) {
            CutGridCell(*m_Frames[i], i, *imageData);
            m_Frames[i]->SetScale(m_Scale);
        }
    }
}

Image::Image(const Image& other)
    : BaseObject(), m_FilePath(other.m_FilePath), m_Columns(other.m_Columns), m_Scale(other.m_Scale) {
    // Frames are copied one by one, so giving a frame of the copy another rectangle leaves the
    // source image's frame alone.
    for (int i = 0; i < other.m_Frames.Count(); ++i)
        m_Frames.PushBack(std::make_shared<ImageFrame>(*other.m_Frames[i]));
}

Image::~Image() = default;

int Image::GetBuiltForWidth() const {
    // The game window is reached through the application; without one the
    // art is taken at its own size.
    const Application* application = Application::GetMain();
    if (!application || !application->GetGameWindow()) return 0;
    return application->GetGameWindow()->GetBuiltForWidth();
}

// Needs m_Columns above 0, which both callers check. Five frames in 4 columns take (5 + 3) / 4 = 2
// rows; a 256 x 128 picture then has cells of 64 x 64, and index 4 lands at (0, 64). Division
// drops remainders, so leftover pixels at the right and bottom belong to no cell.
void Image::CutGridCell(ImageFrame& frame, int index, const ImageData& imageData) const {
    const int frames = std::max(1, int(m_Frames.Count()));
    const int rows = (frames + m_Columns - 1) / m_Columns;
    const int cellWidth = int(imageData.GetWidth()) / m_Columns;
    const int cellHeight = rows > 0 ? int(imageData.GetHeight()) / rows : 0;
    frame.SetRect(index % m_Columns * cellWidth, index / m_Columns * cellHeight, cellWidth, cellHeight, 0, 0, 0, 0, 0,
                  0);
}

// Replaces the whole list; 0 or less leaves it empty. New frames take the current m_FilePath, so
// the path has to be set first.
void Image::SetFrameCount(int n) {
    m_Frames.Clear();
    for (int i = 0; i < n; ++i) m_Frames.PushBack(std::make_shared<ImageFrame>(m_FilePath));
}

std::shared_ptr<ImageFrame> Image::GetFrame(int index) const {
    if (index < 0 || index >= m_Frames.Count()) return nullptr;
    return m_Frames[index];
}

utf8string Image::GetFrameFileName(int index) const {
    if (index < 0 || index >= m_Frames.Count()) return utf8string();
    return m_Frames[index]->GetFilePath();
}

void Image::SetFrameImageData(const std::shared_ptr<ImageData>& imageData, int index) {
    if (m_Frames.Count() == 0 || index < 0 || index >= m_Frames.Count()) return;
    ImageFrame& frame = *m_Frames[index];
    frame.SetImageData(imageData);
    // Null image data reaches the frame but leaves its old rectangle.
    if (imageData && m_Columns > 0) {
        CutGridCell(frame, index, *imageData);
        frame.SetScale(m_Scale);
    }
}

std::shared_ptr<Graphics> Image::CreateGraphics() const {
    std::shared_ptr<iRenderTarget> target;
    if (m_Frames.Count() > 0 && m_Frames[0]->GetImageData())
        target = std::dynamic_pointer_cast<iRenderTarget>(m_Frames[0]->GetImageData());
    return std::make_shared<Graphics>(Renderer::GetApplicationRenderer(), target);
}

void Image::Setup(const LuaVar& description) {
    m_Scale = 1.0f;
    float createdWidth = 0.0f;
    // A zero width would divide by zero below. Art created 2048 wide for a game built for 1024
    // gets scale 0.5.
    if (description.TryGetFloat("createdWidth", createdWidth) && createdWidth != 0.0f) {
        const int builtFor = GetBuiltForWidth();
        if (builtFor > 0) m_Scale = float(builtFor) / createdWidth;
    }

    const LuaVar list = description.Get("f");
    if (list.IsTable()) {
        m_Columns = -1;
        m_Frames.Clear();
        const int count = list.GetLength();
        for (int i = 1; i <= count; ++i) {
            const LuaVar entry = list.Get(i);
            const Rectangle_t<int> rect = ReadFrameRect(entry);
            utf8string path = m_FilePath;
            // Sizes default in a chain, so the reading order matters: sw falls back to the
            // rectangle's width, and ow, set further down, to the sw just read. Width 32 with sw
            // 40 and no ow gives ow 40.
            int sw = rect.width, sh = rect.height, rx = 0, ry = 0;
            if (entry.IsTable()) {
                entry.TryGetString("filePath", path);
                entry.TryGetInt("sw", sw);
                entry.TryGetInt("sh", sh);
            }
            int ow = sw, oh = sh;
            if (entry.IsTable()) {
                entry.TryGetInt("ow", ow);
                entry.TryGetInt("oh", oh);
                entry.TryGetInt("rx", rx);
                entry.TryGetInt("ry", ry);
            }
            m_Frames.PushBack(
                std::make_shared<ImageFrame>(path, rect.x, rect.y, rect.width, rect.height, sw, sh, rx, ry, ow, oh));
        }
    } else {
        int columns = 1;
        description.TryGetInt("cols", columns);
        int frames = columns;
        const bool hasFrames = description.TryGetInt("frames", frames);
        int rows = 0;
        const bool hasRows = description.TryGetInt("rows", rows);
        // Frames and rows together override cols, rounded up: 10 frames in 3 rows give (10 + 2) /
        // 3 = 4 columns. Rows 3 and cols 4 without frames give 12 frames.
        if (hasFrames && hasRows && rows > 0) columns = (frames + rows - 1) / rows;
        if (!hasFrames && hasRows) frames = columns * rows;
        m_Columns = columns;
        // At least one full row is made: cols 4 with frames 2 gives 4 frames.
        SetFrameCount(std::max(frames, columns));
    }

    float w = 0.0f, h = 0.0f;
    if (description.Get("w").IsNumber() && description.Get("h").IsNumber() && description.TryGetFloat("w", w) &&
        description.TryGetFloat("h", h)) {
        for (int i = 0; i < m_Frames.Count(); ++i) m_Frames[i]->SetFullSize(int(w), int(h));
    }
    for (int i = 0; i < m_Frames.Count(); ++i) m_Frames[i]->SetScale(m_Scale);
}

}  // namespace KX

namespace KX {

std::shared_ptr<Image> Renderer::CreateImage(const utf8string& name, int32_t pixelState, int32_t width, int32_t height,
                                             ePixelFormat format, int32_t frameCount, int32_t columns,
                                             bool registerImage) {
    std::shared_ptr<ImageData> data = CreateImageData(name, pixelState, width, height, format, 0, registerImage);
    // Without image data the caller gets null, not an image with empty frames.
    if (!data) return nullptr;
    return std::make_shared<Image>(data, frameCount, columns);
}

}  // namespace KX
