#pragma once
// What the level sprite tests share: a started game with a level and its
// layers, resources answered from a set of names, and pictures of a given
// size that need no OpenGL.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/SpriteExt.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/WindowRenderer.h"

namespace SpriteExtTest {

class SpriteWorld {
public:
    SpriteWorld() : m_Saved(KX::GetWidgetServices()) {
        level = world.MakeLevel();
        KX::WidgetServices services = m_Saved;
        services.resourceExists = [this](const KX::utf8string& name, const KX::utf8string& section) {
            return resources.count(section.Bytes() + "/" + name.Bytes()) != 0;
        };
        KX::SetWidgetServices(services);
        tree = KX::AnimTree::GetGlobal();
        // Without a scene the level's animations hang nowhere: run them on
        // the application's tree, as a shown scene would.
        if (tree && level) tree->AtEnd(level->GetAnimationRoot());
    }
    ~SpriteWorld() { KX::SetWidgetServices(m_Saved); }

    // Resource "name" in "section" exists from now on.
    void Declare(const std::string& name, const std::string& section = std::string()) {
        resources.insert(section + "/" + name);
    }

    // A sprite at (x, y) added to the game layer.
    KX::SmartPtr<SpriteExt> Add(float x, float y, const std::shared_ptr<KX::Image>& image = nullptr) {
        KX::SmartPtr<SpriteExt> sprite(new SpriteExt(x, y, image));
        level->AddNode(KX::SmartPtr<KX::GameNode>(sprite.Get()));
        return sprite;
    }

    // A picture of one frame of that size, without pixels.
    std::shared_ptr<KX::Image> Picture(int width, int height) {
        auto data =
            std::make_shared<KX::test::RecordingImageData>(&renderer, "picture", uint32_t(width), uint32_t(height));
        return std::make_shared<KX::Image>(data, 1, 1);
    }

    // The application's tree advanced in steps of 10 ms (or the given
    // step) up to the given time.
    void AdvanceTo(int ms, int step = 10) {
        for (; now < ms; now += step) tree->Advance(step);
    }

    LevelTest::LevelWorld world;
    Level* level = nullptr;
    std::shared_ptr<KX::AnimTree> tree;
    std::set<std::string> resources;
    KX::test::RecordingRenderer renderer;
    int now = 0;

private:
    KX::WidgetServices m_Saved;
};

// A level drawn for real (Mesa under Xvfb) into a small window, one unit a
// pixel, read back after each frame.
class DrawnLevel {
public:
    static constexpr int kSize = 128;

    // False when no window could be opened (no display).
    bool Open() {
        if (!m_Window.IsOpen()) return false;
        renderer = std::make_unique<KX::TestSupport::WindowRenderer>(m_Window);
        renderer->SetPixelMetrics(kSize, kSize);
        return renderer->Initialize() == 0 && renderer->Reset() == 0;
    }

    // A picture of one colour (0xRRGGBB, opaque).
    std::shared_ptr<KX::Image> Solid(uint32_t rgb, int width, int height) {
        auto data = renderer->CreateImageData("solid", KX::ImageDataOpenGLES2::kDroppableCopy, width, height,
                                              KX::RGBA_32_8888, 0, true);
        if (!data->Lock(KX::Lockable::kWrite)) return nullptr;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = data->GetPixels() + size_t(y) * data->GetStride();
            for (int x = 0; x < width; ++x) {
                row[x * 4 + 0] = uint8_t(rgb >> 16);
                row[x * 4 + 1] = uint8_t(rgb >> 8);
                row[x * 4 + 2] = uint8_t(rgb);
                row[x * 4 + 3] = 255;
            }
        }
        data->Unlock();
        return std::make_shared<KX::Image>(data, 1, 1);
    }

    // One frame of the tree below root; then Pixel reads it as 0xRRGGBB.
    void Draw(KX::GameNode* root) {
        KX::TaskRender task(KX::SmartPtr<KX::GameNode>(root), renderer.get());
        renderer->BeginFrame();
        task.RenderOneFrame(renderer->GetBackBufferGraphics());
        std::shared_ptr<KX::ImageData> shot = renderer->Screenshot();
        m_Width = int(shot->GetWidth());
        m_Pixels.clear();
        if (shot->Lock(KX::Lockable::kRead)) {
            for (uint32_t y = 0; y < shot->GetHeight(); ++y) {
                const uint8_t* row = shot->GetPixels() + size_t(y) * shot->GetStride();
                m_Pixels.insert(m_Pixels.end(), row, row + size_t(m_Width) * 4);
            }
            shot->Unlock();
        }
        renderer->EndFrame();
    }

    uint32_t Pixel(int x, int y) const { return KX::TestSupport::GLWindow::PixelAt(m_Pixels, m_Width, x, y) >> 8; }

    // Whether two 0xRRGGBB colours agree within the rounding of blending.
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            if (d > 2 || d < -2) return false;
        }
        return true;
    }

    std::unique_ptr<KX::TestSupport::WindowRenderer> renderer;

private:
    KX::TestSupport::GLWindow m_Window{kSize, kSize};
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
};

}  // namespace SpriteExtTest
