#pragma once
// What the tests of the cards as a player sees them share: the demo's own
// card descriptions drawn for real (Mesa under Xvfb) with the pictures the
// content build drew and the font the game ships, and the part of a drawn
// frame that one node makes: the pixels that change when it is hidden.
// The pictures are read from the build's loose content folder, so the test
// program is built after the content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/io/ResourceImage.h"
#include "engine/io/ResourceManager.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/dialogs/MazDialog.h"
#include "source/game/profile/EpisodesConfig.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/GLWindow.h"
#include "tests/support/TestFont.h"
#include "tests/support/WindowRenderer.h"

namespace CardDraw {

constexpr int kWidth = 420;
constexpr int kHeight = 360;
// The cards drawn at this scale: a unit of the 2048-wide screen is a
// little under a third of a pixel.
constexpr float kScale = 0.3f;

// The game headless with a small game window of the demo's units.
inline const std::string kGame = std::string(GameTest::kHeadlessScript) +
                                 "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 2048, "
                                 "unitHeight = 1536 },\n";

// The turn on the virtual display, taken before anything opens a window
// (a base listed before the test's own).
struct TurnFirst {
    KX::Test::DisplayTurn turn;
};

inline std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("KX_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixels of a frame, as positions.
struct Region {
    std::vector<std::pair<int, int>> points;

    int Count() const { return static_cast<int>(points.size()); }
    bool Has(int x, int y) const {
        for (const auto& p : points)
            if (p.first == x && p.second == y) return true;
        return false;
    }
    double MeanX() const { return Mean(true); }
    double MeanY() const { return Mean(false); }
    int Left() const { return Extreme(true, false); }
    int Right() const { return Extreme(true, true); }
    int Top() const { return Extreme(false, false); }
    int Bottom() const { return Extreme(false, true); }
    // The pixels of this region that `outer` lacks.
    int OutsideOf(const Region& outer) const {
        std::vector<bool> in(size_t(kWidth) * kHeight, false);
        for (const auto& p : outer.points) in[size_t(p.second) * kWidth + p.first] = true;
        int outside = 0;
        for (const auto& p : points) outside += !in[size_t(p.second) * kWidth + p.first];
        return outside;
    }

private:
    double Mean(bool x) const {
        double sum = 0.0;
        for (const auto& p : points) sum += x ? p.first : p.second;
        return points.empty() ? -1.0 : sum / double(points.size());
    }
    int Extreme(bool x, bool most) const {
        int value = most ? -1 : 1 << 20;
        for (const auto& p : points) {
            const int v = x ? p.first : p.second;
            value = most ? std::max(value, v) : std::min(value, v);
        }
        return value;
    }
};

// A window of kWidth x kHeight pixels, one unit a pixel, read back after
// each frame as 0xRRGGBB.
class Canvas {
public:
    bool Open() {
        if (!m_Window.IsOpen()) return false;
        renderer = std::make_unique<KX::TestSupport::WindowRenderer>(m_Window);
        renderer->SetPixelMetrics(kWidth, kHeight);
        return renderer->Initialize() == 0 && renderer->Reset() == 0;
    }

    std::vector<uint32_t> Draw(KX::GameNode* root) {
        KX::TaskRender task(KX::SmartPtr<KX::GameNode>(root), renderer.get());
        renderer->BeginFrame();
        task.RenderOneFrame(renderer->GetBackBufferGraphics());
        std::shared_ptr<KX::ImageData> shot = renderer->Screenshot();
        std::vector<uint32_t> pixels;
        if (shot && shot->Lock(KX::Lockable::kRead)) {
            for (int y = 0; y < kHeight && y < int(shot->GetHeight()); ++y) {
                const uint8_t* row = shot->GetPixels() + size_t(y) * shot->GetStride();
                for (int x = 0; x < kWidth; ++x)
                    pixels.push_back(uint32_t(row[x * 4]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4 + 2]);
            }
            shot->Unlock();
        }
        renderer->EndFrame();
        pixels.resize(size_t(kWidth) * kHeight, 0);
        return pixels;
    }

    // A grey ground over the whole window: what is drawn in black or white
    // shows on it.
    KX::SmartPtr<KX::Sprite> Ground() {
        auto data = renderer->CreateImageData("card_ground", KX::ImageDataOpenGLES2::kDroppableCopy, kWidth, kHeight,
                                              KX::RGBA_32_8888, 0, true);
        if (!data->Lock(KX::Lockable::kWrite)) return KX::SmartPtr<KX::Sprite>();
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = data->GetPixels() + size_t(y) * data->GetStride();
            for (int x = 0; x < kWidth * 4; ++x) row[x] = (x % 4 == 3) ? 255 : 0x70;
        }
        data->Unlock();
        return KX::SmartPtr<KX::Sprite>(new KX::Sprite(0.0f, 0.0f, std::make_shared<KX::Image>(data, 1, 1)));
    }

    std::unique_ptr<KX::TestSupport::WindowRenderer> renderer;

private:
    KX::TestSupport::GLWindow m_Window{kWidth, kHeight};
};

// Pixels that differ between two frames by more than blending's rounding
// in any channel.
inline Region Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Region region;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = a[size_t(y) * kWidth + x];
            const uint32_t q = b[size_t(y) * kWidth + x];
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8)
                d = std::max(d, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            if (d > 3) region.points.emplace_back(x, y);
        }
    return region;
}

// The game's resources made the demo's pictures, as the content build drew
// them (copied from the build's loose content folder beside the checkout's
// resource list) and loaded for the canvas, and the widgets' font the
// game's at every size, as long as this lives.
class DemoPictures {
public:
    DemoPictures(LevelTest::LevelWorld& world, Canvas& canvas)
        : m_Resources(world.App().GetResourceManager().get()), m_SavedWidgets(KX::GetWidgetServices()) {
        namespace fs = std::filesystem;
        const char* binary = std::getenv("KX_BINARY_DIR");
        const fs::path art = fs::path(binary ? binary : ".") / "loose-content" / "art";
        std::error_code error;
        fs::copy(art, "art", fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        copied = !error && fs::exists(art);
        // Its pictures only: the sounds, fonts and effects are not the cards'.
        GameTest::WriteWholeFile("script/Resources.lua",
                                 SourceFile("content/script/Resources.lua") +
                                     "\nlocal pictures = { builtForWidth = resourceList.builtForWidth,\n"
                                     "                   builtForHeight = resourceList.builtForHeight }\n"
                                     "for _, entry in ipairs(resourceList) do\n"
                                     "    if entry.class == 'Image' then table.insert(pictures, entry) end\n"
                                     "end\n"
                                     "resourceList = pictures\n");
        // A headless game loads no pictures: the canvas's renderer does.
        world.App().GetObjectFactory()->RegisterSharedFactory(
            "Image", std::make_shared<KX::ResourceImage::ResourceImageFactory>(canvas.renderer.get()));
        m_SavedRenderer = m_Resources->GetServices().renderer;
        m_Resources->GetServices().renderer = canvas.renderer.get();
        m_Resources->Reload();
        KX::WidgetServices services = m_SavedWidgets;
        services.getFont = [this](const KX::utf8string&, float size) {
            std::shared_ptr<KX::Font>& font = m_Fonts[int(size)];
            if (!font) font = KX::TestSupport::MakeDejaVuSans(size);
            return font;
        };
        KX::SetWidgetServices(services);
    }
    ~DemoPictures() {
        KX::SetWidgetServices(m_SavedWidgets);
        m_Resources->GetServices().renderer = m_SavedRenderer;
    }
    DemoPictures(const DemoPictures&) = delete;
    DemoPictures& operator=(const DemoPictures&) = delete;

    // Whether the build's pictures were there to copy.
    bool copied = false;

private:
    KX::ResourceManager* m_Resources;
    KX::Renderer* m_SavedRenderer = nullptr;
    KX::WidgetServices m_SavedWidgets;
    std::map<int, std::shared_ptr<KX::Font>> m_Fonts;
};

// The pixels `node` makes in the frames of `root`: those that change when
// it is hidden, its own children hidden in both frames.
inline Region Made(Canvas& canvas, KX::GameNode* root, KX::GameNode* node) {
    std::vector<std::pair<KX::GameNode*, bool>> children;
    for (KX::GameNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        children.emplace_back(child, child->IsVisible());
        child->SetVisible(false);
    }
    const bool visible = node->IsVisible();
    node->SetVisible(true);
    const std::vector<uint32_t> shown = canvas.Draw(root);
    node->SetVisible(false);
    const std::vector<uint32_t> hidden = canvas.Draw(root);
    node->SetVisible(visible);
    for (const auto& [child, was] : children) child->SetVisible(was);
    return Changed(shown, hidden);
}

// The tests' world: the game started with a window of the demo's units and
// the demo's pictures, the checkout's scripts the test names run, the
// demo's episodes made the game's, a plain scene shown, and a grey ground at
// the root of what is drawn.
class CardWorld : private TurnFirst, public ::testing::Test {
protected:
    CardWorld() : world(kGame.c_str()) {}

    // Fails the test when the window, the game or the pictures are missing.
    void Start(std::initializer_list<const char*> scripts) {
        ASSERT_TRUE(canvas.Open()) << "no OpenGL window";
        ASSERT_TRUE(world.Started());
        pictures = std::make_unique<DemoPictures>(world, canvas);
        ASSERT_TRUE(pictures->copied) << "the content build's pictures";
        for (const char* file :
             {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/Episodes.lua"})
            world.Run(SourceFile(file));
        for (const char* file : scripts) world.Run(SourceFile(file));
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        root = new KX::GameNode(KX::utf8string("cards"));
        root->AddChild(canvas.Ground().Get());
    }

    // The dialog of that name as the shown scene makes it, put on the
    // ground, prepared (when given) and shown, without the darkening
    // behind it.
    template <class D>
    KX::SmartPtr<D> ShowCard(const char* name, const std::function<void(D&)>& prepare = nullptr) {
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        KX::SmartPtr<D> card = CreateDialogOf<D>(scene, KX::utf8string(name));
        if (!card) return card;
        card->doDarkenBackground = false;
        root->AddChild(card.Get());
        if (prepare) prepare(*card);
        card->Show();
        return card;
    }

    KX::GameNode* Node(KX::GameNode* in, const char* name) {
        KX::GameNode* node = in ? in->FindChild(KX::utf8string(name), true) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
    // The pixels the named node below `in` makes (see Made).
    Region MadeBy(KX::GameNode* in, const char* name) {
        KX::GameNode* node = Node(in, name);
        return node ? Made(canvas, root.Get(), node) : Region();
    }

    Canvas canvas;
    LevelTest::LevelWorld world;
    std::unique_ptr<DemoPictures> pictures;
    KX::SmartPtr<KX::GameNode> root;
};

}  // namespace CardDraw
