// The sprite node: geometry, size, anchors and pivots, image and frames,
// transforms and hit tests, setup from descriptions, and its events.

#include "engine/widgets/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/widgets/Button.h"
#include "tests/engine/widgets/SpriteTestSupport.h"

namespace {

using KX::AnchorPoint;
using KX::Pointf;
using KX::Rectf;
using KX::SmartPtr;
using KX::Sprite;
using KXTest::SizedImage;
using KXTest::SpriteWorld;

// The tolerance of 1e-3 is for points that pass through float sines and cosines; a quarter turn
// given as 1.5707964 does not land exactly on whole numbers. Values that need no rotation are
// mostly compared exactly in the tests.
void ExpectPoint(const Pointf& p, float x, float y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

TEST(Sprite, NewSpriteHasItsDefaults) {
    SmartPtr<Sprite> s(new Sprite());
    EXPECT_EQ(s->GetWidth(), 0.0f);
    EXPECT_EQ(s->GetHeight(), 0.0f);
    EXPECT_EQ(s->GetFrame(), 0);
    // All bits are set, so a new sprite is drawn whatever mask a render pass uses.
    EXPECT_EQ(s->GetRenderMaskBits(), 0xFFFFFFFFu);
    EXPECT_TRUE(s->IsAutoSize());
    EXPECT_TRUE(s->GetResetFrameOnSetImage());
    EXPECT_EQ(s->GetFrameCount(), 1);
    // The empty 0 x 0 shape contains no point, not even the sprite's own origin.
    EXPECT_FALSE(s->IsInside(0.0f, 0.0f));
}

TEST(Sprite, SizesAtOrBelowAThousandthMakeAnEmptyShape) {
    SmartPtr<Sprite> s(new Sprite());
    s->SetSize(0.0005f, 0.0005f);
    EXPECT_EQ(s->GetWidth(), 0.0f);
    EXPECT_EQ(s->GetHeight(), 0.0f);
    // One axis above the limit is enough for the shape to keep its width: 0.002 survives although
    // the height is 0.
    s->SetSize(0.002f, 0.0f);
    EXPECT_FLOAT_EQ(s->GetWidth(), 0.002f);
    EXPECT_EQ(s->GetHeight(), 0.0f);
    SmartPtr<Sprite> sized(new Sprite(5.0f, 6.0f, 30.0f, 20.0f));
    EXPECT_EQ(sized->GetSize(), Pointf(30.0f, 20.0f));
    EXPECT_EQ(sized->GetLocation(), Pointf(5.0f, 6.0f));
}

// The centre anchor of a 100 x 50 picture is the offset (50, 25), and the location (200, 100) is
// where that anchor sits. The plain edges ignore the scale: left is 200 - 50 = 150. The scaled
// ones apply it to the offset too: 200 - 50 * 2 = 100 and 100 - 25 * 2 = 50.
TEST(Sprite, GeometryFollowsTheAnchorOffset) {
    SmartPtr<Sprite> s(new Sprite(200.0f, 100.0f, SizedImage(1, 100, 50)));
    s->SetAnchorKind(AnchorPoint::Center);
    s->SetUniformScale(2.0f);
    EXPECT_EQ(s->GetLeft(), 150.0f);
    EXPECT_EQ(s->GetTop(), 75.0f);
    EXPECT_EQ(s->GetRight(), 250.0f);
    EXPECT_EQ(s->GetBottom(), 125.0f);
    ExpectPoint(s->GetCenter(), 200.0f, 100.0f, "centre");
    ExpectPoint(s->GetLocalTopLeft(), -50.0f, -25.0f, "local top-left");
    ExpectPoint(s->GetLocalCenter(), 0.0f, 0.0f, "local centre");
    ExpectPoint(s->GetScaledTopLeft(), 100.0f, 50.0f, "scaled top-left");
    ExpectPoint(s->GetScaledSize(), 200.0f, 100.0f, "scaled size");
    // The rect starts at the location, not at the left and top edges, so with an anchor set it is
    // not the area the picture covers.
    EXPECT_EQ(s->GetRect(), Rectf(200.0f, 100.0f, 100.0f, 50.0f));

    // Odd sizes round the offset down.
    SmartPtr<Sprite> odd(new Sprite(0.0f, 0.0f, SizedImage(1, 101, 51)));
    odd->SetAnchorKind(AnchorPoint::Center);
    // Half of 101 is 50.5 and half of 51 is 25.5; the fractions are dropped so that the picture
    // stays on whole pixels.
    EXPECT_EQ(odd->GetAnchor().x, 50.0f);
    EXPECT_EQ(odd->GetAnchor().y, 25.0f);
}

TEST(Sprite, RelocatingKeepsThePictureInPlace) {
    SmartPtr<Sprite> s(new Sprite(10.0f, 10.0f, 100.0f, 50.0f));
    SmartPtr<Sprite> child(new Sprite(5.0f, 5.0f));
    s->AddChild(child.Get());
    s->RelocateAnchorWithChildren(AnchorPoint(AnchorPoint::Center));
    // The anchor moves from the corner to the centre, so the location takes up the same offset: 10
    // + 50 = 60 and 10 + 25 = 35. Children are placed from that location, so they have to be
    // shifted by (-50, -25) to stay still.
    EXPECT_EQ(s->GetLocation(), Pointf(60.0f, 35.0f));
    EXPECT_EQ(s->GetLeft(), 10.0f);
    EXPECT_EQ(s->GetTop(), 10.0f);
    // The child stays where it was on the screen.
    ExpectPoint(child->GetScreenLocation(), 15.0f, 15.0f, "child on screen");

    // A rotated sprite whose pivot moves is moved so its corners stay put.
    SmartPtr<Sprite> r(new Sprite(40.0f, 40.0f, 100.0f, 50.0f));
    // The rotation matters here: without rotation or scale the pivot has no effect on where the
    // corners land, and the check would pass even if the move were not made up for.
    r->SetRotation(0.5f);
    const Pointf before = r->LocalToGlobal(0.0f, 0.0f, true);
    r->RelocatePivot(AnchorPoint(AnchorPoint::BottomRight));
    ExpectPoint(r->LocalToGlobal(0.0f, 0.0f, true), before.x, before.y, "corner after the pivot moved");
}

TEST(Sprite, ImagesAndFrames) {
    auto ten = SizedImage(10, 40, 30);
    auto four = SizedImage(4, 20, 10);
    SmartPtr<Sprite> s(new Sprite(0.0f, 0.0f, ten));
    EXPECT_EQ(s->GetSize(), Pointf(40.0f, 30.0f));
    s->SetFrame(7);
    // The same image object keeps the frame.
    s->SetImage(ten);
    EXPECT_EQ(s->GetFrame(), 7);
    // Without resetting, the index is held to the new image's frames.
    s->SetResetFrameOnSetImage(false);
    // Frame 7 does not exist in the four-frame image, so the index drops to the last one, 3.
    // SetFrame does no such limiting, as the index 9 below shows.
    s->SetImage(four);
    EXPECT_EQ(s->GetFrame(), 3);
    EXPECT_EQ(s->GetImageFrame(), four->GetFrame(3));
    EXPECT_EQ(s->GetSize(), Pointf(20.0f, 10.0f));
    // An index beyond the frames shows nothing: the sprite becomes 0 x 0.
    s->SetFrame(9);
    EXPECT_EQ(s->GetImageFrame(), nullptr);
    EXPECT_EQ(s->GetSize(), Pointf(0.0f, 0.0f));
    // Stretching cuts the picture at its pixel scale and ends auto-size.
    s->SetFrame(0);
    // A valid frame has to be current again, because the tile rect counts the new size in frames
    // of 20 x 10: 50 / 20 = 2.5 across and 5 / 10 = 0.5 down.
    s->StretchToSize(50.0f, 5.0f);
    EXPECT_FALSE(s->IsAutoSize());
    EXPECT_EQ(s->GetTileRect(), Rectf(0.0f, 0.0f, 2.5f, 0.5f));
    s->SetFrame(1);
    // With auto-size still on, the change of frame would have brought the size back to the frame's
    // 20 x 10.
    EXPECT_EQ(s->GetSize(), Pointf(50.0f, 5.0f));
}

TEST(Sprite, TransformsAndHitTestsHonourAnchorScaleRotationAndFlips) {
    SpriteWorld w;
    SmartPtr<Sprite> parent(new Sprite(100.0f, 50.0f));
    SmartPtr<Sprite> s(new Sprite(10.0f, 20.0f, 100.0f, 50.0f));
    parent->AddChild(s.Get());
    s->SetAnchorKind(AnchorPoint::Center);
    s->SetUniformScale(2.0f);
    // With y pointing down, this turn takes (x, y) to (-y, x). The corner offset (-50, -25) is
    // doubled to (-100, -50) and turned to (50, -100), then added to the centre on screen, (100 +
    // 10, 50 + 20) = (110, 70), which gives (160, -30).
    s->SetRotation(1.5707964f);  // a quarter turn about the centre
    // The picture's top-left corner: (-50, -25) from the centre, scaled and turned.
    ExpectPoint(s->LocalToGlobal(0.0f, 0.0f, true), 110.0f + 50.0f, 70.0f - 100.0f, "top-left on screen");
    const Pointf back = s->GlobalToLocal(160.0f, -30.0f);
    ExpectPoint(back, 0.0f, 0.0f, "and back");
    EXPECT_TRUE(s->IsInside(110.0f, 70.0f));
    // Undoing the transform takes the offset (45, 95) to (95, -45), then halves it to (47.5,
    // -22.5), just within the half size of 50 x 25. The offset (95, 0) in the next check becomes
    // (0, -47.5), which is beyond 25, so a hit test that forgot the rotation would get both wrong.
    EXPECT_TRUE(s->IsInside(110.0f + 45.0f, 70.0f + 95.0f));
    EXPECT_FALSE(s->IsInside(110.0f + 95.0f, 70.0f));

    KX::Matrix3x3 identity;
    // The bounds depend on the matrix passed in and not on the parent: with the identity they
    // centre on (10, 20), without the parent's (100, 50). The scaled 200 x 100 picture is turned
    // upright, so it reaches 50 to each side and 100 up and down.
    const KX::BoundingBox box = s->GetBounds(identity);
    EXPECT_NEAR(box.minX, 10.0f - 50.0f, 1e-3);
    EXPECT_NEAR(box.maxX, 10.0f + 50.0f, 1e-3);
    EXPECT_NEAR(box.minY, 20.0f - 100.0f, 1e-3);
    EXPECT_NEAR(box.maxY, 20.0f + 100.0f, 1e-3);

    // A flipped sprite answers for the picture as drawn.
    SmartPtr<Sprite> flipped(new Sprite(0.0f, 0.0f, 100.0f, 50.0f));
    flipped->SetFlipHorizontal(true);
    // The flip mirrors x within the width of 100, so the screen point 10 is the picture point 100
    // - 10 = 90; y is untouched. The area covered stays the same, as the two hit tests below
    // confirm.
    ExpectPoint(flipped->GlobalToLocal(10.0f, 5.0f), 90.0f, 5.0f, "flipped point");
    ExpectPoint(flipped->LocalToGlobal(90.0f, 5.0f, true), 10.0f, 5.0f, "flipped back");
    EXPECT_TRUE(flipped->IsInside(99.0f, 49.0f));
    EXPECT_FALSE(flipped->IsInside(101.0f, 10.0f));
}

TEST(Sprite, SetupReadsItsKeysInOrder) {
    SpriteWorld w;
    auto image = SizedImage(3, 100, 50);
    w.Expose("picture", image);
    // A Lua table keeps no order of its keys, so the order in this text has no effect; the order
    // in which Setup reads them decides which value wins.
    Sprite* s = w.Make(
        "{ class = 'Sprite', x = 10, y = 20, anchor = 'center', image = picture, currentFrame = 2, "
        "tooltip = 'TIP', height = 80 }");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetImage(), image);
    EXPECT_EQ(s->GetFrame(), 2);
    // The image resized the sprite after the anchor was read, and the height
    // given later wins.
    EXPECT_EQ(s->GetSize(), Pointf(100.0f, 80.0f));
    // The anchor is kept as a kind and worked out again when the size changes: 80 / 2 = 40. A
    // value of 25 would mean it was left over from the image's height of 50.
    EXPECT_EQ(s->GetAnchor().x, 50.0f);
    EXPECT_EQ(s->GetAnchor().y, 40.0f);
    // Without an application no text is looked up: the property's text stays.
    EXPECT_EQ(s->GetTooltip(), KX::utf8string("TIP"));

    // A shape wins over the size; the anchor is not resolved again.
    Sprite* shaped = w.Make("{ class = 'Sprite', image = picture, anchor = 'center', shape = { 0, 0, 10, 10 } }");
    EXPECT_EQ(shaped->GetSize(), Pointf(10.0f, 10.0f));
    // 50 is half of the image's width of 100; resolving the anchor against the shape would have
    // given 5.
    EXPECT_EQ(shaped->GetAnchor().x, 50.0f);

    // An image value that is no image clears; other values leave it alone.
    Sprite* cleared = w.Make("{ class = 'Sprite', image = picture }");
    cleared->Setup(w.Run("return { image = 12 }"));
    EXPECT_EQ(cleared->GetImage(), image);
    cleared->Setup(w.Run("return { image = KX }"));
    EXPECT_EQ(cleared->GetImage(), image);
    // The number and the KX table were ignored above, but this value clears the image, so the
    // kinds of non-image values cannot all be handled alike.
    w.Run("thing = KX.animTree");
    cleared->Setup(w.Run("return { image = thing }"));
    EXPECT_EQ(cleared->GetImage(), nullptr);
}

TEST(Sprite, SkipScreenshotFlipsTheScreenshotBitOnEverySetup) {
    SpriteWorld w;
    // A true value toggles the lowest bit instead of clearing it: the first Setup takes it out and
    // the second puts it back. Applying the same description twice therefore does not give the
    // same mask as applying it once.
    Sprite* s = w.Make("{ class = 'Sprite', SkipScreenshot = true }");
    EXPECT_EQ(s->GetRenderMaskBits(), 0xFFFFFFFEu);
    s->Setup(w.Run("return { SkipScreenshot = true }"));
    EXPECT_EQ(s->GetRenderMaskBits(), 0xFFFFFFFFu);
    // A false value writes the whole mask, so the custom 0x10 is replaced by all bits and not
    // merely joined by the screenshot bit.
    s->SetRenderMask(0x10u);
    s->Setup(w.Run("return { SkipScreenshot = false }"));
    EXPECT_EQ(s->GetRenderMaskBits(), 0xFFFFFFFFu);
}

TEST(Sprite, FrameTimeStartsOneFrameAnimationAndALaterSetupReplacesIt) {
    SpriteWorld w;
    w.Expose("strip", SizedImage(4, 8, 8));
    Sprite* s = w.Make("{ class = 'Sprite', image = strip, frameTime = 100 }");
    // The shared pointer keeps the first animation alive after the sprite lets go of it, so its
    // done flag can still be read and its address cannot be reused by the replacement.
    std::shared_ptr<KX::ModifierFrame> first = s->GetFrameAnimation();
    ASSERT_NE(first, nullptr);
    for (int f : {1, 2, 3, 0, 1}) {
        w.Frame(100);
        EXPECT_EQ(s->GetFrame(), f);
    }
    s->Setup(w.Run("return { frameTime = 50, frameDirection = 'backward' }"));
    // The replaced animation has to be ended, or the tree would go on stepping the same sprite
    // from two animations.
    EXPECT_TRUE(first->IsDoneFlag());
    ASSERT_NE(s->GetFrameAnimation(), first);
    w.Frame(50);  // the first tick shows the first frame of the swapped range, then steps
    // The backward range starts at 3 and one step leads to 2. Carrying on from the current frame 1
    // would have given 0.
    EXPECT_EQ(s->GetFrame(), 2);
    s->Setup(w.Run("return { frameTime = 0 }"));
    EXPECT_EQ(s->GetFrameAnimation(), nullptr);
    s->Reset();
    EXPECT_EQ(s->GetImage(), nullptr);
    EXPECT_EQ(s->GetSize(), Pointf(0.0f, 0.0f));
}

TEST(Sprite, DescribeWritesWhatSetupReads) {
    SpriteWorld w;
    w.Expose("picture", SizedImage(3, 30, 20));
    Sprite* s = w.Make("{ class = 'Sprite', image = picture, currentFrame = 1, autoSize = false, x = 4 }");
    s->SetTooltip("hello");
    KX::LuaVar description(w.script.State());
    s->Describe(description);
    w.script.State()->GetGlobals()["described"] = description;
    // The class is added by hand because the factory needs it to know what to make.
    w.Run("described.class = 'Sprite'");
    Sprite* copy = w.Make("described");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetImage(), s->GetImage());
    EXPECT_EQ(copy->GetFrame(), 1);
    EXPECT_FALSE(copy->IsAutoSize());
    EXPECT_EQ(copy->GetX(), 4.0f);
    EXPECT_EQ(copy->GetSize(), s->GetSize());
    // The tooltip is checked in the description itself, not in the copy.
    EXPECT_EQ(w.Run("return described.tooltip").ToString(), KX::utf8string("hello"));
}

TEST(Sprite, TooltipsAndClipShapesAreShared) {
    SmartPtr<Sprite> s(new Sprite());
    s->SetTooltip("first");
    s->SetClipRect(Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    // The copy shares the tooltip and clip shape objects with its source, so a later setter on
    // either sprite writes into what both see.
    SmartPtr<Sprite> copy(new Sprite(*s));
    copy->SetTooltip("second");
    EXPECT_EQ(s->GetTooltip(), KX::utf8string("second"));
    copy->SetClipRect(Rectf(1.0f, 2.0f, 3.0f, 4.0f));
    ASSERT_NE(s->GetClipShape(), nullptr);
    EXPECT_EQ(*s->GetClipShape()->whole, Rectf(1.0f, 2.0f, 3.0f, 4.0f));
    // An empty text is the exception: it only makes the copy let go of the shared tooltip, and the
    // source keeps its own. It has to come last, since the sharing ends here.
    copy->SetTooltip("");
    EXPECT_FALSE(copy->HasTooltip());
    EXPECT_TRUE(s->HasTooltip());
}

TEST(Sprite, EventsAndChildCommandsReachTheScript) {
    SpriteWorld w;
    Sprite* s = w.Make("{ class = 'Sprite', name = 'panel' }");
    // Handlers are looked up in the node's own Lua table, so the script must get that table to add
    // them. FireEvent passes the table as self and its target field as the argument.
    w.script.State()->GetGlobals()["panel"] = s->GetTable();
    w.Run(
        "fired = nil; panel.target = 'the target'; "
        "panel.onClick = function(self, target) fired = target end; "
        "panel.handleCommand = function(self, name, child) handled = name .. ':' .. tostring(child ~= nil) end");
    s->FireEvent("onClick");
    EXPECT_EQ(w.Run("return fired").ToString(), KX::utf8string("the target"));
    // An event without a handler is passed over silently; a sprite need not define every event.
    s->FireEvent("missing");

    Sprite* child = w.Make("{ class = 'Sprite', name = 'ok' }");
    // The child sits under the root, not under the panel: the call reads the name from the node it
    // is given and does not check the parent.
    s->HandleChildCommand(child);
    EXPECT_EQ(w.Run("return handled").ToString(), KX::utf8string("ok:true"));
    // A null child still reaches the handler, with an empty name and nil for the child.
    s->HandleChildCommand(nullptr);
    EXPECT_EQ(w.Run("return handled").ToString(), KX::utf8string(":false"));
}

TEST(Sprite, ChildCommandsConnectOnlyUnsetClickHandlers) {
    SpriteWorld w;
    Sprite* panel = w.Make("{ class = 'Sprite', name = 'panel' }");
    w.script.State()->GetGlobals()["panel"] = panel->GetTable();
    w.Run("heard = {}; panel.handleCommand = function(self, name) heard[#heard + 1] = name end");
    // The buttons are made directly because this world's factory has no Button class registered.
    SmartPtr<KX::Button> ok(new KX::Button());
    ok->SetName("ok");
    SmartPtr<KX::Button> own(new KX::Button());
    own->SetName("own");
    panel->AddChild(ok.Get());
    panel->AddChild(own.Get());
    w.script.State()->GetGlobals()["ok"] = ok->GetTable();
    w.script.State()->GetGlobals()["own"] = own->GetTable();
    // This handler must be in place before the commands are connected, since connecting fills in
    // onClick only where it is unset.
    w.Run("own.onClick = function() heard[#heard + 1] = 'own handler' end");
    panel->ConnectChildCommands(panel);
    // The handlers are called straight from Lua, without mouse input, so this tests only the
    // connection.
    w.Run("ok.onClick(); own.onClick()");
    EXPECT_EQ(w.Run("return table.concat(heard, ',')").ToString(), KX::utf8string("ok,own handler"));
    // A handler that outlives its panel does nothing.
    panel->SetObsolete(true);
    // The purge destroys the panel, while the smart pointer keeps the button and its connected
    // handler. The raw panel pointer must not be used after this.
    KX::GameNode::PurgeObsolete(w.root.Get());
    w.Run("ok.onClick()");
}

TEST(Sprite, DestroyedSpriteEndsItsModifiers) {
    SpriteWorld w;
    w.Expose("strip", SizedImage(4, 8, 8));
    Sprite* s = w.Make("{ class = 'Sprite', image = strip, frameTime = 100 }");
    std::shared_ptr<KX::ModifierFrame> animation = s->GetFrameAnimation();
    s->SetObsolete(true);
    KX::GameNode::PurgeObsolete(w.root.Get());
    // The animation outlives its sprite through the local shared pointer. Unless it is marked
    // done, the next advance of the tree would step a sprite that no longer exists.
    EXPECT_TRUE(animation->IsDoneFlag());
    w.Frame(100);  // nothing left to touch
}

}  // namespace
