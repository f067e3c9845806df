// The demo's decoratable room drawn in a real window with its own pictures
// and descriptions, and read back: a colour chosen in the menu is seen on
// the room's item while it is previewed and once it is bought; in both
// windows players have, the room's photo shows the room without its
// controls and its watermark in the bottom right corner, and the preview's
// way back lies inside the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/Color.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dialog.h"
#include "source/cm/level/Level.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/game/metagame/Moment.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MetagameScene.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/source/scenes/MetagameMenuFixture.h"

namespace {

// The round rug's red and blue (content/tools/make_metagame.py).
constexpr DemoDraw::Rgb kRugRed = 0xD62828;
constexpr DemoDraw::Rgb kRugBlue = 0x457B9D;
// Equals the KX::Color(1, 0, 1) the logo is given in the screenshot test. A first draw there
// checks that the room does not show this colour by itself at that spot, so finding it in a
// screenshot means the logo was drawn.
constexpr DemoDraw::Rgb kMagenta = 0xFF00FF;

// Fixture for tests that read pixels. SetUp prepares scripts and player, Enter opens the room,
// Frames lets time pass, and Draw must come before At, because At reads back what was drawn.
// RugCloth does its own Draw; tests that call At themselves have to draw first.
class MetagameRoomDrawTest : public DemoDraw::DemoWorld {
protected:
    MetagameRoomDrawTest() = default;
    // Lets a derived fixture choose the start script and with it the window's size;
    // RoomPhotoDrawTest builds one from its parameter.
    explicit MetagameRoomDrawTest(const std::string& script) : DemoDraw::DemoWorld(script) {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // asked for here before the world is used.
        if (HasFatalFailure()) return;
        for (const char* file : {"content/script/Dialogs.lua", "content/script/StoryAnimations.lua",
                                 "content/script/MetagameRoom.lua", "content/script/scenes/MetagameScene.lua"})
            RunCheckoutFile(file);
        // Runs after the checkout's files, so the 200 ms fade replaces whatever they set and the
        // scenes table already exists to take the map entry.
        world.Run("dialogFadeTime = 200\nscenes.map = { class = 'Scene', name = 'map' }");
        // getenv gives null when the variable is unset, and a path must not be built from null;
        // the current folder is used then.
        const char* source = std::getenv("KX_SOURCE_DIR");
        const std::filesystem::path script = std::filesystem::path(source ? source : ".") / "content/script";
        // Links the checkout's folders under the relative script folder, so that a path such as
        // script/levels/ward_day2.lua leads to the game's own file. The call throws if a link's
        // name is already taken.
        for (const char* folder : {"rooms", "levels", "animations"})
            std::filesystem::create_directory_symlink(script / folder, std::filesystem::path("script") / folder);
        player = GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        // The first episode's second day is done: the rug is on sale.
        player->ResetProgress();
        player->UnlockLevel(1, 3);
        player->SetLevelFile(KX::utf8string("script/levels/ward_day2.lua"));
        // AddCurrency takes a difference: a player holding 5 is given 2 - 5 = -3 and ends with 2.
        // Tests rely on exactly 2: the purchase brings it to 0, the story's gift to 3.
        player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 2 - player->GetDiamonds());
        // The first visit's tutorial is seen, but where a test asks for it.
        for (const char* id : MetagameMenuFixture::kTutorialHints) player->SetNeverShowHint(KX::utf8string(id));
    }

    // Asks for the scene and then runs 30 updates of 16 ms, 480 ms in all, to let the change
    // happen. The cast gives null when another scene is active, so tests assert the result before
    // using it.
    MetagameScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("metagame"), 0, 0);
        for (int frame = 0; frame < 30; ++frame) scenes->Update(16);
        return dynamic_cast<MetagameScene*>(scenes->GetActiveScene().Get());
    }
    // Advances the animations and then the level's tasks in steps of 10 ms; 1000 ms makes 100
    // steps, and a remainder counts as a whole step, so 15 ms makes two. The scene manager is not
    // updated here. The level may be null and is then left out.
    void Frames(MetagameScene& room, int ms) {
        for (int done = 0; done < ms; done += 10) {
            world.App().GetAnimTree()->Advance(10);
            if (room.GetLevel()) KX::TaskTickUpdate::TickTree(room.GetLevel(), 10);
        }
    }
    // Calls the button's Click directly, with no pointer position involved. The assertion leaves
    // just this helper, so after a missing button the test goes on with its failure recorded.
    static void Click(MetagameScene& room, const char* name) {
        auto* button = room.FindChild<KX::Button>(KX::utf8string(name), true);
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }
    // The rug's cloth between its rim and its inner ring, left of its middle.
    DemoDraw::Rgb RugCloth(MetagameScene& room) {
        Draw(&room);
        // at() throws when the room has no s5, which is why the test asserts the item's presence
        // before it comes here.
        const DemoDraw::ScreenRect rug = DemoDraw::ScreenPlaceOf(room.GetRoomItems().at("s5").sprite.Get());
        // An eighth of the width in from the left edge, at half height: a rug drawn from x 800 to
        // 1120 is read at 800 + 320 * 40 / 320 = 840.
        return At(rug.left + (rug.right - rug.left) * 40.0f / 320.0f, rug.MiddleY());
    }

    MazPlayer* player = nullptr;
};

// Goes from opening the slot, which previews the first colour, through choosing the second to
// paying with OK, and reads the rug's cloth from the window after the preview and after the
// purchase.
TEST_F(MetagameRoomDrawTest, TheChosenColourIsSeenOnTheItemPreviewedAndBought) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetRoomItems().count("s5"), 1u);
    EXPECT_FALSE(room->GetRoomItems().at("s5").sprite->IsVisible()) << "nothing bought, no plain look";
    // The flower stand and the fish tank come with the room: the four items
    // sold stand side by side in the list, evenly, even past their count.
    float previous = -1.0e9f;
    // Zero means that no spacing is measured yet. The first button just leaves its x in previous,
    // the second sets step, and the third and fourth are compared with it: 0, 170, 340 and 510
    // would give a step of 170 and pass.
    float step = 0.0f;
    for (const char* slot : {"slotP_s2", "slotP_s3", "slotP_s5", "slotP_s6"}) {
        auto* button = room->FindChild<KX::Button>(KX::utf8string(slot), true);
        ASSERT_NE(button, nullptr) << slot;
        if (step > 0.0f) {
            EXPECT_FLOAT_EQ(button->GetX() - previous, step) << slot;
        } else if (previous > -1.0e9f) {
            step = button->GetX() - previous;
            // Also catches buttons standing on top of each other or in the wrong order, where the
            // step would be 0 or less and the equality check above would not be reached.
            EXPECT_GT(step, 150.0f);
        }
        previous = button->GetX();
    }

    Click(*room, "slotP_s5");
    Frames(*room, 1000);
    EXPECT_TRUE(Near(RugCloth(*room), kRugRed, 16)) << std::hex << RugCloth(*room);

    Click(*room, "s5_p1_c2");
    Click(*room, "button_ok");
    // Both diamonds from SetUp are spent, so the rug's price here is 2.
    EXPECT_EQ(player->GetDiamonds(), 0);
    Frames(*room, 3000);
    // With no slot selected the preview is over, so the blue read next is the bought colour and
    // not a leftover of the choice.
    EXPECT_TRUE(room->GetSelectedSlot().IsEmpty());
    EXPECT_TRUE(Near(RugCloth(*room), kRugBlue, 16)) << std::hex << RugCloth(*room);
}

// Follows the first visit by its clock: right after entry the back button is off and 2 diamonds
// are held, at 1 second the balloon is up with the gift still to come, and 5 seconds later the
// balloon is gone, the third diamond is there and the list's hint is open.
TEST_F(MetagameRoomDrawTest, ANewPlayersFirstVisitPlaysTheRoomsStoryThenGivesADiamondAndTheListsHint) {
    // Takes back what SetUp marked as seen; with the marks left in place the room would open
    // without its tutorial.
    for (const char* id : MetagameMenuFixture::kTutorialHints) player->RemoveNeverShowHint(KX::utf8string(id));
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    // The story's mark is set on entry, before the story has played, so leaving halfway does not
    // start it again.
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("METAGAME_HINT_2_2")));
    ASSERT_NE(room->GetBackButton(), nullptr);
    EXPECT_FALSE(room->GetBackButton()->IsSelfInputActive());
    EXPECT_EQ(player->GetDiamonds(), 2);
    // While the stand's twinkle hops, the room's welcome says why a diamond
    // comes; it goes with the story, as the diamond arrives.
    Frames(*room, 1000);
    auto* welcome = room->FindChild<KX::Label>(KX::utf8string("text"), true);
    ASSERT_NE(room->FindChild(KX::utf8string("story_balloon"), true), nullptr);
    ASSERT_NE(welcome, nullptr);
    // Searches for words of the real script's text, so a rewording of the welcome has to keep them
    // or change this line too.
    EXPECT_NE(welcome->GetText().Bytes().find("a diamond"), std::string::npos) << welcome->GetText().Bytes();
    EXPECT_EQ(player->GetDiamonds(), 2);
    Frames(*room, 5000);
    EXPECT_EQ(room->FindChild(KX::utf8string("story_balloon"), true), nullptr);
    EXPECT_EQ(player->GetDiamonds(), 3);
    EXPECT_TRUE(room->HasDialog(KX::utf8string("DIALOG_HINT")));
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("METAGAME_HINT_2_3")));
    EXPECT_TRUE(room->GetScroller()->IsSelfInputActive());
    EXPECT_TRUE(room->GetBackButton()->IsSelfInputActive());
}

// The logo in a colour of its own: in the picture, not on the room after.
TEST_F(MetagameRoomDrawTest, RoomScreenshotsShowTheLogoHiddenAgainRightAfterAMomentsUsesThePendingName) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    auto* logo = room->FindChild<KX::Sprite>(KX::utf8string("logo"), true);
    ASSERT_NE(logo, nullptr);
    // Drawn as a plain colour instead of its picture, the logo can be recognised by the single
    // pixel at its middle.
    logo->SetDrawKind(KX::eDrawColor);
    logo->SetColor(KX::Color(1.0f, 0.0f, 1.0f));
    // Measured once, while the logo is still hidden; the same place is then used for the window
    // and for the pictures taken.
    const DemoDraw::ScreenRect at = DemoDraw::ScreenPlaceOf(logo);
    Draw(room);
    EXPECT_FALSE(Near(At(at.MiddleX(), at.MiddleY()), kMagenta));

    // One way to take the picture: how selects the room's button or a Moment, pending is the name
    // left on the room beforehand, and name is what the preview must carry.
    struct Shot {
        const char* how;
        const char* pending;
        const char* name;
    };
    // With no pending name the button gives overview and a Moment gives screenshot; with s5_p1
    // pending, the Moment's picture is called s5_p1.
    for (const Shot& shot :
         {Shot{"button", "", "overview"}, Shot{"moment", "", "screenshot"}, Shot{"moment", "s5_p1", "s5_p1"}}) {
        SCOPED_TRACE(std::string(shot.how) + " " + shot.pending);
        room->SetPendingScreenshotName(KX::utf8string(shot.pending));
        if (std::string(shot.how) == "button") {
            Click(*room, "take_screenshot");
        } else {
            // The Moment is handed no room, yet its preview must turn up on the active one.
            const KX::SmartPtr<Moment> moment(new Moment());
            moment->TakeScreenshot();
        }
        auto* preview = dynamic_cast<ScreenshotPreviewDialog*>(room->GetScreenshotPreview().Get());
        ASSERT_NE(preview, nullptr);
        EXPECT_STREQ(preview->GetPictureName().c_str(), shot.name);
        EXPECT_TRUE(Near(PictureAt(preview->GetScreenshotData(), at.MiddleX(), at.MiddleY()), kMagenta))
            << std::hex << PictureAt(preview->GetScreenshotData(), at.MiddleX(), at.MiddleY());
        // The preview is still open here: the logo is hidden as soon as the picture is taken, not
        // when the preview closes.
        EXPECT_FALSE(logo->IsVisible());
        // Closes this preview before the next case takes its own picture, and the wait after it
        // lets the closing play.
        room->HandleCommand(KX::utf8string("closeScreenshotPreview"), nullptr);
        Frames(*room, 1000);
    }
}

TEST_F(MetagameRoomDrawTest, ThePreviewFramesThePictureOfTheRoomWithBackBelowItAndNoShareButtons) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Click(*room, "take_screenshot");
    auto* preview = dynamic_cast<ScreenshotPreviewDialog*>(room->GetScreenshotPreview().Get());
    ASSERT_NE(preview, nullptr);
    // Gives the preview a second to settle; its nodes are measured and drawn after that.
    Frames(*room, 1000);
    Draw(room);
    ASSERT_NE(preview->GetPicture(), nullptr);
    ASSERT_NE(preview->GetFrame(), nullptr);
    auto* back = preview->FindChild<KX::Button>(KX::utf8string("back"), true);
    ASSERT_NE(back, nullptr);
    const DemoDraw::ScreenRect picture = DemoDraw::ScreenPlaceOf(preview->GetPicture());
    const DemoDraw::ScreenRect frame = DemoDraw::ScreenPlaceOf(preview->GetFrame());
    const DemoDraw::ScreenRect button = DemoDraw::ScreenPlaceOf(back);
    // The frame round the picture, the way back in the corner below both,
    // within the window.
    EXPECT_LT(frame.left, picture.left);
    EXPECT_LT(frame.top, picture.top);
    EXPECT_GT(frame.right, picture.right);
    EXPECT_GT(frame.bottom, picture.bottom);
    EXPECT_GE(button.top, frame.bottom);
    EXPECT_GE(button.left, 0.0f);
    // Height() / Scale() turns the window's height into the units of ScreenRect, and half a unit
    // is allowed for rounding.
    EXPECT_LE(button.bottom, float(Height()) / Scale() + 0.5f);
    // Compares a point 10 units inside the button's top edge with one 10 units above the frame at
    // the same x. If they looked alike, the backdrop would be showing where the button's picture
    // belongs.
    EXPECT_FALSE(Near(At(button.MiddleX(), button.top + 10.0f), At(button.MiddleX(), frame.top - 10.0f), 24))
        << "the button's own picture";
    EXPECT_FALSE(preview->GetShareButton()->IsVisible());
    EXPECT_FALSE(preview->GetNativeShareButton()->IsVisible());
    // The picture is the room as it was, made smaller: a point of its floor
    // shows what the screenshot holds there.
    const std::shared_ptr<KX::ImageData> shot = preview->GetScreenshotData();
    const float window = float(Width()) / Scale();
    // The same fractions are taken of the preview's picture and of the whole screenshot. For fx =
    // 0.5, a picture from x 200 to 800 is read at 500, and a screenshot 1000 units wide is read at
    // 500 too; for fx = 0.2 it is 320 and 200.
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.8f}, std::pair{0.2f, 0.3f}}) {
        const float x = picture.left + (picture.right - picture.left) * fx;
        const float y = picture.top + (picture.bottom - picture.top) * fy;
        EXPECT_TRUE(Near(At(x, y), PictureAt(shot, window * fx, float(Height()) / Scale() * fy), 24))
            << std::hex << At(x, y) << " " << PictureAt(shot, window * fx, float(Height()) / Scale() * fy);
    }
}

struct RoomWindow {
    int width, height;
};

// Repeats the room's drawing in each window size of the suite; everything but the window comes
// from the base fixture.
class RoomPhotoDrawTest : public MetagameRoomDrawTest, public ::testing::WithParamInterface<RoomWindow> {
protected:
    // GetParam is static, so it can be read here, before the base that opens the window is built.
    // The unit size is the same for both windows; just the width and height differ.
    RoomPhotoDrawTest()
        : MetagameRoomDrawTest(std::string(GameTest::kHeadlessScript) + "{ name = 'GameWindow', width = " +
                               std::to_string(GetParam().width) + ", height = " + std::to_string(GetParam().height) +
                               ", unitWidth = 2048, unitHeight = 1536 },\n{ name = 'Renderer' },\n") {}
};

// Reads the window at the controls' middles with the controls shown and again with them hidden,
// then expects the photo to match the second reading at those points.
TEST_P(RoomPhotoDrawTest, ThePhotoShowsTheRoomWithoutItsControlsAndTheWatermarkInTheCornerBackInsideTheWindow) {
    MetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Frames(*room, 1000);
    // The middles of the controls, and what the room shows there without them.
    const char* const controls[] = {"ui", "hud_counter_group", "back", "take_screenshot", "hud_slot", "hud_product"};
    std::vector<std::pair<float, float>> points;
    // These are the nodes sampled, not the list to hide: the names differ in part, and the check
    // on withControls below proves that hiding that list uncovers each of these points.
    for (const char* name : {"back", "take_screenshot", "hud_diamond", "hud_coins", "slot_bar"}) {
        auto* node = room->FindChild<KX::Sprite>(KX::utf8string(name), true);
        ASSERT_NE(node, nullptr) << name;
        const DemoDraw::ScreenRect at = DemoDraw::ScreenPlaceOf(node);
        points.emplace_back(at.MiddleX(), at.MiddleY());
    }
    Draw(room);
    std::vector<DemoDraw::Rgb> withControls;
    for (const auto& [x, y] : points) withControls.push_back(At(x, y));
    for (const char* name : controls) room->FindChild(KX::utf8string(name), true)->SetVisible(false);
    Draw(room);
    std::vector<DemoDraw::Rgb> bare;
    for (const auto& [x, y] : points) bare.push_back(At(x, y));
    // Shown again before the picture is taken, so that it is the screenshot itself that has to
    // hide them.
    for (const char* name : controls) room->FindChild(KX::utf8string(name), true)->SetVisible(true);

    Click(*room, "take_screenshot");
    auto* preview = dynamic_cast<ScreenshotPreviewDialog*>(room->GetScreenshotPreview().Get());
    ASSERT_NE(preview, nullptr);
    const std::shared_ptr<KX::ImageData> shot = preview->GetScreenshotData();
    ASSERT_TRUE(shot);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // If a point looked the same with and without the controls, a match in the photo would
        // prove nothing, so the test stops there.
        ASSERT_FALSE(Near(withControls[i], bare[i], 8)) << "no control drawn there";
        EXPECT_TRUE(Near(PictureAt(shot, points[i].first, points[i].second), bare[i], 16))
            << std::hex << PictureAt(shot, points[i].first, points[i].second) << " " << bare[i];
    }
    // The logo's teal in the bottom right corner, none in the middle.
    const float w = float(Width()) / Scale();
    const float h = float(Height()) / Scale();
    // Counts grid points, 4 units apart, whose colour is within 12 of the logo's teal; Near's true
    // adds 1. The corner of 330 by 200 units holds about 83 * 50 = 4150 points, of which more than
    // 100 must match.
    const auto teal = [&](float left, float top, float right, float bottom) {
        int n = 0;
        for (float y = top; y < bottom; y += 4.0f)
            for (float x = left; x < right; x += 4.0f) n += Near(PictureAt(shot, x, y), 0x2A9D8F, 12);
        return n;
    };
    EXPECT_GT(teal(w - 330.0f, h - 200.0f, w, h), 100) << "no logo in the corner";
    EXPECT_EQ(teal(w * 0.25f, h * 0.3f, w * 0.75f, h * 0.8f), 0) << "a logo on the floor";

    Frames(*room, 1000);
    auto* back = preview->FindChild<KX::Button>(KX::utf8string("back"), true);
    ASSERT_NE(back, nullptr);
    const DemoDraw::ScreenRect button = DemoDraw::ScreenPlaceOf(back);
    // Asks for 10 units of room at the left and bottom edges, where the preview test above is
    // content with the window's edge itself.
    EXPECT_GE(button.left, 10.0f);
    EXPECT_LE(button.bottom, h - 10.0f);
}

// The first window has the 4 to 3 shape of the 2048 by 1536 units, the second is 5 to 4, so the
// layout is tried with and without a difference in shape.
INSTANTIATE_TEST_SUITE_P(Windows, RoomPhotoDrawTest, ::testing::Values(RoomWindow{1024, 768}, RoomWindow{1280, 1024}),
                         [](const ::testing::TestParamInfo<RoomWindow>& info) {
                             // Gives test names ending in 1024x768 or 1280x1024; such names may
                             // hold just letters, digits and underscores.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
