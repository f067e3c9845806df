// The splash sequence in a game with a window (pictures need the renderer):
// which files of the branding list it shows and in what order, the small
// screen's pictures, a film played to its end, and where it hands over.

#include "source/scenes/SplashScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/TheoraVideo.h"
#include "engine/io/PlayerManager.h"
#include "engine/platform/Time.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/ImageFixtures.h"
#include "tools/filmwriter/FilmWriter.h"

namespace {

// Adds a window and a renderer entry to the headless script. The window is 256 by 192 pixels but
// 2048 by 1536 units, so one pixel covers 8 units, and the sizes the tests read from the scene are
// in units.
const std::string kSplashWindowedGame = std::string(GameTest::kHeadlessScript) +
                                        "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 2048, "
                                        "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

// A base class rather than a member, because bases are built before members and destroyed after
// them. Listed first in SplashSceneTest, it holds the turn before world is built and until world
// is gone.
struct SplashTurnFirst {
    KX::Test::DisplayTurn turn;
};

// Writes a 4 by 4 picture of 48 bytes, three per pixel, all 200. A failed ASSERT here leaves only
// this helper; the calling test is marked as failed but runs on.
void WriteSplashPicture(const std::string& path) {
    KX::TestSupport::PngLayout layout(4, 4, 2, 8, false, std::vector<uint8_t>(4 * 4 * 3, 200));
    ASSERT_TRUE(KX::TestSupport::WriteFile(path, KX::TestSupport::EncodePng(layout)));
}

class SplashSceneTest : private SplashTurnFirst, public ::testing::Test {
protected:
    SplashSceneTest() : world(kSplashWindowedGame.c_str()) {}

    void SetUp() override {
        ASSERT_TRUE(world.Started());
        if (!world.App().GetRenderer()) FAIL() << "no OpenGL window";
        // 1920 is above the 1400 pixel limit for small pictures, so the plain file names are
        // looked up unless a test sets another width.
        SplashScene::SetScreenWidthSource([] { return 1920; });
        for (const char* name : {"branding/a.png", "branding/a_sub.png", "branding/c.png"}) WriteSplashPicture(name);
        // The three entries cover a missing switch, one that is on and one that is off. Tests that
        // need another list replace splashScreenOrder before the scene is entered, since the list
        // has already been built when Enter returns.
        world.Run(
            "scenes.splash = { class = 'SplashScene', name = 'splash' }\n"
            "dialogs = dialogs or {}\n"
            "dialogs.new_player = { class = 'Dialog', name = 'new_player' }\n"
            "SPLASH_DISPLAY_TIME = 100\n"
            "splashScreenOrder = { { splashName = 'a' }, { splashName = 'b', enableWin = 1 },\n"
            "                      { splashName = 'c', enableWin = false } }\n");
        player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
    }
    // The width source is static and outlives the scene, so it is cleared to keep one test's width
    // out of the next.
    void TearDown() override { SplashScene::SetScreenWidthSource(nullptr); }

    // GotoScene only places a request; the change happens in Update. Up to five updates are
    // allowed for it, and the result is null if no splash has become active by then.
    SplashScene* Enter() {
        KX::SceneManager* scenes = Scenes();
        scenes->GotoScene("splash", 0, 0);
        for (int frame = 0; frame < 5 && !Splash(); ++frame) scenes->Update(16);
        return Splash();
    }
    SplashScene* Splash() { return dynamic_cast<SplashScene*>(Scenes()->GetActiveScene().Get()); }
    KX::SceneManager* Scenes() { return world.App().GetSceneManager().get(); }
    // Moves the splash and the animations on by 16 ms without updating the scene manager. A scene
    // the splash asks for therefore stays a request, which the tests read with GetRequestedName
    // while the splash is still active.
    void Frame() {
        KX::TaskTickUpdate::TickTree(Splash(), 16);
        world.App().GetAnimTree()->Advance(16);
    }
    // The container of the splash on show, or null.
    KX::Sprite* Shown() { return dynamic_cast<KX::Sprite*>(Splash()->GetComponents()->GetFirstChild()); }

    LevelTest::LevelWorld world;
    // Not owned here: it points at the player manager's current player and is good only until that
    // player is erased.
    Player* player = nullptr;
};

TEST_F(SplashSceneTest, APictureShowsWithItsSubtitleForTheDisplayTimeThenTheRestIsSkippedAndItHandsOver) {
    SplashScene* splash = Enter();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetDisplayTimeMs(), 100);
    // b is missing and c is switched off for this platform.
    ASSERT_EQ(splash->GetSplashList().Count(), 1);
    // The list holds what is still to come: a has been taken off for showing and c was dropped by
    // its switch. b stays in although it has no file, as that is found out only when its turn
    // comes.
    EXPECT_EQ(splash->GetSplashList()[0], "branding/b.png");
    KX::Sprite* container = Shown();
    ASSERT_NE(container, nullptr);
    auto* picture = dynamic_cast<KX::Sprite*>(container->GetFirstChild());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImage(), nullptr);
    auto* sub = container->FindChild<KX::Sprite>(KX::utf8string("sub"), false);
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub->GetImage(), nullptr);
    // At the screen's bottom right corner, seen from its middle.
    EXPECT_EQ(sub->GetX(), splash->GetWidth() / 2.0f);
    EXPECT_EQ(sub->GetY(), splash->GetHeight() / 2.0f);
    EXPECT_EQ(picture->GetScaleX(), 1.0f);

    // Five frames make 80 ms, short of the 100. The loop below adds at most three more, 128 ms in
    // all, so the time must run out within it.
    for (int ms = 0; ms < 80; ms += 16) Frame();
    EXPECT_EQ(Shown(), container) << "still shown within its 100 ms";
    EXPECT_FALSE(splash->IsFinished());
    for (int ms = 0; ms < 48 && !splash->IsFinished(); ms += 16) Frame();
    EXPECT_TRUE(splash->IsFinished());
    // b was passed over in the same step that ended a, without a frame of its own. The hand-over
    // is still pending here and takes one more frame.
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(splash->IsExitPending());
    Frame();
    EXPECT_FALSE(splash->IsExitPending());
    // Velmira has never finished a shift: straight into the first one.
    EXPECT_STREQ(Scenes()->GetRequestedName().c_str(), "game");
    EXPECT_EQ(player->GetEpisode(), 1);
    EXPECT_EQ(player->GetShift(), 1);
    EXPECT_FALSE(player->GetPlayerChanged());
}

TEST_F(SplashSceneTest, APlayerWhoHasPlayedGoesToTheMapAndWithoutPlayersTheNameInputOpens) {
    world.Run("splashScreenOrder = nil");
    // With a level beyond the first unlocked the hand-over goes to the map; a new player is sent
    // to the game.
    ASSERT_TRUE(player->UnlockLevel(1, 2));
    SplashScene* splash = Enter();
    ASSERT_NE(splash, nullptr);
    // Nothing to show: the hand-over comes on the first frame.
    EXPECT_TRUE(splash->IsFinished());
    Frame();
    EXPECT_STREQ(Scenes()->GetRequestedName().c_str(), "map");
    EXPECT_TRUE(player->GetPlayerChanged());

    // Without any player the name input opens, and its command hands over.
    KX::PlayerManager* players = world.App().GetPlayerManager().get();
    // Dropped before the loop below erases the player it points at.
    player = nullptr;
    while (players->GetPlayers().Count() > 0) players->ErasePlayer(players->GetPlayers()[0]->GetName());
    // This second scene is driven by hand, through Show and Tick, because the first one has
    // already handed over.
    KX::SmartPtr<SplashScene> fresh(new SplashScene());
    world.Root()->AddChild(fresh.Get());
    fresh->Show();
    fresh->Tick(16);
    EXPECT_TRUE(fresh->HasDialog(KX::utf8string("new_player")));
    // Replaces the earlier request for the map, so the name read at the end must come from the
    // command.
    Scenes()->GotoScene("splash", 0, 0);
    players->AddPlayer(std::make_shared<MazPlayer>(KX::utf8string("Ann")), true);
    fresh->HandleCommand(KX::utf8string("new_player"), nullptr);
    EXPECT_STREQ(Scenes()->GetRequestedName().c_str(), "game");
}

TEST_F(SplashSceneTest, ScreensUpTo1400PixelsWideGetTheSmallPicturesAtTwiceTheSize) {
    // Only the small picture is written. At 1400 it is found; at 1401 the scene looks for x.png,
    // finds nothing and is finished as soon as Show returns.
    WriteSplashPicture("branding/x_1024.png");
    world.Run("splashScreenOrder = { { splashName = 'x' } }");
    struct Case {
        int width;
        bool shown;  // only the small picture exists
        float scale;
    };
    for (const Case c : {Case{1400, true, 2.0f}, Case{1401, false, 1.0f}}) {
        SCOPED_TRACE(c.width);
        SplashScene::SetScreenWidthSource([c] { return c.width; });
        KX::SmartPtr<SplashScene> scene(new SplashScene());
        world.Root()->AddChild(scene.Get());
        scene->Show();
        EXPECT_EQ(scene->IsFinished(), !c.shown);
        EXPECT_EQ(scene->GetImageScale(), c.scale);
        if (c.shown) {
            auto* container = dynamic_cast<KX::Sprite*>(scene->GetComponents()->GetFirstChild());
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(static_cast<KX::Sprite*>(container->GetFirstChild())->GetScaleX(), 2.0f);
        }
    }
}

TEST_F(SplashSceneTest, AFilmPlaysToItsEndWithoutTheSmallSuffixThenTheNextSplashFollows) {
    KX::Tools::FilmSpec spec;
    spec.frames = 5;  // half a second
    ASSERT_TRUE(KX::Tools::WriteFilm("branding/film.ogv", spec));
    // At this width pictures take the _1024 suffix, yet the film was written without one, so it
    // loads only if films ignore the suffix.
    SplashScene::SetScreenWidthSource([] { return 1024; });
    WriteSplashPicture("branding/a_1024.png");
    world.Run("splashScreenOrder = { { splashName = 'film', video = true }, { splashName = 'a' } }");
    uint64_t now = 1000;
    // The clock reads now by reference. The loop below moves it by the same 16 ms that Frame
    // passes on, so the film's length does not depend on how fast the test runs.
    KX::SetTimeSource([&now] { return now; });
    SplashScene* splash = Enter();
    ASSERT_NE(splash, nullptr);
    auto* film = dynamic_cast<KX::TheoraVideo*>(Shown() ? Shown()->GetFirstChild() : nullptr);
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->IsPlaying());
    // The film fills the window's height with its 48 lines.
    EXPECT_FLOAT_EQ(film->GetScaleY(), splash->GetHeight() / 48.0f);
    int ms = 0;
    // The 3000 ms limit ends the loop if the film never stops. A half-second film should stop soon
    // after 400 ms, which the two checks below allow for.
    for (; ms < 3000 && film->IsPlaying(); ms += 16) {
        now += 16;
        Frame();
    }
    EXPECT_GE(ms, 400);
    EXPECT_LT(ms, 3000);
    // Gives the splash a few frames to notice the film's end and put up the next picture.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_NE(Shown(), nullptr);
    auto* picture = dynamic_cast<KX::Sprite*>(Shown()->GetFirstChild());
    EXPECT_EQ(dynamic_cast<KX::TheoraVideo*>(picture), nullptr);
    EXPECT_FALSE(splash->IsFinished());
    KX::SetTimeSource(nullptr);
}

// An entry shows when its switch reads as true (a boolean, a number other
// than 0 or the text "true"); "video" reads the same way; a display time
// written as text is not read.
TEST_F(SplashSceneTest, EntriesShowWhenTheirSwitchReadsAsTrueAndATextDisplayTimeIsNotRead) {
    world.Run(
        "SPLASH_DISPLAY_TIME = '100'\n"
        "splashScreenOrder = { { splashName = 'a' }, { splashName = 'zero', enableWin = 0 },\n"
        "  { splashName = 'text', enableWin = 'true' }, { splashName = 'yes', enableWin = 'yes' },\n"
        "  { splashName = 'film', video = 1 }, { splashName = 'still', video = 0, enableWin = true },\n"
        "  { splashName = 'reel', video = 'true', enableWin = 2 } }");
    SplashScene* splash = Enter();
    ASSERT_NE(splash, nullptr);
    // The text '100' is passed over and the scene keeps its own 1700 ms.
    EXPECT_EQ(splash->GetDisplayTimeMs(), 1700);
    std::vector<std::string> left;
    for (const KX::utf8string& path : splash->GetSplashList()) left.emplace_back(path.c_str());
    // a is already on show, zero fails with 0 and yes fails because only the text "true" counts.
    // The files of the other four do not exist, which does not matter while the list is built;
    // video only picks .ogv or .png.
    EXPECT_EQ(left, (std::vector<std::string>{"branding/text.png", "branding/film.ogv", "branding/still.png",
                                              "branding/reel.ogv"}));
}

}  // namespace
