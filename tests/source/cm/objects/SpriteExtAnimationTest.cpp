/*
 * Checks how a sprite turns an animation name and its appearance entries into one image name, and
 * how the request then runs, finishes or is refused. A typical test makes a LevelWorld, fills
 * FakeResources with the names that shall exist, plays on the nurse sprite natively or through
 * Lua, and reads back the full name, image, frame or current animation. FakeResources replaces the
 * global widget services for as long as it lives, so it must be in scope before the sprite looks
 * for an image. The later tests cover callbacks, the end of endless animations, the frame of a
 * shadow and the fitting of frame times.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "source/cm/objects/SpriteExt.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"

namespace {

using LevelTest::LevelWorld;
using SpriteAnimationTest::FakeResources;
using SpriteAnimationTest::MakeNurse;
using SpriteAnimationTest::NoFrozenFrames;

// Asks for "walk" without an end (cycles -1) at a frame time of 100. Start and end frame are both
// -1, which sets no range of its own, so the image's whole run of frames is played.
void PlayWalk(SpriteExt& sprite) {
    sprite.PlayAnimationByName("walk", -1, Animation::kStay, 100, Animation::kPlayDefault, false,
                               Animation::kStoryUnset, -1, -1, NoFrozenFrames());
}

// Each case lists which images exist in "ward" for a sprite made of the layers nurse, walk and
// tray. What is shown and what CanPlayAnimation answers are separate results: with only nurse and
// nurse_tray the sprite shows "nurse", yet the answer is false because walk is in neither usable
// name.
TEST(SpriteExtAnimation, TheBestExistingCombinationOfLayersNamesTheImage) {
    struct Case {
        std::vector<std::string> resources;
        const char* shown;  // animationFull after playing "walk"
        bool canPlay;
    } const cases[] = {
        // The tray's score wins; the same score found later in another order loses.
        {{"nurse", "nurse_walk", "nurse_walk_tray", "nurse_tray_walk"}, "nurse_walk_tray", true},
        {{"nurse", "nurse_walk", "nurse_tray_walk"}, "nurse_tray_walk", true},
        {{"nurse", "nurse_walk"}, "nurse_walk", true},
        // No candidate holds the required walk: incomplete, yet played as the base.
        {{"nurse", "nurse_tray"}, "nurse", false},
        // Nothing of the base exists: the sprite stays as it was.
        {{"nurse_tray"}, "", false},
    };
    // World, resources and sprite are made anew for each case. The resources go out of scope at
    // the end of the pass and put the saved widget services back, so `loaded` holds only what this
    // case asked for.
    for (const Case& c : cases) {
        LevelWorld world;
        FakeResources resources;
        for (const std::string& name : c.resources) resources.Add(name + ":ward");
        KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
        sprite->SetAppearanceEntry("tray", "tray", 8192);
        // Asked before anything is played, so the answer can't come from an image that is already
        // shown.
        EXPECT_EQ(sprite->CanPlayAnimation("walk"), c.canPlay) << c.shown;
        PlayWalk(*sprite);
        EXPECT_EQ(sprite->GetAnimationFull(), c.shown);
        // The request is recorded as the current animation even in the last case, where no image
        // name could be found for it.
        EXPECT_EQ(sprite->GetCurrentAnimation().animation, "walk");
        // For the last case this searches for ":ward", a name with nothing before the section, and
        // expects that no such image was ever requested.
        const bool loaded = std::find(resources.loaded.begin(), resources.loaded.end(),
                                      std::string(c.shown) + ":ward") != resources.loaded.end();
        EXPECT_EQ(loaded, *c.shown != '\0') << c.shown;
        EXPECT_EQ(sprite->GetImage() != nullptr, *c.shown != '\0') << c.shown;
    }
}

// Calls the name search directly with lists built by hand, so that the look-ups recorded in
// `asked` come from this search and not from playing an animation.
TEST(SpriteExtAnimation, ARepeatedCombinationIsAnsweredFromTheMemoWithoutAskingResources) {
    LevelWorld world;
    FakeResources resources;
    resources.Add("nurse_walk_tray:ward");
    KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
    sprite->SetAppearanceEntry("tray", "tray", 8192);
    // Builds the same three layers anew for every call, so whatever a call does to its list can't
    // reach the next one.
    auto layers = [] {
        SpriteExt::AnimationLayerList list;
        list.layers.PushBack({"nurse", SpriteExt::BaseLayerWeight});
        list.layers.PushBack({"tray", 8192});
        list.layers.PushBack({"walk", SpriteExt::AnimationLayerWeight});
        return list;
    };
    bool complete = false;
    SpriteExt::AnimationLayerList first = layers();
    EXPECT_EQ(sprite->ResolveFullAnimationName(first, "ward", complete), "nurse_walk_tray");
    EXPECT_TRUE(complete);
    EXPECT_FALSE(resources.asked.empty());

    // Neither gone resources nor another section reach a remembered answer,
    // and the order of collection does not make another combination.
    resources.asked.clear();
    // With the map empty, every new question about a resource is answered with no. Getting the
    // full name again therefore proves that it was remembered.
    resources.frames.clear();
    SpriteExt::AnimationLayerList again = layers();
    // Turns nurse, tray, walk into nurse, walk, tray: the same names and weights in another order,
    // which has to lead to the same memo entry.
    std::swap(again.layers[1], again.layers[2]);
    EXPECT_EQ(sprite->ResolveFullAnimationName(again, "hall", complete), "nurse_walk_tray");
    EXPECT_TRUE(complete);
    EXPECT_TRUE(resources.asked.empty());

    // A changed name makes a combination not seen before, so the resources are asked again. None
    // exist by now, and the search falls back to the base name "nurse" while reporting the result
    // as incomplete.
    SpriteExt::AnimationLayerList other = layers();
    other.layers[1].name = "cup";
    EXPECT_EQ(sprite->ResolveFullAnimationName(other, "ward", complete), "nurse");
    EXPECT_FALSE(complete);
    EXPECT_FALSE(resources.asked.empty());
}

// The left image exists in every case. The first case therefore shows that a sprite allowed to
// flip prefers the mirrored right image to a left one that is there, and the last that without
// permission the left image is drawn as it is.
TEST(SpriteExtAnimation, ALeftLayerIsServedByTheMirroredRightImageOnlyWhenAllowed) {
    struct Case {
        bool allowFlip;
        const char* direction;
        const char* shown;
        bool mirrored;
    } const cases[] = {
        {true, "left", "nurse_walk_right", true},
        {true, "right", "nurse_walk_right", false},
        {false, "left", "nurse_walk_left", false},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        FakeResources resources;
        for (const char* name : {"nurse:ward", "nurse_walk_left:ward", "nurse_walk_right:ward"}) resources.Add(name);
        KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
        sprite->SetAppearanceEntry("direction", c.direction, 32);
        // Has to be set before PlayWalk, since the choice between the left and the right image is
        // made while the animation is being resolved.
        if (c.allowFlip) world.Run("s.allowAutoHorizontalFlip = true");
        PlayWalk(*sprite);
        EXPECT_EQ(sprite->GetAnimationFull(), c.shown);
        EXPECT_EQ(sprite->IsFlippedHorizontally(), c.mirrored) << c.shown;
        // Asking whether it can play leaves the drawn flip alone.
        sprite->SetFlipHorizontal(!c.mirrored);
        EXPECT_TRUE(sprite->CanPlayAnimation("walk"));
        EXPECT_EQ(sprite->IsFlippedHorizontally(), !c.mirrored);
    }
}

// A name listed in `layers` doesn't become the body. The tray's image goes to the layer images,
// and the body is resolved from the layers that remain, which gives nurse_walk.
TEST(SpriteExtAnimation, ALayerResourceIsDrawnOverTheBodyWithoutItsLayer) {
    LevelWorld world;
    FakeResources resources;
    resources.Add("nurse_walk:ward", 4);
    resources.Add("nurse_walk_tray:ward", 4);
    // The set is searched with the joined name, section included, so the entry must be spelled
    // exactly like the resource added above.
    resources.layers.insert("nurse_walk_tray:ward");
    KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
    sprite->SetAppearanceEntry("tray", "tray", 8192);
    PlayWalk(*sprite);
    EXPECT_EQ(sprite->GetAnimationFull(), "nurse_walk");
    // Stops the test unless there is exactly one layer image, because the next line reads the
    // first element.
    ASSERT_EQ(sprite->GetLayerImages().Count(), 1);
    EXPECT_EQ(sprite->GetLayerImages()[0], resources.Image("nurse_walk_tray:ward"));
    EXPECT_EQ(sprite->GetImage(), resources.Image("nurse_walk:ward"));
    // Each request starts its overlays anew.
    PlayWalk(*sprite);
    EXPECT_EQ(sprite->GetLayerImages().Count(), 1);
}

// The range counts both of its ends: 2 to 4 gives 4 - 2 + 1 = 3 frames. An end of 9 in an image of
// 6 becomes frame 5, so 2 to 9 gives 5 - 2 + 1 = 4. Only 0 and 0 together stand for the whole
// image; 1 and 1 really is a single frame.
TEST(SpriteExtAnimation, ARequestStartsOnItsFrameRangeWithItsFrameTime) {
    struct Case {
        const char* name;
        int frames;
        int startFrame, endFrame, playbackType;
        int shownFrame, rangeFrameCount;
    } const cases[] = {
        {"0 and 0 play the whole image", 6, 0, 0, Animation::kPlayDefault, 0, 6},
        {"1 and 1 keep one frame", 6, 1, 1, Animation::kPlayDefault, 1, 1},
        {"reversed starts at the end", 6, 2, 4, Animation::kPlayReversed, 4, 3},
        {"a start past the end becomes the first frame", 6, 9, 2, Animation::kPlayDefault, 0, 3},
        {"an end past the end becomes the last frame", 6, 2, 9, Animation::kPlayDefault, 2, 4},
        {"an end before the start becomes the last frame", 6, 4, 2, Animation::kPlayDefault, 4, 2},
        {"an image without frames counts as one", 0, -1, -1, Animation::kPlayDefault, 0, 1},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        FakeResources resources;
        resources.Add("nurse_walk:ward", c.frames);
        KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
        // The frame time of -1 means that none is given, which is what makes the request fall back
        // to the default animation's value.
        sprite->PlayAnimationByName("walk", -1, Animation::kStay, -1, c.playbackType, false, Animation::kStoryUnset,
                                    c.startFrame, c.endFrame, NoFrozenFrames());
        EXPECT_EQ(sprite->GetFrame(), c.shownFrame) << c.name;
        EXPECT_EQ(sprite->GetRangeFrameCount(), c.rangeFrameCount) << c.name;
        // Without a frame time of its own the request takes the default one.
        EXPECT_EQ(sprite->GetCurrentAnimation().frameTime, 100) << c.name;
    }
}

// Runs as one sequence on one sprite, so every step starts from the state left by the one before.
// Steps can't be moved without checking which image and frame the next one expects.
TEST(SpriteExtAnimation, RequestsThatCannotRunLeaveTheSpriteAsItWas) {
    LevelWorld world;
    FakeResources resources;
    // The frame counts matter further down: walk has 6 frames, idle only 3, so a frame kept from
    // walk can lie outside idle.
    resources.Add("nurse:ward", 3);
    resources.Add("nurse_walk:ward", 6);
    resources.Add("nurse_idle:ward", 3);
    KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
    PlayWalk(*sprite);
    const std::shared_ptr<KX::Image> walking = sprite->GetImage();

    // Cycles without any frame time: nothing changes.
    sprite->GetDefaultAnimation().frameTime = 0;
    sprite->PlayAnimationByName("idle", 2, Animation::kStay, -1, 0, false, 2, -1, -1, NoFrozenFrames());
    EXPECT_EQ(sprite->GetImage(), walking);
    EXPECT_EQ(sprite->GetCurrentAnimation().animation, "walk");

    // Playing the base look adds no layer of its own.
    sprite->PlayAnimationByName("nurse", 1, Animation::kStay, 50, 0, false, 2, -1, -1, NoFrozenFrames());
    EXPECT_EQ(sprite->GetAnimationFull(), "nurse");

    // The same appearance again replays nothing.
    EXPECT_FALSE(sprite->SetAppearance("base", "nurse", 0));

    // A retained frame is kept within the new image.
    world.Run("s.retainFrame = true");
    // Frame 2 is the last of the nurse image's three and also exists in walk, so it is carried
    // over unchanged.
    sprite->SetFrame(2);
    sprite->PlayAnimationByName("walk", 1, Animation::kStay, 50, 0, false, 2, -1, -1, NoFrozenFrames());
    EXPECT_EQ(sprite->GetFrame(), 2);
    // Frame 5 is valid in walk but past the end of idle's 3 frames, so it becomes idle's last
    // frame, 2.
    sprite->SetFrame(5);
    sprite->PlayAnimationByName("idle", 1, Animation::kStay, 50, 0, false, 2, -1, -1, NoFrozenFrames());
    EXPECT_EQ(sprite->GetFrame(), 2);

    // Scripts ask and play by name.
    EXPECT_TRUE(world.Run("return s:canPlayAnimation('idle')").ToBoolean());
    // No resource holds "run", and the base image alone isn't enough for a yes.
    EXPECT_FALSE(world.Run("return s:canPlayAnimation('run')").ToBoolean());
    world.Run("s:playAnimation('walk')");
    EXPECT_EQ(sprite->GetAnimationFull(), "nurse_walk");

    // An empty base look clears the image.
    sprite->SetBaseAnimation("");
    EXPECT_EQ(sprite->GetImage(), nullptr);
}

// After a change of appearance the sprite tries its current animation first and then the default
// one. If neither can be shown with the required layers, it keeps the image it has.
TEST(SpriteExtAnimation, AnAppearanceChangeReplaysWhatCanStillBePlayed) {
    LevelWorld world;
    FakeResources resources;
    for (const char* name : {"nurse:ward", "nurse_idle:ward", "nurse_idle_tray:ward", "nurse_walk:ward"})
        resources.Add(name);
    KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
    sprite->GetDefaultAnimation().animation = "idle";
    PlayWalk(*sprite);
    // walk has no tray image; the default idle has.
    world.Run("s:setAppearance({ 'tray', 'tray', 'high', true })");
    EXPECT_EQ(sprite->GetAnimationFull(), "nurse_idle_tray");
    // Shows how the Lua entry is translated: 'high' becomes the weight 8192, and the closing true
    // adds the RequiredLayer bit. The new entry stands last in the list.
    EXPECT_EQ(sprite->GetAppearances()[sprite->GetAppearances().Count() - 1].weight, 8192 | SpriteExt::RequiredLayer);
    // Replays idle, not walk, because idle became the current animation when the tray was added.
    sprite->RemoveAppearance("tray");
    EXPECT_EQ(sprite->GetAnimationFull(), "nurse_idle");
    // Neither can be played with a cup: nothing is played.
    resources.frames.erase("nurse_idle:ward");
    // nurse_walk still exists here, but the cup is required and no image contains it, so walk is
    // ruled out as well and the call returns false.
    EXPECT_FALSE(sprite->SetAppearance("cup", "cup", SpriteExt::RequiredLayer | 1));
    EXPECT_EQ(sprite->GetAnimationFull(), "nurse_idle");

    // The base entry survives the removal, so the sprite keeps a look to build names from.
    world.Run("s:removeAllAppearances()");
    ASSERT_EQ(sprite->GetAppearances().Count(), 1);
    EXPECT_EQ(sprite->GetAppearances()[0].name, "base");
}

// The range is 1 to 4, so rewinding gives 1 and staying gives 4. Reversed playback runs towards
// the start, and staying then means 1. The default case switches to idle and begins at its frame
// 0.
TEST(SpriteExtAnimation, FinishingRunsTheScriptCallbackOnceThenRewindsStaysOrPlaysTheDefault) {
    struct Case {
        const char* whenFinished;
        const char* playback;
        int frame;  // after the finish
        const char* animation;
    } const cases[] = {
        {"rewind", "Default", 1, "walk"},
        {"stay", "Default", 4, "walk"},
        {"stay", "Reversed", 1, "walk"},
        {"default", "Default", 0, "idle"},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        FakeResources resources;
        resources.Add("nurse_walk:ward", 6);
        resources.Add("nurse_idle:ward", 2);
        KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
        sprite->GetDefaultAnimation().animation = "idle";
        int nativeCalls = 0;
        // The Lua chunk resets the counter `calls` and returns the table from which the request is
        // built. The native callback is added afterwards, and both are expected to run.
        Animation request(world.Run(std::string("calls = 0 return { animation = 'walk', cycles = 1, startFrame = 1, "
                                                "endFrame = 4, whenFinished = '") +
                                    c.whenFinished + "', playbackType = '" + c.playback +
                                    "', onFinishedCallback = function(self) calls = calls + 1 end }"));
        request.onFinished = [&nativeCalls] { ++nativeCalls; };
        sprite->PlayAnimation(request);
        // Moves the sprite to the middle of the range, so that each expected frame is a result of
        // finishing and not the place where it already stood.
        sprite->SetFrame(2);
        world.Run("s:finishCycleAnimation()");
        EXPECT_EQ(nativeCalls, 1) << c.whenFinished;
        EXPECT_EQ(sprite->GetCurrentAnimation().cycles, 0) << c.whenFinished;
        EXPECT_EQ(sprite->GetFrame(), c.frame) << c.whenFinished << " " << c.playback;
        EXPECT_EQ(sprite->GetCurrentAnimation().animation, c.animation);
        // A second finish must not reach the script callback again; the counter stays at 1 even
        // where the request itself is still the current one.
        world.Run("s:finishCycleAnimation()");
        EXPECT_EQ(world.Run("return calls").ToNumber(), 1) << c.whenFinished;
    }
}

// With 6 frames an endless walk ignores the call and keeps its cycles at -1. With one frame there
// is nothing left to run through, so wave is finished and its cycles drop to 0.
TEST(SpriteExtAnimation, AnEndlessAnimationFinishesOnlyOnASingleFrame) {
    LevelWorld world;
    FakeResources resources;
    resources.Add("nurse_walk:ward", 6);
    resources.Add("nurse_wave:ward", 1);
    KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
    PlayWalk(*sprite);
    sprite->FinishCycleAnimation();
    EXPECT_EQ(sprite->GetCurrentAnimation().cycles, -1);
    sprite->PlayAnimationByName("wave", -1, Animation::kStay, 100, 0, false, 2, -1, -1, NoFrozenFrames());
    sprite->FinishCycleAnimation();
    EXPECT_EQ(sprite->GetCurrentAnimation().cycles, 0);
}

// A sprite whose shadow the test gives.
class ShadowedSprite : public SpriteExt {
public:
    // Sets the inherited member directly, which spares the test a shadow resource and lets it pick
    // the shadow's frame count.
    void GiveShadow(const KX::SmartPtr<SpriteExt>& shadow) { m_Shadow = shadow; }
};

TEST(SpriteExtAnimation, AFrameOutsideTheImageIsRefusedAndTheShadowFollowsWithinItsOwn) {
    LevelWorld world;
    KX::SmartPtr<ShadowedSprite> sprite(new ShadowedSprite());
    sprite->SetImage(SpriteAnimationTest::FramesImage(6));
    KX::SmartPtr<SpriteExt> shadow(new SpriteExt(0.0f, 0.0f, SpriteAnimationTest::FramesImage(4)));
    sprite->GiveShadow(shadow);
    sprite->SetFrame(5);
    EXPECT_EQ(sprite->GetFrame(), 5);
    // The shadow has 4 frames, so frame 5 wraps round to 5 - 4 = 1.
    EXPECT_EQ(shadow->GetFrame(), 1);
    // 6 is the first index past the end and -1 the first before the start. Both are ignored, not
    // moved to the nearest valid frame.
    for (int refused : {6, -1}) {
        sprite->SetFrame(refused);
        EXPECT_EQ(sprite->GetFrame(), 5) << refused;
    }
}

TEST(SpriteExtAnimation, MatchFrameTimeToSpreadsTheDurationOverEveryPass) {
    LevelWorld world;
    FakeResources resources;
    resources.Add("nurse_walk:ward", 8);
    KX::SmartPtr<SpriteExt> sprite = MakeNurse(world);
    sprite->PlayAnimationByName("walk", 3, Animation::kStay, 100, 0, false, 2, -1, -1, NoFrozenFrames());
    // 8 frames played 3 times make 24 steps, and 1200 / 24 = 50.
    world.Run("s:matchFrameTimeTo(1200)");
    EXPECT_EQ(sprite->GetCurrentAnimation().frameTime, 50);
    // A value name asks the sprite's values; without a level that is 0.
    world.Run("s:matchFrameTimeTo('walkDuration')");
    EXPECT_EQ(sprite->GetCurrentAnimation().frameTime, 0);
}

}  // namespace
