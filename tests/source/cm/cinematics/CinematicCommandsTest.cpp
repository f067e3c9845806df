// The commands of cinematic tasks as the player runs them: creating and
// destroying objects, the camera (smooth, stepped, jumps), the zoom, the
// animation chains, the blur cross-fade, texts and the sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "tests/source/cm/cinematics/CinematicTestSupport.h"

namespace {

using CinematicTest::kFrameMs;

// Plays cinematics written as Lua task lists and steps them frame by frame. Tests then look at the
// window's objects layer, the manager and the sounds.
class CinematicCommands : public CinematicTest::CinematicFixture {
protected:
    // Plays a cinematic of these tasks (Lua list entries) and loads it.
    void PlayTasks(const std::string& tasks) {
        world.Run("commands = { animTask = { " + tasks + " } }");
        Play("commands");
        LoadFully();
        // A failed assert leaves this helper but not the test that called it, so the test's later
        // checks still run.
        ASSERT_TRUE(Manager() && Manager()->IsLoaded());
    }
    // The scene scrolls by moving the objects layer the opposite way, so the camera's position is
    // the layer's with both signs turned.
    KX::Pointf Camera() const {
        const KX::Pointf at = window->GetObjectsLayer()->GetLocation();
        return KX::Pointf(-at.x, -at.y);
    }
};

// Closes the lists given to PlayTasks. With a duration of -1 and waitToFinish it does not run out
// by itself, so the cinematic stays open while the checks read it; it names no position and leaves
// the camera alone.
const char* const kHold = "{ id = 'hold', type = 'moveScene', duration = -1, waitToFinish = true }";

TEST_F(CinematicCommands, ASteppedMoveJumpsToTheStartThenEachQuarterAndTheTarget) {
    // The way is 440 - 40 = 400 and a step comes each 250 of 1000 ms, so the camera moves by 100
    // at a time, after a first jump to 40 when the start delay is over.
    PlayTasks(std::string("{ id = 'move', type = 'moveScene', x = 440, y = 20, startx = 40, starty = 20, "
                          "startDelay = 100, moveDuration = 1000, moveDelay = 250 }, ") +
              kHold);
    std::vector<float> positions;
    std::vector<int> times;
    float last = Camera().x;
    // t is the time after the frame. 1600 ms covers the delay of 100 and the move of 1000 with
    // room to spare, so a step too many would be caught.
    for (int t = kFrameMs; t <= 1600; t += kFrameMs) {
        Frame();
        // Records changes alone, which turns the stepped move into a short list of stops and their
        // times.
        if (Camera().x != last) {
            last = Camera().x;
            positions.push_back(last);
            times.push_back(t);
            EXPECT_EQ(Camera().y, 20.0f);
        }
    }
    EXPECT_EQ(positions, (std::vector<float>{40.0f, 140.0f, 240.0f, 340.0f, 440.0f}));
    ASSERT_EQ(times.size(), 5u);
    // Steps fall on frame borders, so times are allowed to be off by a frame, and the first by
    // two.
    EXPECT_NEAR(times[0], 100, 2 * kFrameMs);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 250, kFrameMs) << i;
}

TEST_F(CinematicCommands, AStepLongerThanTheMoveJumpsStraightToTheTarget) {
    // The first step would be due at 500 ms, after the move's 200 ms are over, so there is no stop
    // on the way.
    PlayTasks(std::string("{ type = 'moveScene', x = 300, startx = 0, moveDuration = 200, moveDelay = 500 }, ") +
              kHold);
    std::vector<float> positions;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // The first frame is recorded whatever it shows, so the single 300 below also proves that
        // the camera was never seen at startx.
        if (positions.empty() || positions.back() != Camera().x) positions.push_back(Camera().x);
    }
    EXPECT_EQ(positions, (std::vector<float>{300.0f}));
}

TEST_F(CinematicCommands, ASmoothMoveGlidesAndSetVisibleJumpsOnlyWhenItNamesTheCamera) {
    PlayTasks(
        std::string("{ id = 'glide', type = 'moveScene', x = 320, y = 160, moveDuration = 320, "
                    "nextTask = 'stay', waitToFinish = true, duration = 400 }, "
                    "{ id = 'stay', type = 'setVisible', nextTask = 'jump', waitToFinish = true, duration = 50 }, "
                    "{ id = 'jump', type = 'setVisible', camx = 0, camy = 0 }, ") +
        kHold);
    // Part of the way through the glide, hence the wide range for x. The y is tied to x instead:
    // 160 over 320 makes it half of x at any moment.
    Frames(10);
    EXPECT_GT(Camera().x, 100.0f);
    EXPECT_LT(Camera().x, 250.0f);
    EXPECT_NEAR(Camera().y, Camera().x / 2.0f, 1.0f);
    // By now the glide's 400 ms are over and 'stay' is running. It is a setVisible without camx or
    // camy, so the camera has to remain at 320.
    Frames(15);
    EXPECT_EQ(Camera().x, 320.0f);
    // Asserted first because the next line reads element 0.
    ASSERT_EQ(Manager()->GetRunning().size(), 1u);
    EXPECT_EQ(Manager()->GetRunning()[0]->GetId(), "stay");
    EXPECT_EQ(Camera().x, 320.0f);
    // Enough frames for the 50 ms of 'stay' to pass and 'jump', which does name the camera, to
    // take effect.
    Frames(5);
    EXPECT_EQ(Camera().x, 0.0f);
    EXPECT_EQ(Camera().y, 0.0f);
}

TEST_F(CinematicCommands, AParallaxObjectFollowsTheCameraByItsFactor) {
    PlayTasks(std::string("{ object = { class = 'CinematicObject', name = 'far' }, x = 100, y = 50, paralax = 0.5, "
                          "width = 10, height = 10, nextTask = 'near' }, "
                          "{ id = 'near', object = { class = 'CinematicObject', name = 'near' }, x = 100, y = 50, "
                          "width = 10, height = 10, nextTask = 'move' }, "
                          "{ id = 'move', type = 'moveScene', x = 200, y = -40, moveDuration = 160 }, ") +
              kHold);
    // The factor is applied to the camera's position: 100 + 0.5 * 200 = 200 and 50 - 0.5 * 40 =
    // 30. The object without a factor keeps its scene position.
    Frames(20);
    EXPECT_EQ(Camera(), KX::Pointf(200.0f, -40.0f));
    // Half the camera's way along with it: on the screen it moves half as far.
    EXPECT_EQ(Find("far")->GetLocation(), KX::Pointf(200.0f, 30.0f));
    EXPECT_EQ(Find("near")->GetLocation(), KX::Pointf(100.0f, 50.0f));
}

TEST_F(CinematicCommands, AZoomToTheCurrentScaleMovesByTheOffsetOnlyAndAnotherScaleShiftsTheScene) {
    // The offset is given once with x and y keys and once as a plain list; both forms must be
    // read.
    PlayTasks(
        std::string("{ type = 'zoom', ratio = 1, zoomDuration = 100, zoomOffset = { x = 30, y = -20 }, "
                    "nextTask = 'closer', waitToFinish = true, duration = 200 }, "
                    "{ id = 'closer', type = 'zoom', ratio = 1.5, zoomDuration = 100, zoomOffset = { 10, 0 } }, ") +
        kHold);
    // The first zoom asks for the scale the layer already has, so the layer moves by (30, -20) and
    // nothing else.
    Frames(10);
    EXPECT_EQ(window->GetObjectsLayer()->GetScaleX(), 1.0f);
    EXPECT_EQ(window->GetObjectsLayer()->GetLocation(), KX::Pointf(30.0f, -20.0f));
    Frames(15);
    EXPECT_FLOAT_EQ(window->GetObjectsLayer()->GetScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(window->GetObjectsLayer()->GetScaleY(), 1.5f);
    // The second zoom builds on where the first left the layer: 30 - 682.5 + 10 = -642.5 for x and
    // -20 - 382.5 = -402.5 for y.
    EXPECT_FLOAT_EQ(window->GetObjectsLayer()->GetX(), 30.0f - 0.5f * 1365.0f + 10.0f);
    EXPECT_FLOAT_EQ(window->GetObjectsLayer()->GetY(), -20.0f - 0.5f * 765.0f);
}

TEST_F(CinematicCommands, CreateSizesAndPlacesDestroyRemovesAndALaterCreateReusesTheObject) {
    PlayTasks(std::string("{ id = 'a', object = { class = 'CinematicObject', name = 'nurse', floor = 5 }, x = 10, "
                          "y = 20, width = 60, height = 90, paralax = 0.5, nextTask = 'b', waitToFinish = true, "
                          "duration = 50 }, "
                          "{ id = 'b', type = 'destroy', objectName = 'nurse', nextTask = 'c' }, "
                          "{ id = 'c', object = { class = 'CinematicObject', name = 'nurse' }, width = 5, "
                          "height = 6, clearOnEnd = true, duration = 100, waitToFinish = true, nextTask = 'hold' }, ") +
              kHold);
    // The object exists as soon as loading is done, before the first frame runs.
    CinematicObject* nurse = Find("nurse");
    ASSERT_NE(nurse, nullptr);
    Frame();
    EXPECT_EQ(nurse->GetLocation(), KX::Pointf(10.0f, 20.0f));
    EXPECT_EQ(nurse->GetWidth(), 60.0f);
    EXPECT_EQ(nurse->GetHeight(), 90.0f);
    EXPECT_TRUE(nurse->IsFixedFloor());
    EXPECT_EQ(nurse->GetFloor(), 5.0f);
    // Listed because 'a' gives it a paralax factor; 'c' gives none, and the list is empty after
    // the second creation.
    ASSERT_EQ(window->GetParallaxObjects().size(), 1u);
    // Keeps the object alive through the destroy, so the pointer can still be compared and read
    // afterwards.
    KX::SmartPtr<CinematicObject> held(nurse);
    Frames(4);
    // Destroyed, then made again from the same object.
    EXPECT_EQ(Find("nurse"), nurse);
    // 'c' applies its own size to the old object, so 60 by 90 does not survive the reuse.
    EXPECT_EQ(nurse->GetWidth(), 5.0f);
    EXPECT_TRUE(window->GetParallaxObjects().empty());
    // Still one, so making the object again does not enter it a second time.
    EXPECT_EQ(Manager()->GetMadeObjects().size(), 1u);
    Frames(10);
    // 'c' has clearOnEnd, and its 100 ms are over by now.
    EXPECT_TRUE(nurse->IsObsolete());
}

TEST_F(CinematicCommands, CreatedObjectsStandInTheOrderOfTheirWorldFloors) {
    // World floor is y plus height plus floor: 500 + 100 + 0 = 600, 0 + 2000 - 2000 = 0 and 550 +
    // 100 + 100 = 750. The list creates 'front' before 'back', so plain creation order would fail
    // the check.
    PlayTasks(std::string("{ object = { class = 'CinematicObject', name = 'front', floor = 0 }, y = 500, width = 10, "
                          "height = 100, nextTask = 'back' }, "
                          "{ id = 'back', object = { class = 'CinematicObject', name = 'back', floor = -2000 }, "
                          "y = 0, width = 10, height = 2000, nextTask = 'nearest' }, "
                          "{ id = 'nearest', object = { class = 'CinematicObject', name = 'nearest', floor = 100 }, "
                          "y = 550, width = 10, height = 100 }, ") +
              kHold);
    Frame();
    std::vector<std::string> order;
    // Collects all children of the layer, so the comparison also fails on a stray extra object.
    for (KX::GameNode::ChildIterator it(window->GetObjectsLayer()); it; ++it) order.push_back((*it)->GetName().c_str());
    // World floors 0, 600 and 750: a floor's offset counts from the bottom edge.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "front", "nearest"}));
}

TEST_F(CinematicCommands, AnAnimationListChainsItsEntriesAndRunsSimultaneousOnesBeside) {
    // The alpha entry is marked simultaneous and shares the first move's 160 ms. The second move
    // has no such mark and waits for the first, and the last entry has a type meant to be unknown.
    PlayTasks(std::string("{ object = { class = 'CinematicObject', name = 'bird' }, width = 10, height = 10, "
                          "nextTask = 'fly' }, "
                          "{ id = 'fly', type = 'animate', objectName = 'bird', animation = { "
                          "  { type = 'moveTo', x = 160, y = 0, duration = 160 }, "
                          "  { type = 'alpha', startValue = 1, endValue = 0, duration = 160, simultaneous = true }, "
                          "  { type = 'moveTo', x = 160, y = 160, duration = 160 }, "
                          "  { type = 'unknown', duration = 5000 } } }, ") +
              kHold);
    CinematicObject* bird = Find("bird");
    ASSERT_NE(bird, nullptr);
    // Inside the first 160 ms: x and alpha have both moved, and y is still 0 because the second
    // move has not begun.
    Frames(6);
    EXPECT_GT(bird->GetX(), 40.0f);
    EXPECT_LT(bird->GetColor().alpha, 0.8f);
    EXPECT_EQ(bird->GetY(), 0.0f);
    // The first move and the fade are complete, and the climb in y is under way.
    Frames(6);
    EXPECT_EQ(bird->GetX(), 160.0f);
    EXPECT_EQ(bird->GetColor().alpha, 0.0f);
    EXPECT_GT(bird->GetY(), 0.0f);
    // Past both moves. Neither the position nor the width has been disturbed by the unknown entry
    // at the end of the chain.
    Frames(10);
    EXPECT_EQ(bird->GetLocation(), KX::Pointf(160.0f, 160.0f));
    EXPECT_EQ(bird->GetWidth(), 10.0f);
}

TEST_F(CinematicCommands, BlurOnThenOffCrossFadesAndReusesTheThreeChildren) {
    PlayTasks(std::string("{ object = { class = 'CinematicObject', name = 'pic', image = 'cine_pic:cine' }, "
                          "width = 40, height = 30, nextTask = 'on' }, "
                          "{ id = 'on', type = 'blur', objectName = 'pic', blur = true, blurDuration = 300, "
                          "  nextTask = 'off', waitToFinish = true, duration = 500 }, "
                          "{ id = 'off', type = 'blur', objectName = 'pic', blur = false, blurDuration = 300 }, ") +
              kHold);
    CinematicObject* pic = Find("pic");
    ASSERT_NE(pic, nullptr);
    Frames(2);
    // Looks the children up again by name each time, so later results can be compared with the
    // first pointers.
    auto child = [pic](const char* name) { return pic->FindChild<CinematicObject>(KX::utf8string(name), false); };
    CinematicObject* copy = child("blurObject");
    CinematicObject* middle = child("blur");
    CinematicObject* final = child("blurFinal");
    ASSERT_TRUE(copy && middle && final);
    // The object gives up its own size and the copy child takes over the 40, so the picture is
    // shown through the children.
    EXPECT_EQ(pic->GetWidth(), 0.0f);
    EXPECT_EQ(copy->GetWidth(), 40.0f);
    // The suffix goes before the colon: "cine_pic:cine" becomes "cine_pic_blurint:cine" for the
    // middle stage and "cine_pic_blur:cine" for the last.
    EXPECT_EQ(middle->GetImageName(), "cine_pic_blurint:cine");
    EXPECT_EQ(final->GetImageName(), "cine_pic_blur:cine");
    // The 300 ms fade has finished while 'on' still runs for its 500 ms, so the blurred picture
    // alone is visible.
    Frames(22);
    EXPECT_EQ(copy->GetColor().alpha, 0.0f);
    EXPECT_EQ(middle->GetColor().alpha, 0.0f);
    EXPECT_EQ(final->GetColor().alpha, 1.0f);
    // 'off' has run to its end. Equal pointers and a count of three show that it faded the same
    // children back instead of making new ones.
    Frames(40);
    EXPECT_EQ(child("blurObject"), copy);
    EXPECT_EQ(child("blur"), middle);
    EXPECT_EQ(child("blurFinal"), final);
    int children = 0;
    for (KX::GameNode::ChildIterator it(pic); it; ++it) ++children;
    EXPECT_EQ(children, 3);
    EXPECT_EQ(copy->GetColor().alpha, 1.0f);
    EXPECT_EQ(middle->GetColor().alpha, 0.0f);
    EXPECT_EQ(final->GetColor().alpha, 0.0f);
    // Even unblurred, the object stays at width 0 and the copy goes on showing the picture.
    EXPECT_EQ(pic->GetWidth(), 0.0f);
}

TEST_F(CinematicCommands, ShowTextPlacesALabelThatClearOnEndTakesAway) {
    PlayTasks(std::string("{ type = 'showText', object = { class = 'Label', name = 'line', text = 'Morning' }, "
                          "position = { x = 50, y = 60 }, clearOnEnd = true, duration = 100, waitToFinish = true, "
                          "nextTask = 'hold' }, ") +
              kHold);
    // Searched for right after loading, with no frame run, so the text is in place from the start.
    auto* label = window->FindChild<KX::Label>(KX::utf8string("line"), true);
    ASSERT_NE(label, nullptr);
    // As a child of the objects layer the label belongs to the scene, and its position is in that
    // layer's coordinates.
    EXPECT_EQ(label->GetParent(), window->GetObjectsLayer());
    EXPECT_EQ(label->GetLocation(), KX::Pointf(50.0f, 60.0f));
    // Goes past the task's 100 ms, after which clearOnEnd marks the label obsolete.
    Frames(8);
    EXPECT_TRUE(label->IsObsolete());
}

TEST_F(CinematicCommands, AStreamSwitchesTheMusicAndALoopStopsWithAllLoops) {
    UseSounds();
    ASSERT_NE(Sounds(), nullptr);
    // The tasks before 'stop' last 50 ms each, so a block of five frames below moves on by one
    // task.
    PlayTasks(
        std::string("{ type = 'playSound', audio = 'cine_music:music', isStream = true, volume = 0.5, "
                    "nextTask = 'other', waitToFinish = true, duration = 50 }, "
                    "{ id = 'other', type = 'playSound', audio = 'cine_other:music', isStream = true, volume = 1, "
                    "nextTask = 'story', waitToFinish = true, duration = 50 }, "
                    "{ id = 'story', type = 'playSound', audio = 'MUSIC_STORY:music', isStream = true, "
                    "nextTask = 'loop', waitToFinish = true, duration = 50 }, "
                    "{ id = 'loop', type = 'playSound', audio = 'cine_loop:sound', playType = 'loop', "
                    "nextTask = 'stop', waitToFinish = true, duration = 50 }, "
                    "{ id = 'stop', type = 'stopSound', audio = 'all' }, ") +
        kHold);
    // The first stream is already current once loading is done, and the window remembers it as its
    // music.
    EXPECT_EQ(Sounds()->GetCurrentStream(), Stream("cine_music:music"));
    EXPECT_EQ(window->GetMusicStream(), Stream("cine_music:music"));
    Frames(5);
    // One stream is current at a time: the second takes the first one's place.
    EXPECT_EQ(Sounds()->GetCurrentStream(), Stream("cine_other:music"));
    Frames(5);
    // The story's own loop is left alone.
    EXPECT_EQ(window->GetMusicStream(), Stream("cine_other:music"));
    Frames(5);
    EXPECT_NE(Sounds()->GetLoopGroup(KX::utf8string()), nullptr);
    Frames(5);
    EXPECT_EQ(Sounds()->GetLoopGroup(KX::utf8string()), nullptr);
}

TEST_F(CinematicCommands, PreloadingStopsTheMusicOnEveryFrame) {
    UseSounds();
    ASSERT_NE(Sounds(), nullptr);
    // Three objects to load. The test steps the frames itself instead of using LoadFully, because
    // it is the loading frames that matter here.
    world.Run(
        "three = { animTask = { { object = { class = 'CinematicObject', name = 'a' } }, "
        "{ object = { class = 'CinematicObject', name = 'b' } }, "
        "{ object = { class = 'CinematicObject', name = 'c' } } } }");
    const std::shared_ptr<KX::SoundStream> music = Stream("cine_music:music");
    // The music has to be running before Play, or there would be nothing for the first loading
    // frame to stop.
    ASSERT_TRUE(Sounds()->PlayStream(nullptr, music));
    Play("three");
    for (int frame = 0; frame < 2; ++frame) {
        // m_Stream is set while the music plays and null once it is stopped. This confirms that
        // the restart at the end of the previous round worked.
        ASSERT_NE(music->m_Stream, nullptr) << frame;
        Frame();
        EXPECT_EQ(music->m_Stream, nullptr) << frame;
        EXPECT_FALSE(Manager()->IsLoaded());
        // Started again on purpose: a stop made once at the beginning would pass the first round
        // and fail the second.
        Sounds()->PlayStream(nullptr, music);
    }
    // The third frame completes the loading, and the music restarted before it is left playing.
    Frame();
    EXPECT_TRUE(Manager()->IsLoaded());
    EXPECT_NE(music->m_Stream, nullptr);
}

}  // namespace
