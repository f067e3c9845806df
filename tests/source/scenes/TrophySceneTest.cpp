// The trophy room with the demo's own room and scene descriptions: new
// trophies celebrated in turn and kept seen in the players file, the
// explanation once per profile, the selection's texts and the information
// box's opening, in frames of 10 ms with the room's sound recorded as it
// plays.

#include "source/scenes/TrophyScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/io/SaveDataFile.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/Object.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestFont.h"

namespace {

// Drives the trophy room from entry to exit on a clock of its own and checks its animations,
// sounds, texts and saved state. SetUp marks what the profile has already reached as seen, so that
// a test has only the new trophies it sets itself. Enter sets the clock to zero, Frames advances
// it together with the animations and collects the sounds, and Leave goes back to the map, after
// which SavedProfile reads the players file. Status 2 stands for a trophy won but not yet
// celebrated and status 3 for one already seen; most timings are compared through the shared clock
// and list of popups.
constexpr int kRoomFrameMs = 10;
// The room's sound is told from the dialogs' by its rate.
constexpr int kPopupRate = 22050;

// The trophies' icons, 100 units square, answered by name.
class TrophyIcons {
public:
    // Keeps the current widget services and installs a copy in which only the image lookup is
    // replaced. Each trophy gets two images, one for the won look and one for the locked look, so
    // a test can tell by identity which of them an object shows.
    TrophyIcons() : m_Saved(KX::GetWidgetServices()) {
        for (int n = 1; n <= 18; ++n) {
            for (const std::string& name : {"trophy_icon_" + std::to_string(n) + ":trophies_ui",
                                            "trophy_icon_lock_" + std::to_string(n) + ":trophy_scene"})
                m_Icons[name] = std::make_shared<KX::Image>(
                    std::make_shared<KX::test::RecordingImageData>(&m_Renderer, name.c_str(), 100u, 100u), 1, 1);
        }
        KX::WidgetServices services = m_Saved;
        services.getImage = [this](const KX::utf8string& name) {
            const auto found = m_Icons.find(name.Bytes());
            // An unknown name gives a null image here, while operator[] below throws for it, so a
            // misspelt name in a test doesn't pass as null equal to null.
            return found != m_Icons.end() ? found->second : std::shared_ptr<KX::Image>();
        };
        KX::SetWidgetServices(services);
    }
    // The installed lookup holds a pointer to this object, so the saved services have to be back
    // before it goes.
    ~TrophyIcons() { KX::SetWidgetServices(m_Saved); }
    std::shared_ptr<KX::Image> operator[](const std::string& name) const { return m_Icons.at(name); }

private:
    KX::WidgetServices m_Saved;
    // Declared before the icons, whose image data is given its address: members are destroyed in
    // reverse order, so the map lets go of its images first.
    KX::test::RecordingRenderer m_Renderer;
    std::map<std::string, std::shared_ptr<KX::Image>> m_Icons;
};

class TrophySceneTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        if (HasFatalFailure()) return;
        const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(kPopupRate, 100, 8000), 1, kPopupRate);
        GameTest::WriteWholeFile("sounds/trophy_popup.wav", std::string(wav.begin(), wav.end()));
        GameTest::WriteWholeFile("script/TrophySound.lua",
                                 "resourceList = { { class = 'Sound', id = 'trophy_popup', "
                                 "file = 'sounds/trophy_popup.wav', sections = 'sound' } }\n");
        KX::ResourceManager* resources = world.App().GetResourceManager().get();
        // The list names a sound file and is itself a file, so both have to be written before the
        // list is added and loaded.
        resources->AddResourceListFile("script/TrophySound.lua");
        resources->LoadResourceLists();
        player = UseEpisodes(GameTest::kEpisodesScript);
        ASSERT_NE(player, nullptr);
        RunCheckoutFile("content/script/TrophyRoom.lua");
        const char* root = std::getenv("KX_SOURCE_DIR");
        // The room's description is copied into the test's own script folder, where the scene
        // looks for it by its relative path.
        GameTest::WriteWholeFile(
            "script/rooms/trophyroom.lua",
            GameTest::ReadWholeFile(std::string(root ? root : ".") + "/content/script/rooms/trophyroom.lua"));
        world.Run("scenes.map = { class = 'Scene', name = 'map' }");
        // What this profile reaches by itself, and the fourth trophy, were
        // seen on an earlier visit.
        player->GetTrophyManager()->CheckAllTrophies();
        // Raised to 2 here so that the loop below turns it into a seen trophy along with those
        // that CheckAllTrophies has just awarded.
        player->SetUpgradeStatus(Name(4), 2);
        for (int n = 1; n <= 18; ++n)
            if (Status(n) >= 2) player->SetUpgradeStatus(Name(n), 3);
        // Stops whatever the setup started, so that it isn't counted as a sound of the room.
        TakePopups();
    }

    static KX::utf8string Name(int n) { return KX::utf8string(("trophy" + std::to_string(n)).c_str()); }
    int Status(int n) { return player->GetUpgradeStatus(Name(n)); }

    // Updates only until the room is active, at most 5 frames, then sets the clock to zero and
    // collects the sounds. The room's opening sound is therefore noted at time 0. The list of
    // popups is not emptied, so it goes on growing over several visits.
    TrophyScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("trophy"), 0, 0);
        for (int frame = 0; frame < 5 && !dynamic_cast<TrophyScene*>(Active()); ++frame) scenes->Update(16);
        now = 0;
        TakePopups();
        return dynamic_cast<TrophyScene*>(Active());
    }
    // Leaves by the same command as the back button and updates until another scene is active, at
    // most 5 frames. Callers read the players file only after this.
    void Leave() {
        Active()->HandleCommand(KX::utf8string("back"), nullptr);
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        for (int frame = 0; frame < 5 && dynamic_cast<TrophyScene*>(Active()); ++frame) scenes->Update(16);
    }
    // Frames of 10 ms of the animations, each followed by `watch`.
    template <class Watch>
    void Frames(int ms, Watch&& watch) {
        // Only the animation tree is advanced, not the scene manager. The clock moves before the
        // sounds are collected and before `watch` runs, so both see the time at the end of the
        // frame. A time that is not a multiple of 10 is rounded up: 15 ms would run two frames.
        for (int done = 0; done < ms; done += kRoomFrameMs) {
            world.App().GetAnimTree()->Advance(kRoomFrameMs);
            now += kRoomFrameMs;
            TakePopups();
            watch();
        }
    }
    void Frames(int ms) {
        Frames(ms, [] {});
    }
    // Notes the time of every "trophy_popup" started since the last call.
    void TakePopups() {
        for (int index = 0; index < FSOUND_GetMaxChannels(); ++index) {
            // A channel's handle includes a generation as well as its index, and the current
            // generation isn't known here, so the possible ones are tried in turn.
            for (uint32_t generation = 1; generation < 1024; ++generation) {
                const int channel = KX::fsound::MakeChannelHandle(index, generation);
                if (!FSOUND_IsPlaying(channel)) continue;
                if (FSOUND_GetFrequency(channel) == kPopupRate) popups.push_back(now);
                // Each playing sound is stopped, the dialogs' included, so that one sound is never
                // noted again at the next call.
                FSOUND_StopSound(channel);
            }
        }
    }
    Object* TrophyObject(TrophyScene& scene, int n) { return scene.FindChild<Object>(Name(n), true); }
    KX::MouseMessageData On(Object& trophy) { return At(trophy.GetScreenLocation()); }
    bool ExplanationShown() { return Active() && Active()->HasDialog(KX::utf8string(TrophyScene::kExplanationId)); }
    std::string LabelText(TrophyScene& scene, const char* name) {
        auto* label = scene.FindChild<KX::Label>(KX::utf8string(name), true);
        return label ? label->GetText().c_str() : "<none>";
    }
    // The current profile as the players file holds it.
    std::unique_ptr<MazPlayer> SavedProfile() {
        KX::LuaVar saved;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().ProfilesPath()),
                               KX::utf8string("playerManager"), saved);
        auto copy = std::make_unique<MazPlayer>();
        // Lua lists start at 1, so this is the first player in the file. Without a saved table the
        // copy stays as constructed, and the callers' comparisons are what show that nothing was
        // saved.
        if (saved.IsTable()) copy->Setup(saved.Get("players").Get(1));
        return copy;
    }

    TrophyIcons icons;
    MazPlayer* player = nullptr;
    std::vector<int> popups;
    // Milliseconds since the room was last entered.
    int now = 0;
};

// With the first movement seen at 10 ms, the checks below give this course: popups at 20 and 570
// ms, the fifth trophy moving at 560 ms and the explanation at 1100 ms. The 1500 ms watched
// therefore cover it all.
TEST_F(TrophySceneTest, NewTrophiesBounceInTurnAreSavedSeenAndTheExplanationShowsOncePerProfile) {
    player->SetUpgradeStatus(Name(2), 2);
    player->SetUpgradeStatus(Name(5), 2);
    TrophyScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetTrophies().Count(), 18);
    Object* second = TrophyObject(*room, 2);
    Object* fifth = TrophyObject(*room, 5);
    // Both new trophies rest at this height, so the same start of 20 units lower serves to detect
    // the movement of either.
    const float y2 = 300.0f;
    EXPECT_EQ(second->GetImage(), icons["trophy_icon_2:trophies_ui"]);
    EXPECT_EQ(TrophyObject(*room, 3)->GetImage(), icons["trophy_icon_lock_3:trophy_scene"]);
    EXPECT_EQ(TrophyObject(*room, 4)->GetImage(), icons["trophy_icon_4:trophies_ui"]) << "seen before";
    ASSERT_EQ(popups, std::vector<int>{0}) << "the room opens with its sound";
    EXPECT_EQ(second->GetColor().alpha, 0.0f);
    EXPECT_FLOAT_EQ(second->GetY(), y2 + 20.0f);
    EXPECT_EQ(TrophyObject(*room, 4)->GetColor().alpha, 1.0f) << "a trophy seen before is not celebrated";

    int secondStarts = -1;
    int fifthStarts = -1;
    int explained = -1;
    std::map<int, float> secondY;
    Frames(1500, [&] {
        // A trophy waits 20 units below its place until its turn, so the first frame with another
        // height marks its start.
        if (secondStarts < 0 && second->GetY() != y2 + 20.0f) secondStarts = now;
        if (fifthStarts < 0 && fifth->GetY() != y2 + 20.0f) fifthStarts = now;
        if (explained < 0 && ExplanationShown()) explained = now;
        secondY[now] = second->GetY();
    });
    ASSERT_GE(secondStarts, 0);
    EXPECT_LE(secondStarts, kRoomFrameMs);
    EXPECT_EQ(fifthStarts - secondStarts, 550);
    // The bounce's turning points, 100 ms apart.
    EXPECT_NEAR(secondY[secondStarts + 90], y2 - 10.0f, 0.5f);
    // The start is noted at the end of the first moving frame, 10 ms into the bounce, so 90, 190,
    // 290 and 390 ms later are 100, 200, 300 and 400 ms of animation. The height goes from 320 to
    // 290, 310, 295 and at last 300.
    EXPECT_NEAR(secondY[secondStarts + 190], y2 + 10.0f, 0.5f);
    EXPECT_NEAR(secondY[secondStarts + 290], y2 - 5.0f, 0.5f);
    EXPECT_FLOAT_EQ(secondY[secondStarts + 390], y2);
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[1] - secondStarts, 10) << "20 ms after the bounce starts";
    EXPECT_EQ(popups[2] - popups[1], 550);
    EXPECT_EQ(explained - popups[2], 100 + 430) << "after the last trophy's fade-in and rest";
    EXPECT_EQ(second->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(fifth->GetScaleY(), 1.0f);
    EXPECT_EQ(Status(2), 3);
    EXPECT_EQ(Status(5), 3);

    Leave();
    EXPECT_EQ(SavedProfile()->GetUpgradeStatus(Name(2)), 3);
    EXPECT_EQ(SavedProfile()->GetUpgradeStatus(Name(5)), 3);
    EXPECT_TRUE(SavedProfile()->IsNeverShowHint(KX::utf8string(TrophyScene::kExplanationId)));

    // The next visit: the seen trophies stand still; a newer one is
    // celebrated without the explanation.
    player->SetUpgradeStatus(Name(3), 2);
    // Entering again may give another scene object, so the trophies are looked up anew from the
    // returned room.
    room = Enter();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(TrophyObject(*room, 2)->GetColor().alpha, 1.0f);
    EXPECT_EQ(TrophyObject(*room, 3)->GetColor().alpha, 0.0f);
    bool explainedAgain = false;
    Frames(1500, [&] { explainedAgain = explainedAgain || ExplanationShown(); });
    EXPECT_FALSE(explainedAgain);
    EXPECT_EQ(Status(3), 3);
    // Three from the first visit, then the opening sound and the one new trophy of this visit.
    EXPECT_EQ(popups.size(), 5u);
}

TEST_F(TrophySceneTest, NothingNewIsNeverExplainedAndLeavingShowsTheRoomAgainAndSavesAnyway) {
    TrophyScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Frames(1500);
    EXPECT_FALSE(ExplanationShown());
    // The hint must stay unmarked when nothing was explained, or the profile would miss the
    // explanation at its first new trophy.
    EXPECT_FALSE(player->IsNeverShowHint(KX::utf8string(TrophyScene::kExplanationId)));
    for (const char* name : {"gameservices", "button_native_share", "button_facebook_share"}) {
        ASSERT_NE(room->FindChild(KX::utf8string(name), true), nullptr);
        EXPECT_FALSE(room->FindChild(KX::utf8string(name), true)->IsVisible()) << name;
    }
    EXPECT_FALSE(room->GetSelectionFrame()->IsVisible());
    EXPECT_EQ(LabelText(*room, "title"), "Trophies");

    Object* first = TrophyObject(*room, 1);
    KX::GameNode* background = room->FindChild(KX::utf8string("background"), true);
    ASSERT_NE(background, nullptr);
    // Two nodes are hidden to tell what leaving restores: the trophy has to be visible again,
    // while the background has to stay as it was put.
    first->SetVisible(false);
    background->SetVisible(false);
    // With the old file gone, a profile read back afterwards can only have been written by
    // leaving.
    std::remove(world.Content().ProfilesPath().c_str());
    Leave();
    EXPECT_STREQ(world.App().GetSceneManager()->GetActiveScene()->GetName().c_str(), "map");
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(background->IsVisible());
    EXPECT_EQ(SavedProfile()->GetName(), player->GetName()) << "saved though nothing changed";
}

TEST_F(TrophySceneTest, AClickChoosesATrophyAndShowsItsTextsWithGroupedNumbers) {
    // The fraction shows that the counter cuts off and doesn't round: 12345.6 metres have to read
    // as "12,345".
    player->AddWalkedMetres(12345.6f);
    player->SetUpgradeStatus(Name(17), 2);
    TrophyScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Frames(1500);
    auto* description = room->FindChild<KX::Label>(KX::utf8string("description"), true);
    ASSERT_NE(description, nullptr);
    const float y1 = static_cast<float>(description->GetTable().Get("y1").ToNumber());
    const float y2 = static_cast<float>(description->GetTable().Get("y2").ToNumber());
    // If the two heights were equal, the check of the description's place below could not tell a
    // trophy with a counter from one without.
    ASSERT_NE(y1, y2);

    struct Case {
        int trophy;  // 0: nowhere
        const char* title;
        const char* description;
        const char* counter;
        bool withCounter;
    } const cases[] = {
        // Locked, with a progress line: the numbers grouped.
        {18, "Marathon nurse", "Walk 40,000 metres during shifts.", "12,345 of 40,000 metres", true},
        // Achieved: its own description, no progress line.
        {17, "Full house", "Five patients checked out at once!", "", false},
        // Locked without a counter text.
        {13, "A week on the ward", "Finish the seventh day of the first ward with a star.", "", false},
        {0, "Trophies", "Click a trophy to read how to win it.", "", false},
    };
    // The cases run on one room without a reset, so each also checks that the texts of the one
    // before are replaced. The last clicks an empty spot and has to bring back the room's own
    // title, with -1 as the selected index.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trophy);
        Object* trophy = c.trophy ? TrophyObject(*room, c.trophy) : nullptr;
        const KX::MouseMessageData click = trophy ? On(*trophy) : At(KX::Pointf(2000.0f, 20.0f));
        EXPECT_EQ(room->SelectTrophyAt(click), trophy != nullptr);
        EXPECT_EQ(room->GetSelectedIndex(), c.trophy - 1);
        EXPECT_EQ(LabelText(*room, "title"), c.title);
        EXPECT_EQ(LabelText(*room, "description"), c.description);
        EXPECT_EQ(LabelText(*room, "counter"), c.counter);
        EXPECT_EQ(description->GetY(), c.withCounter ? y2 : y1);
        EXPECT_EQ(room->GetSelectionFrame()->IsVisible(), trophy != nullptr);
        if (!trophy) continue;
        // Being the next sibling puts the frame directly after its trophy in the order of nodes,
        // so it has to move with each selection.
        EXPECT_EQ(room->GetSelectionFrame()->GetPreviousSibling(), trophy) << "the shine over its trophy";
        EXPECT_FLOAT_EQ(trophy->GetScaleX(), TrophyScene::kHoverScale);
    }

    // A hidden trophy is passed over; of two under the point the first wins.
    Object* ninth = TrophyObject(*room, 9);
    Object* tenth = TrophyObject(*room, 10);
    ASSERT_TRUE(ninth->IsVisible() && tenth->IsVisible());
    // Both trophies now lie under the same point. The ninth comes first and wins with index 8;
    // once it is hidden, the same point gives the tenth, index 9.
    tenth->SetLocation(ninth->GetX(), ninth->GetY());
    EXPECT_TRUE(room->SelectTrophyAt(On(*ninth)));
    EXPECT_EQ(room->GetSelectedIndex(), 8);
    ninth->SetVisible(false);
    EXPECT_TRUE(room->SelectTrophyAt(On(*tenth)));
    EXPECT_EQ(room->GetSelectedIndex(), 9);
    EXPECT_FLOAT_EQ(ninth->GetScaleX(), 1.0f) << "the hover look goes with the pointer";
}

// The 980 ms are made up of three steps: 400 ms of falling at a fixed x, 400 ms of growing to full
// width, and 180 ms of sliding sideways to the home place.
TEST_F(TrophySceneTest, ALockedTrophyDropsTheClosedBoxInThenGrowsAndSlidesItHomeIn980Ms) {
    TrophyScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Frames(100);
    auto* box = room->FindChild<KX::Sprite>(KX::utf8string("text_box"), true);
    ASSERT_NE(box, nullptr);
    auto* icon = box->FindChild<KX::Sprite>(KX::utf8string("icon"), true);
    ASSERT_NE(icon, nullptr);
    auto* info = box->FindChild<KX::Sprite>(KX::utf8string("infoParent"), true);
    ASSERT_NE(info, nullptr);
    auto* opener2 = room->FindChild<KX::Button>(KX::utf8string("opener2"), true);
    ASSERT_NE(opener2, nullptr);
    ASSERT_FLOAT_EQ(box->GetWidth(), TrophyScene::kClosedBoxWidth) << "the room closes it as it opens";
    const KX::Pointf home = room->GetTextBoxPosition();
    const float landingX = 0.65f * 2048.0f;
    // The box is placed by its middle, so its closed lower edge comes to rest 12 units above the
    // bottom of the 1536 units.
    const float landingY = 1536.0f - TrophyScene::kClosedBoxHeight / 2.0f - 12.0f;

    ASSERT_TRUE(room->SelectTrophyAt(On(*TrophyObject(*room, 18))));
    std::map<int, KX::Pointf> at;
    std::map<int, float> width;
    Frames(1100, [&] {
        // 100 ms passed before the click, so taking them off gives keys in milliseconds since the
        // click.
        at[now - 100] = KX::Pointf(box->GetX(), box->GetY());
        width[now - 100] = box->GetWidth();
    });
    // Falling with speed growing: a quarter of the way at half the time.
    EXPECT_NEAR(at[200].y, landingY - 500.0f * 0.75f, 1.0f);
    EXPECT_NEAR(at[390].y, landingY, 30.0f);
    EXPECT_FLOAT_EQ(at[400].y, landingY);
    EXPECT_FLOAT_EQ(at[400].x, landingX);
    EXPECT_FLOAT_EQ(width[400], TrophyScene::kClosedBoxWidth);
    EXPECT_LT(width[790], room->GetTextBoxWidth());
    EXPECT_FLOAT_EQ(width[800], room->GetTextBoxWidth());
    EXPECT_FLOAT_EQ(box->GetHeight(), room->GetTextBoxHeight());
    // One frame before the end the box is still on its way, so the slide can't have finished
    // early.
    EXPECT_NE(at[970].x, home.x);
    EXPECT_FLOAT_EQ(at[980].x, home.x);
    EXPECT_FLOAT_EQ(at[980].y, landingY);
    EXPECT_EQ(info->GetColor().alpha, 1.0f);
    EXPECT_LT(icon->GetX(), 0.0f);
    EXPECT_TRUE(opener2->IsEnabled());

    // Open already: a locked trophy changes only the texts.
    ASSERT_TRUE(room->SelectTrophyAt(On(*TrophyObject(*room, 13))));
    // Were the opening played again, the box would at 500 ms be back at its landing place and
    // still growing, so both checks below would fail.
    Frames(500);
    EXPECT_FLOAT_EQ(box->GetX(), home.x);
    EXPECT_FLOAT_EQ(box->GetWidth(), room->GetTextBoxWidth());
}

TEST_F(TrophySceneTest, TheBoxDescriptionShrinksUntilItFitsOnOneLineOrCanShrinkNoFurther) {
    // Glyphs are measured through a renderer.
    KX::Test::DisplayTurn turn;
    // Opened before the room is entered, and declared after `turn` so that it is closed first.
    SpriteExtTest::DrawnLevel drawn;
    ASSERT_TRUE(drawn.Open()) << "no OpenGL window";
    ASSERT_TRUE(KX::TestSupport::HasDejaVuSans()) << "fonts-dejavu-core is missing";
    TrophyScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->FindChild(KX::utf8string("text_box"), true), nullptr);
    auto* label =
        room->FindChild(KX::utf8string("text_box"), true)->FindChild<KX::Label>(KX::utf8string("description"), true);
    // The font itself, not the resource named: every size is this one scaled.
    label->SetFontByName(KX::utf8string());
    label->SetFont(KX::TestSupport::MakeDejaVuSans(38.0f));
    const float start = room->GetDescriptionTextSize();
    struct Case {
        const char* text;
        int lines;  // -1: more than one
        bool shrunk;
        float size;  // 0: any below the start
    } const cases[] = {
        {"This trophy is still locked.", 1, false, start},
        {"This trophy is still locked: reach the goal shown above it, day after day, to win it for good.", 1, true,
         0.0f},
        // Its own line break never goes away.
        {"Locked.\nReach its goal.", 2, false, start},
        // A word wider than the box at any size stops at the last step at
        // or above half the size: 38 - 9 x 2.
        {"Supercalifragilisticexpialidociouslylockedtrophywithanamethatneverendsandgoesonandonandonandon"
         "andonandonandonandonandonandonandonandonandonandonandonandonandonandonandonandonandonandonandon",
         -1, true, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The case before may have left the label smaller, and the fit only shrinks, so each case
        // starts again from the full size.
        label->SetTextSize(start);
        label->SetText(KX::utf8string(c.text));
        room->FitTextBoxDescription();
        if (c.lines > 0) {
            EXPECT_EQ(label->GetLineCount(), c.lines);
        } else {
            // How often the overlong word breaks depends on the glyphs, so only more than one line
            // is asked for. Its size ends at 20, because the next step, 18, would be below half of
            // 38.
            EXPECT_GT(label->GetLineCount(), 1);
        }
        EXPECT_EQ(label->GetTextSize() < start, c.shrunk);
        if (c.size > 0.0f) {
            EXPECT_FLOAT_EQ(label->GetTextSize(), c.size);
        }
    }
}

}  // namespace
