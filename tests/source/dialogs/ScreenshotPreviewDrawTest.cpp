// The screenshot preview drawn with OpenGL under the virtual display: what
// its picture holds, how it lays the picture, frame and buttons out on the
// window, and what the scene hears when it leaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GameTree.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/RenderState.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/support/CommandRecordingScene.h"

namespace {

// Sets up a preview dialog on a scene that records the commands it is sent, then judges it by
// pixels, by widget geometry and by those commands. The fixture's script must run before a dialog
// is created from it, and ShowScreenshot then takes the picture, lays the dialog out and shows it.
// The first test paints the scene beforehand to know which colours to expect, the second checks
// the layout in window units, and the third leaves through the back button and advances the
// animations until the dialog is gone.
constexpr DemoDraw::Rgb kRed = 0xFF0000;
constexpr DemoDraw::Rgb kGreen = 0x00FF00;
constexpr DemoDraw::Rgb kBlue = 0x0000FF;

// The share buttons ask to be seen; the native one is 100 units tall.
constexpr const char* kPreview = R"(
    dialogs = dialogs or {}
    dialogs.screenshot_preview = { class = "ScreenshotPreviewDialog", name = "screenshot_preview",
        anchor = "center", frameBorderSide = 40, frameBorderTopBottom = 30, children = {
            { class = "Sprite", name = "background", anchor = "center" },
            { class = "BorderSprite", name = "frame", anchor = "center" },
            { class = "Sprite", name = "screenshot_image", anchor = "center" },
            { class = "Button", name = "back", anchor = "bottomleft", width = 300, height = 100 },
            { class = "Button", name = "button_share", anchor = "center", width = 240, height = 100, visible = true },
            { class = "Button", name = "button_native_share", anchor = "center", width = 160, height = 100,
              visible = true },
        } }
)";

class ScreenshotPreviewDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoWorld::SetUp();
        world.Run(kPreview);
        recorder = KX::Test::ShowCommandRecordingScene(world.App());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the recorder
        // without checking it again.
        ASSERT_NE(recorder, nullptr);
    }

    // A sprite drawn in one colour over the rectangle, in the scene.
    KX::Sprite* Paint(float x, float y, float width, float height, const KX::Color& colour, bool skipScreenshot) {
        // The local SmartPtr ends with the function, so the raw pointer returned relies on the
        // component tree holding the sprite.
        KX::SmartPtr<KX::Sprite> sprite(new KX::Sprite());
        // Set up from a description, as content sets the flag.
        sprite->Setup(world.Run(skipScreenshot ? "return { SkipScreenshot = true }" : "return {}"));
        // These calls come after Setup so that they have the last word over anything the
        // description sets.
        sprite->SetDrawKind(KX::eDrawColor);
        sprite->SetLocation(x, y);
        sprite->SetSize(width, height);
        sprite->SetColor(colour);
        recorder->GetComponents()->AddChild(sprite.Get());
        return sprite.Get();
    }

    KX::SmartPtr<ScreenshotPreviewDialog> Preview() {
        return CreateDialogOf<ScreenshotPreviewDialog>(recorder, KX::utf8string("screenshot_preview"));
    }

    KX::Test::CommandRecordingScene* recorder = nullptr;
};

TEST_F(ScreenshotPreviewDrawTest, ThePictureLeavesOutSpritesThatSkipScreenshotsAndStartsWithTheTopRow) {
    // Later sprites cover earlier ones: red fills everything, blue takes the rows from 0 to 200,
    // and green is a 400-unit square around the middle (824 + 200 = 1024, 568 + 200 = 768).
    Paint(0.0f, 0.0f, 2048.0f, 1536.0f, KX::Color(1.0f, 0.0f, 0.0f), false);
    Paint(0.0f, 0.0f, 2048.0f, 200.0f, KX::Color(0.0f, 0.0f, 1.0f), false);
    Paint(824.0f, 568.0f, 400.0f, 400.0f, KX::Color(0.0f, 1.0f, 0.0f), true);
    Draw(world.App().GetTreeRoot().Get());
    // Without this check, a green sprite that was never drawn would also pass the test below.
    ASSERT_TRUE(Near(At(1024.0f, 768.0f), kGreen)) << "the skipped sprite is on the screen";

    const KX::SmartPtr<ScreenshotPreviewDialog> preview = Preview();
    ASSERT_TRUE(preview);
    preview->ShowScreenshot(KX::utf8string("metagame"), KX::utf8string("overview"), KX::utf8string("Look"),
                            KX::utf8string("ward"));
    // Holding the first picture keeps its address from being reused, so the later comparison of
    // pointers really tells two pictures apart.
    const std::shared_ptr<KX::ImageData> picture = preview->GetScreenshotData();
    ASSERT_TRUE(picture);
    EXPECT_EQ(int(picture->GetWidth()), Width());
    EXPECT_EQ(int(picture->GetHeight()), Height());
    EXPECT_TRUE(Near(PictureAt(picture, 1024.0f, 768.0f), kRed)) << std::hex << PictureAt(picture, 1024.0f, 768.0f);
    // y = 10 lies in the blue band and y = 1520 in the red. OpenGL reads pixels back from the
    // bottom row up, so a picture left unflipped would swap the two.
    EXPECT_TRUE(Near(PictureAt(picture, 10.0f, 10.0f), kBlue)) << "the top row first";
    EXPECT_TRUE(Near(PictureAt(picture, 10.0f, 1520.0f), kRed));
    // Samples the green square every 4 units, 100 by 100 points, and counts the green ones.
    int green = 0;
    for (float y = 568.0f; y < 968.0f; y += 4.0f)
        for (float x = 824.0f; x < 1224.0f; x += 4.0f) green += Near(PictureAt(picture, x, y), kGreen);
    EXPECT_EQ(green, 0);
    ASSERT_NE(preview->GetPicture(), nullptr);
    EXPECT_TRUE(preview->GetPicture()->GetImage());
    EXPECT_EQ(preview->GetState(), KX::Dialog::kStateShown);

    // A second picture replaces the first.
    preview->ShowScreenshot(KX::utf8string("metagame"), KX::utf8string("again"), KX::utf8string("Look"),
                            KX::utf8string("ward"));
    EXPECT_TRUE(preview->GetScreenshotData());
    EXPECT_NE(preview->GetScreenshotData(), picture);
    EXPECT_EQ(preview->GetPictureName(), "again");
}

TEST_F(ScreenshotPreviewDrawTest, ThePictureFillsTheWindowButTwiceTheShareButtonsAndTheFrameGrowsByItsBorders) {
    // The window of the 4:3 layout.
    world.App().GetGameWindow()->SetUnitSize(2048.0f, 1536.0f);
    const KX::SmartPtr<ScreenshotPreviewDialog> preview = Preview();
    ASSERT_TRUE(preview);
    preview->ShowScreenshot(KX::utf8string("metagame"), KX::utf8string("overview"), KX::utf8string(), KX::utf8string());
    EXPECT_FLOAT_EQ(preview->GetWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(preview->GetHeight(), 1536.0f);
    ASSERT_NE(preview->GetBackground(), nullptr);
    EXPECT_FLOAT_EQ(preview->GetBackground()->GetWidth(), 2048.0f);
    ASSERT_NE(preview->GetPicture(), nullptr);
    // The window's 1536 less twice the 100-unit button height; the width follows from the 4:3
    // shape, about 1781.33.
    EXPECT_FLOAT_EQ(preview->GetPicture()->GetHeight(), 1336.0f);
    EXPECT_NEAR(preview->GetPicture()->GetWidth(), 1336.0f * 4.0f / 3.0f, 1e-2);
    ASSERT_NE(preview->GetFrame(), nullptr);
    // Each border value is added once in total, not once per side: 1781.33 + 40 and 1336 + 30.
    EXPECT_NEAR(preview->GetFrame()->GetWidth(), 1821.33f, 1e-2);
    EXPECT_FLOAT_EQ(preview->GetFrame()->GetHeight(), 1366.0f);

    auto* back = preview->FindChild<KX::Button>(KX::utf8string("back"), true);
    ASSERT_NE(back, nullptr);
    // Positions count from the dialog's centre with y downwards, so half of 2048 by 1536 puts the
    // button's bottom left anchor in the window's corner.
    EXPECT_FLOAT_EQ(back->GetX(), -1024.0f);
    EXPECT_FLOAT_EQ(back->GetY(), 768.0f);
    KX::Button* native = preview->GetNativeShareButton();
    KX::Button* share = preview->GetShareButton();
    ASSERT_NE(native, nullptr);
    ASSERT_NE(share, nullptr);
    EXPECT_FLOAT_EQ(native->GetHeight(), 100.0f);
    // This button is anchored at its centre, so half its 160 by 100 size brings it flush with the
    // bottom right corner, at 944, 718.
    EXPECT_FLOAT_EQ(native->GetX(), 1024.0f - 80.0f);
    EXPECT_FLOAT_EQ(native->GetY(), 768.0f - 50.0f);
    // Half of the share button's 240 width, so the two buttons touch.
    EXPECT_FLOAT_EQ(share->GetX(), native->GetLeft() - 120.0f);
    // The script asks for both buttons to be visible, so showing the dialog must have hidden them;
    // they are still laid out, and the picture still leaves them room.
    EXPECT_FALSE(native->IsVisible()) << "nothing to share with";
    EXPECT_FALSE(share->IsVisible());

    // What shows: the picture inside its frame, over the darkened scene.
    Draw(world.App().GetTreeRoot().Get());
    const DemoDraw::ScreenRect picture = DemoDraw::ScreenPlaceOf(preview->GetPicture());
    EXPECT_NEAR(picture.bottom - picture.top, 1336.0f, 1.0f);
    EXPECT_NEAR((picture.left + picture.right) / 2.0f, 1024.0f, 1.0f);
}

TEST_F(ScreenshotPreviewDrawTest, BackHidesTheDialogAndItsRemovalTellsTheSceneOnceAndLetsThePictureGo) {
    // This reference keeps the dialog alive after the scene drops it, so its state can still be
    // read at the end.
    const KX::SmartPtr<ScreenshotPreviewDialog> preview = Preview();
    ASSERT_TRUE(preview);
    preview->ShowScreenshot(KX::utf8string("metagame"), KX::utf8string("overview"), KX::utf8string(), KX::utf8string());
    ASSERT_TRUE(preview->GetScreenshotData());
    auto* back = preview->FindChild<KX::Button>(KX::utf8string("back"), true);
    ASSERT_NE(back, nullptr);
    back->GetClickHandler().CallMethod0();
    EXPECT_TRUE(recorder->commands.empty()) << "still fading out";
    // At most 120 steps of 16 ms, 1.92 seconds, so a fade that never finishes fails the next check
    // instead of hanging.
    for (int frame = 0; frame < 120 && !preview->IsObsolete(); ++frame) world.App().GetAnimTree()->Advance(16);
    EXPECT_TRUE(preview->IsObsolete());
    EXPECT_FALSE(recorder->HasDialog(KX::utf8string("screenshot_preview")));
    EXPECT_FALSE(preview->GetScreenshotData());
    // Fatal on a mismatch, because front() below needs at least one entry.
    ASSERT_EQ(recorder->commands, std::vector<std::string>{"closeScreenshotPreview"});
    EXPECT_EQ(recorder->senders.front(), preview.Get());
    // Another way out says nothing more.
    preview->RemoveFromScene();
    preview->Close();
    EXPECT_EQ(recorder->commands.size(), 1u);
}

}  // namespace
