// Font resources: the sizes text, outline widths, loading every size from the
// font file that the resource's script names, the default size, and fonts
// taken back after an unload.

#include "engine/io/ResourceFont.h"

#include <gtest/gtest.h>

#include "engine/graphics/Font.h"
#include "engine/graphics/FontLayer.h"
#include "tests/engine/io/ResourceTestSupport.h"
#include "tests/support/TestFont.h"

namespace {

using namespace resource_test;
using KX::ResourceObject;
using KX::utf8string;

class ResourceFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FAIL returns from SetUp, and GoogleTest skips the test body after a fatal failure here,
        // so the tests can rely on the renderer and the font.
        if (!world.HasRenderer()) FAIL() << "no OpenGL window";
        const Bytes font = ReadDiskFile(KX::TestSupport::kDejaVuSansPath);
        if (font.empty()) FAIL() << "DejaVu Sans is not installed";
        world.WriteLoose("fonts/sans.ttf", font);
        // A description's file key names this script, not the font; the script's return value is
        // the path of the font.
        world.WriteLoose("fonts/sans.lua", "return 'fonts/sans.ttf'");
        world.Mount();
    }

    // The added "return " turns the table text into a chunk that yields the table. The cast gives
    // null if the factory makes another type or nothing.
    std::shared_ptr<KX::ResourceFont> Make(const std::string& description) {
        const KX::LuaVar table = world.Lua()->DoString(utf8string("return " + description));
        return std::dynamic_pointer_cast<KX::ResourceFont>(world.Factory().CreateSharedObjectFromDescription(table));
    }

    static std::vector<float> Sizes(const KX::ResourceFont& font) {
        std::vector<float> sizes;
        for (const auto& entry : font.GetSizes()) sizes.push_back(entry.size);
        return sizes;
    }

    ResourceWorld world;
};

// The doubled backslashes leave the escapes to Lua, which reads at most three digits for a byte,
// so \13048 is byte 130 followed by the text 48. Of the entries, the empty ones, 0, the word big
// and the second 12 are dropped, and the order of the rest is kept.
TEST_F(ResourceFontTest, SizesTextKeepsEveryNonZeroSizeOnce) {
    auto font = Make(
        "{ class = 'Font', sizes = '12, \\t24\\t ,0,big,,12,\\226\\128\\13048\\226\\128\\130', outline = 2.9, "
        "secondOutline = 3 }");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Sizes(*font), (std::vector<float>{12, 24, 48})) << "blanks and en spaces trimmed";
    // The fraction is cut off, 2.9 to 2, and the second outline is then 2 + 3 = 5.
    EXPECT_EQ(font->GetOutline(), 2);
    EXPECT_EQ(font->GetSecondOutline(), 5) << "stored added to the outline";
    // Without a secondOutline the value stays 0 and does not become the outline's 2.
    EXPECT_EQ(Make("{ class = 'Font', outline = 2 }")->GetSecondOutline(), 0);
}

TEST_F(ResourceFontTest, EverySizeIsLoadedFromTheFileTheScriptNames) {
    auto resource = Make(
        "{ class = 'Font', file = 'fonts/sans.lua', sizes = '16,32', outline = 4, secondOutline = 2,"
        " preloadCharacters = 'AV' }");
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(resource));
    for (float size : {16.0f, 32.0f}) {
        std::shared_ptr<KX::Font> font = resource->GetFontForSize(size);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetSize(), size);
        EXPECT_TRUE(font->HasFace());
        EXPECT_EQ(font->GetLayers().Count(), 3);
        EXPECT_NE(font->FindGlyph('A', false), nullptr) << "preloaded";
        // Index 2 is the last of the three layers, so the preload has to have gone past the first
        // one.
        EXPECT_NE(font->GetLayers()[2]->FindGlyph('V'), nullptr) << "in every layer";
    }
    EXPECT_EQ(resource->GetFontForSize(32)->GetOutlineWidth(), 3.0f) << "widths 4 and 6 at 32 pixels";

    // Unloaded fonts that are still in use come back on the next load.
    std::shared_ptr<KX::Font> kept = resource->GetFontForSize(32);
    // Only size 32 is still held by the test; the loop's pointers are gone, so the font of size 16
    // dies with this unload.
    resource->Unload();
    EXPECT_FALSE(resource->IsLoaded());
    // The font is alive through kept, yet an unloaded resource does not hand it out.
    EXPECT_EQ(resource->GetFontForSize(32), nullptr);
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(resource)) << "one size is gone, so both are made anew";
    // Comparing pointers is sound because kept is still alive, so a new font cannot have been
    // given its address.
    EXPECT_NE(resource->GetFontForSize(32), kept);
    std::shared_ptr<KX::Font> small = resource->GetFontForSize(16);
    std::shared_ptr<KX::Font> large = resource->GetFontForSize(32);
    // This time small and large keep both sizes alive, which is the condition for taking them
    // back.
    resource->Unload();
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(resource));
    EXPECT_EQ(resource->GetFontForSize(16), small) << "all in use: taken back without reading";
    EXPECT_EQ(resource->GetFontForSize(32), large);
}

TEST_F(ResourceFontTest, FontWithoutSizesIsLoadedAtSixtyFourWithALogEntryPerLoad) {
    // Has to exist before the load, since it is the load that writes the entry.
    LogCapture log;
    auto resource = Make("{ class = 'Font', file = 'fonts/sans.lua' }");
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(resource));
    EXPECT_TRUE(log.Contains("No sizes configured! \"fonts/sans.lua\"")) << log.Text();
    EXPECT_TRUE(log.Contains("engine\\io\\resourcefont(98)")) << log.Text();
    // The default ends up in the list of sizes itself, which was empty in the description.
    EXPECT_EQ(Sizes(*resource), (std::vector<float>{64}));
    ASSERT_NE(resource->GetFontForSize(64), nullptr);
    EXPECT_TRUE(resource->GetFontForSize(64)->HasFace());
    EXPECT_EQ(resource->GetFontForSize(20000), nullptr) << "too far above every size";
}

TEST_F(ResourceFontTest, ScriptThatNamesNoFileLeavesFacelessFontsAndAStatus) {
    // These files are written after SetUp has mounted the world and are still found: garbage.lua
    // gives another status than the absent script.
    world.WriteLoose("fonts/number.lua", "return 42");
    world.WriteLoose("fonts/garbage.lua", "return 'fonts/garbage.ttf'");
    world.WriteLoose("fonts/garbage.ttf", "not a font at all");
    struct Case {
        const char* file;
        int status;
    };
    // The first two cases never get a font path, as a number is not taken for one; the third gets
    // a path whose file is no font.
    const Case cases[] = {{"fonts/number.lua", ResourceObject::kFileNameEmpty},
                          {"fonts/absent.lua", ResourceObject::kFileNameEmpty},
                          {"fonts/garbage.lua", ResourceObject::kUnspecified}};
    for (const Case& c : cases) {
        // A new capture for each case, so an entry from an earlier one cannot satisfy the check.
        LogCapture log;
        auto resource = Make(std::string("{ class = 'Font', sizes = '20', file = '") + c.file + "' }");
        EXPECT_FALSE(world.manager->GetLoader().LoadNow(resource)) << c.file;
        EXPECT_EQ(resource->GetStatus(), c.status) << c.file;
        // A failed load still leaves a font object for the size, so code has to ask HasFace and
        // not just test for null.
        ASSERT_NE(resource->GetFontForSize(20), nullptr) << c.file;
        EXPECT_FALSE(resource->GetFontForSize(20)->HasFace()) << c.file;
        EXPECT_TRUE(log.Contains(c.file)) << log.Text();
    }
}

}  // namespace
