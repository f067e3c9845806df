#pragma once
// The demo's screens as a player sees them, for the tests that look at its
// layout: a game with a real window (OpenGL under the virtual display) that
// fills the screen as a first start does, 2048 units across, whose content
// folder holds
// the demo's own pictures and fonts as the build draws them from their
// sources, with the demo's resource list, texts and descriptions read from
// the checkout; a node drawn as one frame and its pixels read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/ResourceManager.h"
#include "engine/widgets/Sprite.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace DemoDraw {

inline const std::string kDemoWindowedGame = std::string(GameTest::kHeadlessScript) +
                                             "{ name = 'GameWindow', width = 1024, height = 768, unitWidth = 2048, "
                                             "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

// The demo's game in a window of a size a player meets, "1024x768" (4:3, the
// game's own) or "1280x1024" (5:4, whose screen is 1920 units wide).
inline std::string WindowedGame(const std::string& size) {
    const std::string wide = size == "1280x1024" ? "1280, height = 1024" : "1024, height = 768";
    return std::string(GameTest::kHeadlessScript) + "{ name = 'GameWindow', width = " + wide +
           ", unitWidth = 2048, unitHeight = 1536 },\n{ name = 'Renderer' },\n";
}

// Appended to the demo's resource list: its pictures, their masks and fonts
// only, as the game of these tests has no sound.
inline const char* const kPicturesOnly = R"(
local kept = { builtForWidth = resourceList.builtForWidth, builtForHeight = resourceList.builtForHeight }
for _, entry in ipairs(resourceList) do
    if entry.class == "Image" or entry.class == "Mask" or entry.class == "Font" then kept[#kept + 1] = entry end
end
resourceList = kept
)";

struct DemoTurnFirst {
    KX::Test::DisplayTurn turn;
};

// A pixel as 0xRRGGBB.
using Rgb = uint32_t;

// Where a sprite is drawn, in screen units.
struct ScreenRect {
    float left, top, right, bottom;
    float MiddleX() const { return (left + right) / 2.0f; }
    float MiddleY() const { return (top + bottom) / 2.0f; }
};

inline ScreenRect ScreenPlaceOf(KX::Sprite* sprite) {
    const KX::Pointf a = sprite->LocalToGlobal(0.0f, 0.0f, true);
    const KX::Pointf b = sprite->LocalToGlobal(sprite->GetWidth(), sprite->GetHeight(), true);
    return {a.x, a.y, b.x, b.y};
}

class DemoWorld : private DemoTurnFirst, public ::testing::Test {
protected:
    DemoWorld() : DemoWorld(kDemoWindowedGame) {}
    // A game of that start script, for a test that needs more of the engine.
    explicit DemoWorld(const std::string& script) : world(script.c_str()) {}

    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_NE(world.App().GetRenderer(), nullptr) << "no OpenGL window";
        // The pictures and fonts the build made of the demo's sources.
        const char* binary = std::getenv("KX_BINARY_DIR");
        const std::filesystem::path drawn = std::filesystem::path(binary ? binary : ".") / "loose-content";
        ASSERT_TRUE(std::filesystem::exists(drawn / "art/button.png")) << "the demo's content is not built";
        for (const char* folder : {"art", "fonts"}) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            std::filesystem::create_directory_symlink(drawn / folder, folder);
        }
        GameTest::WriteWholeFile("script/Resources.lua", Checkout("content/script/Resources.lua") + kPicturesOnly);
        world.App().GetResourceManager()->Reload();
        for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua"}) RunCheckoutFile(file);
    }

    static std::string Checkout(const char* relative) {
        const char* root = std::getenv("KX_SOURCE_DIR");
        return GameTest::ReadWholeFile(std::string(root ? root : ".") + "/" + relative);
    }
    void RunCheckoutFile(const char* relative) { world.Run(Checkout(relative)); }

    // One frame of the tree below the node, read back.
    void Draw(KX::GameNode* root) {
        KX::Renderer* renderer = world.App().GetRenderer().get();
        KX::TaskRender task(KX::SmartPtr<KX::GameNode>(root), renderer);
        renderer->BeginFrame();
        task.RenderOneFrame(renderer->GetBackBufferGraphics());
        std::shared_ptr<KX::ImageData> shot = renderer->Screenshot();
        m_Pixels.clear();
        m_Width = m_Height = 0;
        if (shot && shot->Lock(KX::Lockable::kRead)) {
            m_Width = int(shot->GetWidth());
            m_Height = int(shot->GetHeight());
            for (int y = 0; y < m_Height; ++y) {
                const uint8_t* row = shot->GetPixels() + size_t(y) * shot->GetStride();
                m_Pixels.insert(m_Pixels.end(), row, row + size_t(m_Width) * 4);
            }
            shot->Unlock();
        }
        const auto& window = world.App().GetGameWindow();
        m_Scale = window && window->GetUnitWidth() > 0 ? float(m_Width) / window->GetUnitWidth() : 1.0f;
        renderer->EndFrame();
    }

    // The pixel at window pixel (x, y), from the top left; black outside.
    Rgb Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
        const uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
        return Rgb(p[0]) << 16 | Rgb(p[1]) << 8 | Rgb(p[2]);
    }
    // Window pixels a unit.
    float Scale() const { return m_Scale; }
    // The pixel at a point of the screen in units.
    Rgb At(float x, float y) const { return Pixel(int(x * Scale()), int(y * Scale())); }
    // A screenshot's pixel at a point of the screen in units, at the last
    // Draw's scale.
    Rgb PictureAt(const std::shared_ptr<KX::ImageData>& picture, float x, float y) {
        if (!picture || !picture->Lock(KX::Lockable::kRead)) return 0;
        const int px = int(x * Scale());
        const int py = int(y * Scale());
        Rgb rgb = 0;
        if (px >= 0 && py >= 0 && px < int(picture->GetWidth()) && py < int(picture->GetHeight())) {
            const uint8_t* p = picture->GetPixels() + size_t(py) * picture->GetStride() + size_t(px) * 4;
            rgb = Rgb(p[0]) << 16 | Rgb(p[1]) << 8 | Rgb(p[2]);
        }
        picture->Unlock();
        return rgb;
    }

    // How many pixels of the rectangle (in units) pass the test.
    int Count(float left, float top, float right, float bottom, const std::function<bool(Rgb)>& test) const {
        int count = 0;
        const float scale = Scale();
        for (int y = int(top * scale); y < int(bottom * scale); ++y)
            for (int x = int(left * scale); x < int(right * scale); ++x) count += test(Pixel(x, y)) ? 1 : 0;
        return count;
    }

    // Whether the rectangle (in units) covers a pixel and every one of
    // its pixels passes the test.
    bool All(float left, float top, float right, float bottom, const std::function<bool(Rgb)>& test) const {
        return Count(left, top, right, bottom, [](Rgb) { return true; }) > 0 &&
               Count(left, top, right, bottom, [&](Rgb p) { return !test(p); }) == 0;
    }

    // Whether the colour is within `tolerance` of 0xRRGGBB on every channel.
    static bool Near(Rgb got, Rgb want, int tolerance = 12) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance) return false;
        }
        return true;
    }
    static std::function<bool(Rgb)> Is(Rgb want, int tolerance = 12) {
        return [want, tolerance](Rgb got) { return Near(got, want, tolerance); };
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    LevelTest::LevelWorld world;

private:
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    float m_Scale = 1.0f;
};

}  // namespace DemoDraw
