// Hit masks: the pixel test within one frame of a stacked mask picture, the
// description keys, and the threshold property.

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GameNode.h"
#include "engine/graphics/Mask.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "engine/widgets/iHitMask.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"

using namespace KX;

namespace {

class MaskedNode : public GameNode, public iHitMask {
public:
    MaskedNode() : iHitMask(-1.0f) { BindLuaClass("MaskedNode"); }
    std::shared_ptr<ImageFrame> GetHitMaskFrame() override { return nullptr; }
    static void RegisterLuaClass(LuaState* state) {
        LuaVar classTable = DefineLuaClass<GameNode>(state, "MaskedNode", "GameNode");
        iHitMask::RegisterLuaMethods(classTable);
    }
};

// 8 x 30 grey: three frames of 10 rows. Column 4 is solid in the last row of
// frame 0 (row 9), the first row of frame 1 (row 10) and the first row of
// frame 2 (row 20).
std::shared_ptr<Mask> StackedMask(const KX::Test::TempFolder& folder) {
    std::vector<uint8_t> pixels(8 * 30, 0);
    for (int row : {9, 10, 20}) pixels[size_t(row) * 8 + 4] = 255;
    const std::string path = folder / "stack.png";
    EXPECT_TRUE(TestSupport::WriteFile(path, TestSupport::EncodePng({8, 30, PNG_COLOR_TYPE_GRAY, 8, false, pixels})));
    auto mask = std::make_shared<Mask>(path, Mask::kBitMask, 3);
    EXPECT_EQ(mask->Load(0.5f), -1);
    return mask;
}

class HitMaskTest : public ::testing::Test {
protected:
    HitMaskTest() {
        MaskedNode::RegisterLuaClass(lua.State());
        node = SmartPtr<MaskedNode>(new MaskedNode());
    }
    ~HitMaskTest() override { SetWidgetServices(WidgetServices()); }

    KX::Test::ScriptTestState lua;
    KX::Test::TempFolder folder{"hitmask"};
    SmartPtr<MaskedNode> node;
};

}  // namespace

TEST_F(HitMaskTest, WithoutAMaskEveryPointIsUndecided) {
    EXPECT_EQ(node->TestPoint(0, 0), 2);
    EXPECT_FALSE(node->IsPointInside(0.0f, 0.0f));
}

TEST_F(HitMaskTest, OnlyTheSelectedFrameIsRead) {
    node->SetMask(StackedMask(folder));
    node->SetHitMaskFrameIndex(1);
    struct Case {
        int x, y, result;
    };
    for (const Case& c : {Case{4, 0, 1}, Case{3, 0, 0}, Case{4, 1, 0}, Case{4, -1, 0},  // row 9 belongs to frame 0
                          Case{4, 10, 0},                                               // row 20 belongs to frame 2
                          Case{-1, 0, 0}, Case{8, 0, 0}, Case{4, 30, 0}})
        EXPECT_EQ(node->TestPoint(c.x, c.y), c.result) << c.x << "," << c.y;
    EXPECT_TRUE(node->IsPointInside(4.9f, 0.5f));

    node->SetHitMaskFrameIndex(0);
    EXPECT_EQ(node->TestPoint(4, 9), 1);
    EXPECT_EQ(node->TestPoint(4, 0), 0);
    // A band outside the picture, far or negative, finds nothing.
    for (int frame : {3, 1000000000, -1}) {
        node->SetHitMaskFrameIndex(frame);
        EXPECT_EQ(node->TestPoint(4, 0), 0) << frame;
    }
    // Setting a mask goes back to frame 0.
    node->SetMask(node->GetMask());
    EXPECT_EQ(node->GetHitMaskFrameIndex(), 0);
}

TEST_F(HitMaskTest, MaskNamesJoinTheirSection) {
    std::vector<std::string> asked;
    auto mask = StackedMask(folder);
    WidgetServices services;
    services.getMask = [&](const utf8string& name) -> std::shared_ptr<Mask> {
        asked.push_back(name.Bytes());
        return mask;
    };
    SetWidgetServices(services);
    node->iHitMask::Setup(lua.Run("return { hitmask = 'button', section = 'menu', hitMaskFrame = 2.9 }"));
    EXPECT_EQ(node->GetMask(), mask);
    EXPECT_EQ(node->GetHitMaskFrameIndex(), 2);
    node->iHitMask::Setup(lua.Run("return { hitMask = 'other', section = 7 }"));
    EXPECT_EQ(node->GetHitMaskFrameIndex(), 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"button:menu", "other"}));

    // Another kind of object, or any other value, changes nothing.
    SmartPtr<GameNode> other(new GameNode());
    LuaVar description = lua.Run("return { hitMaskFrame = 1 }");
    description["hitmask"] = other->GetTable();
    node->iHitMask::Setup(description);
    node->iHitMask::Setup(lua.Run("return { hitmask = 12 }"));
    EXPECT_EQ(node->GetMask(), mask);
    EXPECT_EQ(node->GetHitMaskFrameIndex(), 1);
    EXPECT_EQ(asked.size(), 2u);

    // An unknown name leaves no mask: the plain rectangle again.
    services.getMask = [](const utf8string&) { return std::shared_ptr<Mask>(); };
    SetWidgetServices(services);
    node->iHitMask::Setup(lua.Run("return { hitmask = 'missing' }"));
    EXPECT_EQ(node->TestPoint(4, 0), 2);
}

TEST_F(HitMaskTest, ThresholdIsDescribedFromZeroAndReachedFromLua) {
    LuaVar description = lua.Run("return {}");
    node->iHitMask::Describe(description);
    EXPECT_TRUE(description.Get("hitMaskThreshold").IsNil());
    node->SetHitMaskThreshold(0.0f);
    node->iHitMask::Describe(description);
    EXPECT_EQ(description.Get("hitMaskThreshold").ToNumber(), 0.0);

    LuaVar self = node->GetTable();
    self["hitMaskThreshold"] = 0.25;
    EXPECT_FLOAT_EQ(node->GetHitMaskThreshold(), 0.25f);
    EXPECT_EQ(self.Get("hitMaskThreshold").ToNumber(), 0.25);

    node->iHitMask::Reset();
    EXPECT_FLOAT_EQ(node->GetHitMaskThreshold(), -1.0f);
    EXPECT_FALSE(node->GetMask());
}
