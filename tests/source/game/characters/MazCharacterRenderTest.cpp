// A character seated at a table drawn for real (Mesa under Xvfb): its body
// under the chair shows only the lowest table clip height, and its top part
// under the table shows the rest over the table top.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/framework/TaskRender.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Table.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/WindowRenderer.h"

namespace {

using KX::TestSupport::GLWindow;
using KX::TestSupport::WindowRenderer;
using Rgb = std::array<int, 3>;

constexpr int kWidth = 100;
constexpr int kHeight = 300;
const Rgb kRed{200, 0, 0};
const Rgb kGreen{0, 160, 0};
const Rgb kBlack{0, 0, 0};

// A picture of one opaque colour.
std::shared_ptr<KX::Image> Plain(KX::Renderer& renderer, int width, int height, Rgb rgb) {
    auto data = renderer.CreateImageData("plain", KX::ImageDataOpenGLES2::kDroppableCopy, width, height,
                                         KX::RGBA_32_8888, 0, true);
    EXPECT_TRUE(data->Lock(KX::Lockable::kWrite));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t px[4] = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255};
            std::memcpy(data->GetPixels() + y * data->GetStride() + x * 4, px, 4);
        }
    }
    data->Unlock();
    return std::make_shared<KX::Image>(data, 1, 1);
}

class MazCharacterRenderTest : public CmTest::ObjectFixture {
protected:
    MazCharacterRenderTest() : m_Saved(KX::GetWidgetServices()) {}
    ~MazCharacterRenderTest() override { KX::SetWidgetServices(m_Saved); }

    // Every look of every sprite resolves to the body picture; there are no shadows.
    void ServeEverythingAs(const std::shared_ptr<KX::Image>& body) {
        KX::WidgetServices services = m_Saved;
        services.resourceExists = [](const KX::utf8string& name, const KX::utf8string&) {
            return name.Find(KX::utf8string("_shadow")) < 0;
        };
        services.isLayerResource = [](const KX::utf8string&) { return false; };
        services.getImage = [body](const KX::utf8string&) { return body; };
        KX::SetWidgetServices(services);
    }

private:
    KX::WidgetServices m_Saved;
};

// The colours at the points of one frame of the tree.
template <size_t N>
std::array<Rgb, N> PixelsOfFrame(WindowRenderer& renderer, KX::GameNode* root,
                                 const std::array<KX::Point_t<int>, N>& at) {
    KX::TaskRender task(KX::SmartPtr<KX::GameNode>(root), &renderer);
    renderer.BeginFrame();
    task.RenderOneFrame(renderer.GetBackBufferGraphics());
    const std::shared_ptr<KX::ImageData> shot = renderer.Screenshot();
    std::array<Rgb, N> colours{};
    EXPECT_TRUE(shot->Lock(KX::Lockable::kRead));
    for (size_t i = 0; i < N; ++i) {
        const uint8_t* px = shot->GetPixels() + size_t(at[i].y) * shot->GetStride() + size_t(at[i].x) * 4;
        colours[i] = {px[0], px[1], px[2]};
    }
    shot->Unlock();
    renderer.EndFrame();
    return colours;
}

bool Near(const Rgb& got, const Rgb& want) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > 3) return false;
    return true;
}

TEST_F(MazCharacterRenderTest, ASeatedBodyShowsItsLowestClipHeightAndTheTopPartTheRestOverTheTable) {
    GLWindow window(kWidth, kHeight);
    if (!window.IsOpen()) FAIL() << "no GL window";
    WindowRenderer renderer(window);
    renderer.SetPixelMetrics(kWidth, kHeight);
    ASSERT_EQ(renderer.Initialize(), 0);
    ASSERT_EQ(renderer.Reset(), 0);
    ServeEverythingAs(Plain(renderer, 20, 200, kRed));

    // The chair stands behind the table; the table top covers y 100 to 220.
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode("root"));
    KX::SmartPtr<Chair> chair(new Chair());
    chair->SetLocation(50.0f, 250.0f);
    chair->SetCharacterPos(KX::Pointf(50.0f, 250.0f));
    root->AddChild(chair.Get());
    KX::SmartPtr<Table> table(new Table());
    table->SetImage(Plain(renderer, 100, 120, kGreen));
    table->SetLocation(0.0f, 100.0f);
    root->AddChild(table.Get());
    chair->SetLinkedTable(table.Get());
    // What the chair passes on to its occupant.
    KX::LuaVar adders = world.Run("return { tableClipHeight = 40 }");
    chair->GetLuaTable()["valueAdders"] = adders;

    // 200 units high, its anchor 190 down: it spans y 60 to 260 at the seat.
    KX::SmartPtr<MazCharacter> patient(new MazCharacter());
    patient->SetName(KX::utf8string("patient"));
    patient->SetDefaultSection("ward");
    patient->SetBaseAnimation(KX::utf8string("body"));
    patient->PlayDefaultAnimation();
    ASSERT_EQ(patient->GetHeight(), 200.0f);
    patient->SetAnchorPosition(10.0f, 190.0f);
    root->AddChild(patient.Get());
    patient->SetStation(chair.Get());
    patient->SitAtChair(chair.Get(), false);
    ASSERT_TRUE(patient->GetTopPart());
    ASSERT_EQ(patient->GetTopPart()->GetParent(), table.Get());

    // Above the table, over its top, below its edge, beside the patient, below the feet.
    const std::array<KX::Point_t<int>, 5> at{{{50, 80}, {50, 160}, {50, 240}, {25, 160}, {50, 280}}};
    const auto both = PixelsOfFrame(renderer, root.Get(), at);
    const Rgb wantBoth[] = {kRed, kRed, kRed, kGreen, kBlack};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_TRUE(Near(both[i], wantBoth[i])) << "both halves, point " << i;

    // The body alone: nothing above the lowest 40 units (the table hides its middle anyway).
    patient->GetTopPart()->SetVisible(false);
    const auto body = PixelsOfFrame(renderer, root.Get(), at);
    const Rgb wantBody[] = {kBlack, kGreen, kRed, kGreen, kBlack};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_TRUE(Near(body[i], wantBody[i])) << "body alone, point " << i;

    // The top part alone: its upper 160 units, over the table top.
    patient->GetTopPart()->SetVisible(true);
    patient->SetVisible(false);
    const auto top = PixelsOfFrame(renderer, root.Get(), at);
    const Rgb wantTop[] = {kRed, kRed, kBlack, kGreen, kBlack};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_TRUE(Near(top[i], wantTop[i])) << "top part alone, point " << i;

    root = nullptr;
}

}  // namespace
