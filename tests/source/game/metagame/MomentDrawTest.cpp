// A screenshot moment clicked in the game scene, drawn with OpenGL under the
// virtual display: the preview shows the picture it took, in which the
// moment's furniture (the floating thing and the hint) is missing although
// the frame before showed both.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GameTree.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/LevelLayer.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/game/metagame/Moment.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// Each colour fills one channel and leaves the others at zero, so a comparison with some tolerance
// cannot take one for another.
constexpr DemoDraw::Rgb kRed = 0xFF0000;
constexpr DemoDraw::Rgb kGreen = 0x00FF00;
constexpr DemoDraw::Rgb kBlue = 0x0000FF;

// A blue wall over the whole ward and a screenshot moment whose window opens
// at once, circling the ward's middle.
constexpr const char* kLevel = R"(
    levelDesc = { class = "MazLevel", objects = {
        { class = "Sprite", name = "wall" },
        { class = "Moment", name = "moment", momentType = "ScreenshotMoment", momentDuration = 4000,
          circleTarget = { x = 1024, y = 768 }, floatingThingPos = { x = 1024, y = 768 }, circleRadius = 120,
          initFloatingThing = function(moment, thing) end },
    } }
    episodeLevels[1].shifts[2][1].skipChooser = true
)";

// Open must have succeeded before a test uses the scene: it sets the pointer and returns the
// level, or null when there is no player or the game scene does not come up.
class MomentDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoWorld::SetUp();
        // The scene and the preview dialog are described here because both are later asked for by
        // name, the first in Open and the second once the moment is clicked.
        world.Run(R"(
            scenes.game = { class = 'GameScene', name = 'game' }
            dialogs = dialogs or {}
            dialogs.screenshot_preview = { class = 'ScreenshotPreviewDialog', name = 'screenshot_preview',
                children = { { class = 'Sprite', name = 'screenshot_image' } } }
        )");
    }

    // Writes the level file, points the player at it and only then changes the scene, so that the
    // new scene finds the right level. The position 1, 2, 1 matches the entry
    // episodeLevels[1].shifts[2][1] that the level script changes.
    MazLevel* Open() {
        auto* player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        if (!player) return nullptr;
        GameTest::WriteWholeFile("script/levels/moment.lua", kLevel);
        player->SetCurrentLevel(1, 2, 1);
        player->SetLevelFile(KX::utf8string("script/levels/moment.lua"));
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        world.Run("gotoScene('game')");
        // The change of scene needs updates to take effect. Five of 16 ms are the limit, so a
        // scene that never comes gives null instead of an endless loop.
        for (int i = 0; i < 5 && !dynamic_cast<GameScene*>(scenes->GetActiveScene().Get()); ++i) scenes->Update(16);
        scene = dynamic_cast<GameScene*>(scenes->GetActiveScene().Get());
        return scene ? scene->GetLevel() : nullptr;
    }

    GameScene* scene = nullptr;
};

TEST_F(MomentDrawTest, AClickedScreenshotMomentPreviewsThePictureWithoutTheFloatingThingAndTheHint) {
    MazLevel* level = Open();
    ASSERT_NE(level, nullptr);
    // The moment is obsolete after the click but its fields are still read, so the test holds on
    // to it.
    KX::SmartPtr<Moment> moment(dynamic_cast<Moment*>(level->GetObject(KX::utf8string("moment"))));
    ASSERT_TRUE(moment);
    auto* wall = level->GetGameLayer()->FindChild<KX::Sprite>(KX::utf8string("wall"), false);
    ASSERT_NE(wall, nullptr);
    // A plain colour needs no picture file. The wall reaches from -1024 to 3072 both ways, well
    // round the circle's middle at 1024, 768, so whatever the furniture covers has blue behind it.
    wall->SetDrawKind(KX::eDrawColor);
    wall->SetLocation(-1024.0f, -1024.0f);
    wall->SetSize(4096.0f, 4096.0f);
    wall->SetColor(KX::Color(0.0f, 0.0f, 1.0f));
    // One tick opens the moment's window. The floating thing and the hint are asked for only after
    // that.
    moment->Tick(16);
    ASSERT_TRUE(moment->active);
    // The floating thing and the hint in colours of their own.
    Object* thing = moment->GetFloatingThing();
    ASSERT_NE(thing, nullptr);
    thing->SetDrawKind(KX::eDrawColor);
    thing->SetSize(200.0f, 200.0f);
    thing->SetColor(KX::Color(1.0f, 0.0f, 0.0f));
    KX::Label* hint = moment->GetHintLabel();
    ASSERT_NE(hint, nullptr);
    hint->SetLayerColor(KX::Color(0.0f, 1.0f, 0.0f), 0);
    hint->SetText(KX::utf8string("MMMMMMMM"));
    // Both places are worked out before the click and used twice, for the frame on the screen and
    // for the picture taken. The point 100, 100 is the middle of the 200 x 200 thing.
    const KX::Pointf thingAt = thing->LocalToGlobal(100.0f, 100.0f, true);
    const DemoDraw::ScreenRect hintAt = DemoDraw::ScreenPlaceOf(hint);

    Draw(world.App().GetTreeRoot().Get());
    // Without this first frame the later checks would prove little: furniture that never showed
    // would be missing from the picture too.
    EXPECT_TRUE(Near(At(thingAt.x, thingAt.y), kRed)) << std::hex << At(thingAt.x, thingAt.y);
    // Letters fill only part of the label's rectangle, so a single green point is enough here,
    // while the picture must have none.
    EXPECT_GT(Count(hintAt.left, hintAt.top, hintAt.right, hintAt.bottom, Is(kGreen)), 0);

    const KX::Pointf click = thing->LocalToGlobal(100.0f, 100.0f, true);
    EXPECT_TRUE(moment->OnMouseLeftDown(KX::MouseMessageData(click.x, click.y, 0)));
    EXPECT_TRUE(moment->hasBeenClicked);
    EXPECT_TRUE(moment->IsObsolete());

    // The click itself must have opened the preview: no tick or update runs between the two.
    const KX::SmartPtr<KX::Dialog> shown = scene->FindDialog(KX::utf8string("screenshot_preview"));
    auto* preview = dynamic_cast<ScreenshotPreviewDialog*>(shown.Get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetState(), KX::Dialog::kStateShown);
    EXPECT_STREQ(preview->GetKind().c_str(), "metagame");
    EXPECT_STREQ(preview->GetPictureName().c_str(), "screenshot");
    const std::shared_ptr<KX::ImageData> picture = preview->GetScreenshotData();
    ASSERT_TRUE(picture);
    ASSERT_NE(preview->GetPicture(), nullptr);
    EXPECT_TRUE(preview->GetPicture()->GetImage());
    // Blue rather than merely not red: the picture must show the wall where the thing stood, so an
    // empty or black picture fails as well.
    EXPECT_TRUE(Near(PictureAt(picture, thingAt.x, thingAt.y), kBlue))
        << std::hex << PictureAt(picture, thingAt.x, thingAt.y);
    // Steps of 2 both ways test about one point in four of the hint's rectangle, which is dense
    // enough to meet letters of this size.
    int green = 0;
    for (float y = hintAt.top; y < hintAt.bottom; y += 2.0f)
        for (float x = hintAt.left; x < hintAt.right; x += 2.0f) green += Near(PictureAt(picture, x, y), kGreen);
    EXPECT_EQ(green, 0);
    // Shown once: one preview in the scene.
    int previews = 0;
    // FindDialog returns one dialog even if there were several of that name, so a second preview
    // would show only in this count.
    for (int i = 0; i < scene->GetDialogs().Count(); ++i)
        previews += scene->GetDialogs()[i]->GetName() == "screenshot_preview";
    EXPECT_EQ(previews, 1);
}

// The sixth day of the ward as the demo has it, with its photo moment called
// in at once rather than 20 s into the shift.
class WardMomentDrawTest : public DemoDraw::DemoWorld {
protected:
    // The particle manager is added to the demo's game for the effects that SetUp loads.
    WardMomentDrawTest() : DemoWorld(DemoDraw::kDemoWindowedGame + "{ name = 'ParticleManager' },\n") {}

    void SetUp() override {
        DemoWorld::SetUp();
        // The base SetUp may have failed fatally and returned early; the steps below need its
        // game.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CmTest::LoadDemoEffects(world));
        for (const char* file : {"content/script/Dialogs.lua", "content/script/WardDays.lua"}) RunCheckoutFile(file);
        world.Run("scenes.game = { class = 'GameScene', name = 'game' }");
        const char* source = std::getenv("KX_SOURCE_DIR");
        const std::filesystem::path script = std::filesystem::path(source ? source : ".") / "content/script";
        // The level is later loaded as script/levels/ward_day6.lua, relative to the working
        // folder, and the links lead such paths to the checkout. The folder "script" must exist by
        // now and hold neither name yet, or creating the link throws.
        for (const char* folder : {"levels", "animations"})
            std::filesystem::create_directory_symlink(script / folder, std::filesystem::path("script") / folder);
    }
};

TEST_F(WardMomentDrawTest, TheWardsPhotoMomentSendsThreeStarTrailsRoundAboveTheBeds) {
    auto* player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->SetCurrentLevel(1, 6, 1);
    player->SetLevelFile(KX::utf8string("script/levels/ward_day6.lua"));
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    world.Run("gotoScene('game')");
    for (int i = 0; i < 5 && !dynamic_cast<GameScene*>(scenes->GetActiveScene().Get()); ++i) scenes->Update(16);
    auto* scene = dynamic_cast<GameScene*>(scenes->GetActiveScene().Get());
    ASSERT_NE(scene, nullptr);
    MazLevel* level = scene->GetLevel();
    ASSERT_NE(level, nullptr);
    // The level's table goes into a Lua global because the trigger is fired from a script, which
    // can reach the level only by a name.
    world.State()->GetGlobals()["wardLevel"] = level->GetTable();
    world.Run("levelDesc.fireTrigger(wardLevel, 'photo', {})");
    KX::SmartPtr<Moment> moment(
        dynamic_cast<Moment*>(level->GetGameLayer()->FindChild<KX::GameNode>(KX::utf8string("photo_moment"), true)));
    ASSERT_TRUE(moment);
    // Two and a half seconds in: the first star circles, the others are on
    // their way in.
    for (int t = 0; t < 2500; t += 16) KX::TaskTickUpdate::TickTree(level, 16);
    // The loop runs 157 times, for t from 0 to 2496, so 2512 ms have passed. Only the level is
    // ticked, not the whole scene.
    ASSERT_EQ(moment->GetStars().size(), 3u);
    Draw(world.App().GetTreeRoot().Get());
    // The first frame, with the stars, is kept as a list of points: 400 by 400 round the circle's
    // middle in steps of 2, about 40,000 of them.
    std::vector<DemoDraw::Rgb> with;
    const KX::Pointf centre = level->GetGameLayer()->LocalToGlobal(709.5f, 420.0f, true);
    const float reach = 200.0f;
    for (float y = centre.y - reach; y < centre.y + reach; y += 2.0f)
        for (float x = centre.x - reach; x < centre.x + reach; x += 2.0f) with.push_back(At(x, y));
    // Only the stars are hidden and nothing is ticked between the two drawings, so a point that
    // differs must come from them and not from other movement in the ward.
    for (const auto& star : moment->GetStars()) star->SetVisible(false);
    Draw(world.App().GetTreeRoot().Get());
    int changed = 0;
    size_t i = 0;
    // These loops must match the ones that filled the list step for step, since the index alone
    // pairs each point with its earlier colour. The tolerance of 24 passes over slight
    // differences.
    for (float y = centre.y - reach; y < centre.y + reach; y += 2.0f)
        for (float x = centre.x - reach; x < centre.x + reach; x += 2.0f) changed += !Near(At(x, y), with[i++], 24);
    // The limit is about half a percent of the points, low enough for thin trails yet more than a
    // few stray points.
    EXPECT_GT(changed, 200) << "the trails show round the circle";
}

}  // namespace
