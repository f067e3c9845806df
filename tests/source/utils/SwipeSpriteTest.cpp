// The carousel: releases that snap or throw, the rubber band, frames of no
// time while dragging, the arrows' bigger hit area, the filter with its
// layout, indicators and callback, and a carousel without items.

#include "source/utils/SwipeSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "source/utils/BiggerButton.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kFrameMs = 10;

// A carousel at x 0, 1000 wide, items 100 wide every 200 units: item i is
// centred when the row stands at 450 - 200 i.
class SwipeSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        world.Run(
            "root:addChild({ class = 'SwipeSprite', name = 'carousel', childWidth = 100 })\n"
            "carousel = root:getChild('carousel')\n"
            "carousel.sceneWidth = 1000; carousel.itemSpacing = 200\n"
            "carousel.visibleLeftX = -5000; carousel.visibleRightX = 5000\n"
            "root:addChild(carousel.itemParent)\n"
            "changes = {}\n"
            "carousel:setOnActiveItemChanged(function(previous, animated)\n"
            "    changes[#changes + 1] = previous .. (animated and ' glides' or ' jumps') end)");
        carousel = world.Root()->FindChild<SwipeSprite>(KX::utf8string("carousel"), false);
        ASSERT_NE(carousel, nullptr);
    }

    // Items with a 100 x 50 picture as their first child.
    void AddItems(int count) {
        for (int i = 0; i < count; ++i) {
            KX::SmartPtr<KX::Sprite> item(new KX::Sprite());
            item->AddChild(new KX::Sprite(0.0f, 0.0f, 100.0f, 50.0f));
            carousel->AddItem(item.Get());
        }
    }
    static KX::MouseMessageData At(float x) { return KX::MouseMessageData(x, 100.0f, KX::MouseMessageData::kLeft); }
    float Row() const { return carousel->GetItemParent()->GetX(); }
    void Frames(int ms) {
        for (int t = 0; t < ms; t += kFrameMs) carousel->Tick(kFrameMs);
    }
    std::string Changes() { return world.Run("return table.concat(changes, ', ')").ToString().c_str(); }

    LevelTest::LevelWorld world;
    SwipeSprite* carousel = nullptr;
};

TEST_F(SwipeSpriteTest, AReleaseSnapsToTheNearestItemOrThrowsTheRowOnByItsSpeed) {
    struct Case {
        const char* name;
        // After the press at 500 and the move to 480 that starts the drag,
        // one frame after each move.
        std::vector<float> moves;
        int active;
        bool easeOut;
    } const cases[] = {
        {"0.8 units per ms snaps back", {472.0f}, 1, false},
        {"0.9 towards later items throws on", {471.0f}, 2, true},
        {"0.9 towards earlier items throws back", {489.0f}, 0, true},
        {"slowly far along snaps to the item there", {300.0f, 300.0f}, 2, false},
        // The row stands 31 units towards earlier items when thrown.
        {"a throw against a row 20 or more off keeps the item", {520.0f, 511.0f}, 1, true},
        {"a throw with the row on its side goes on", {440.0f, 431.0f}, 2, true},
    };
    AddItems(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carousel->SetActiveItem(1, false);
        Frames(600);
        ASSERT_FLOAT_EQ(Row(), 250.0f);
        carousel->OnMouseLeftDown(At(500.0f));
        carousel->OnMouseMove(At(480.0f));
        ASSERT_TRUE(carousel->IsDragging());
        for (float x : c.moves) {
            carousel->OnMouseMove(At(x));
            carousel->Tick(kFrameMs);
        }
        EXPECT_TRUE(carousel->OnMouseLeftUp(At(c.moves.back())));
        EXPECT_EQ(carousel->GetActiveItem(), c.active);
        EXPECT_EQ(carousel->IsEaseOut(), c.easeOut);
        Frames(600);
        EXPECT_FLOAT_EQ(Row(), 450.0f - 200.0f * c.active);
    }
}

TEST_F(SwipeSpriteTest, TheRowStretchesHalfAsFarBeyondItsEndsAndAFrameOfNoTimeKeepsTheSpeed) {
    AddItems(3);
    carousel->SetActiveItem(0, false);
    carousel->OnMouseLeftDown(At(500.0f));
    carousel->OnMouseMove(At(505.0f));
    EXPECT_FALSE(carousel->IsDragging());  // 10 units or less is still a press
    carousel->OnMouseMove(At(520.0f));
    carousel->OnMouseMove(At(550.0f));
    EXPECT_FLOAT_EQ(Row(), 450.0f + 15.0f);
    // Beyond the last item too: 40 past it.
    carousel->OnMouseMove(At(520.0f - 400.0f - 40.0f));
    EXPECT_FLOAT_EQ(Row(), 50.0f - 20.0f);

    carousel->Tick(kFrameMs);
    carousel->OnMouseMove(At(60.0f));
    carousel->Tick(0);
    EXPECT_TRUE(std::isfinite(carousel->GetDragSpeed()));
    // The next real frame measures the whole move since the last one.
    carousel->Tick(kFrameMs);
    EXPECT_FLOAT_EQ(carousel->GetDragSpeed(), (80.0f - 60.0f) / kFrameMs);
    // A drag that starts on the stretched row goes on from where it stands.
    carousel->OnMouseLeftUp(At(60.0f));
    carousel->OnMouseLeftDown(At(60.0f));
    carousel->OnMouseMove(At(80.0f));
    const float stretched = Row();
    carousel->OnMouseMove(At(81.0f));
    EXPECT_NEAR(Row(), stretched + 0.5f, 1e-3f);
}

TEST_F(SwipeSpriteTest, TheArrowsAreHitFortyUnitsAroundTheirPicture) {
    BiggerButton* arrow = carousel->GetRightButton();
    arrow->SetAnchorKind(KX::AnchorPoint::TopLeft);
    arrow->SetAutoSize(false);
    arrow->SetSize(100.0f, 50.0f);
    arrow->SetX(200.0f);
    arrow->SetY(200.0f);
    const struct {
        float x, y;
        bool inside;
    } points[] = {
        {161.0f, 225.0f, true},  {159.0f, 225.0f, false}, {339.0f, 225.0f, true},
        {340.0f, 225.0f, false}, {250.0f, 161.0f, true},  {250.0f, 159.0f, false},
        {250.0f, 289.0f, true},  {250.0f, 290.0f, false}, {250.0f, 225.0f, true},
    };
    for (const auto& p : points) EXPECT_EQ(arrow->IsInside(p.x, p.y), p.inside) << p.x << ", " << p.y;
}

TEST_F(SwipeSpriteTest, TheFilterLeavesItemsOutOfTheRowItsArrowsDotsAndCommands) {
    AddItems(4);
    world.Run(
        "for i = 0, 3 do carousel:addIndicator(root:newChild({ class = 'Button', name = 'dot' })) end\n"
        "for i = 1, 3 do carousel:addDivider(root:newChild({ class = 'Sprite', name = 'line' })) end\n"
        "carousel.dividerOffset = { x = 1, y = 5 }\n"
        "carousel:setItemFilter(function(index) return index ~= 1 end)\n"
        "carousel.activeItem = 2");
    // The items left close up behind the one left out, and the active one
    // stands in the middle: 500 - (200 + 50).
    EXPECT_FALSE(carousel->IsItemEnabled(1));
    EXPECT_FALSE(carousel->GetItem(1)->IsVisible());
    EXPECT_FLOAT_EQ(carousel->GetItem(2)->GetX(), 200.0f);
    EXPECT_FLOAT_EQ(carousel->GetItem(3)->GetX(), 400.0f);
    EXPECT_FLOAT_EQ(Row(), 250.0f);
    // A divider between each pair of neighbours shown, halfway from one's
    // right edge to the next one's left; the one after an item left out hides.
    std::vector<std::string> lines;
    for (KX::GameNode::ChildIterator child(carousel->GetItemParent()); child; ++child)
        if (child->GetName() == "line")
            lines.push_back(std::to_string(int(child->GetX())) + "," + std::to_string(int(child->GetY())) +
                            (child->IsVisible() ? "" : " hidden"));
    EXPECT_EQ(lines, (std::vector<std::string>{"51,5 hidden", "151,5", "351,5"}));
    EXPECT_TRUE(carousel->GetLeftButton()->IsVisible());
    EXPECT_TRUE(carousel->GetRightButton()->IsVisible());
    std::vector<int> frames;
    for (KX::GameNode::ChildIterator child(world.Root()); child; ++child)
        if (child->GetName() == "dot") frames.push_back(dynamic_cast<KX::Sprite*>(*child)->GetFrame());
    EXPECT_EQ(frames, (std::vector<int>{0, 2, 1, 0}));
    EXPECT_EQ(Changes(), "0 jumps");

    // A filtered item cannot be chosen; the arrow's click reaches the widget.
    carousel->SetActiveItem(1, false);
    EXPECT_EQ(carousel->GetActiveItem(), 2);
    carousel->GetRightButton()->GetTable().Get("onClick").Call();
    EXPECT_EQ(carousel->GetActiveItem(), 3);
    EXPECT_FALSE(carousel->GetRightButton()->IsVisible());
    // Drawn farthest from the middle first: the item there (still the one
    // before) on top of the others, the lines over all.
    std::vector<KX::GameNode*> order;
    for (KX::GameNode::ChildIterator child(carousel->GetItemParent()); child; ++child) order.push_back(*child);
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[3], carousel->GetItem(2));
    EXPECT_EQ(order[6]->GetName(), "line");
    // So does a dot's, and its tag names its item.
    world.Run("root:getChild('dot'):onClick()");
    EXPECT_EQ(carousel->GetActiveItem(), 0);
    EXPECT_EQ(Changes(), "0 jumps, 2 glides, 3 glides");
    Frames(600);
    EXPECT_FLOAT_EQ(Row(), 450.0f);
}

TEST_F(SwipeSpriteTest, TheArrowKeysClickTheArrowShownAndTheChildrenTakeInputOnlyNearAnItem) {
    AddItems(3);
    carousel->SetActiveItem(0, false);
    carousel->Tick(kFrameMs);
    EXPECT_TRUE(carousel->IsChildrenInputActive());
    const KX::KeyboardMessageData left(0, KX::utf8string(), SwipeSprite::kLeftArrowKey, false);
    const KX::KeyboardMessageData right(0, KX::utf8string(), SwipeSprite::kRightArrowKey, false);
    EXPECT_FALSE(carousel->OnKeyDown(left)) << "no arrow to the left of the first item";
    EXPECT_TRUE(carousel->OnKeyDown(right));
    EXPECT_EQ(carousel->GetActiveItem(), 1);
    // Under way: 20 units or more from every item, the arrows take nothing.
    Frames(200);
    EXPECT_GT(std::fabs(Row() - 250.0f), 20.0f);
    carousel->Tick(kFrameMs);
    EXPECT_FALSE(carousel->IsChildrenInputActive());
    EXPECT_FALSE(carousel->OnKeyDown(left));
    Frames(600);
    EXPECT_TRUE(carousel->IsChildrenInputActive());
    EXPECT_TRUE(carousel->OnKeyDown(left));
    EXPECT_EQ(carousel->GetActiveItem(), 0);
}

TEST_F(SwipeSpriteTest, WithoutItemsTheRowRestsAtZeroAndNoItemIsActive) {
    carousel->GetItemParent()->SetX(120.0f);
    carousel->HandleCommand(KX::utf8string("right"), carousel->GetRightButton());
    EXPECT_EQ(carousel->GetActiveItem(), 0);
    Frames(1300);
    EXPECT_FLOAT_EQ(Row(), 0.0f);
    EXPECT_EQ(carousel->GetActiveItem(), -1);
    EXPECT_FALSE(carousel->GetLeftButton()->IsVisible());
    EXPECT_FALSE(carousel->GetRightButton()->IsVisible());
}

}  // namespace
