// The level's product queries that orders and trays ask, product icons and
// the ordered-product list.

#include <gtest/gtest.h>

#include "source/game/mazlevel/MazLevel.h"
#include "tests/source/game/ProductTestSupport.h"

namespace {

// A cut runs from an opening bracket to the nearest closing one, without nesting. In "a[b[c]d]e"
// the part "[b[c]" goes, and the later "]" stays as ordinary text, which leaves "ad]e".
TEST(StripBracketedParts, CutsEveryVariantAndAnUnclosedOneToTheEnd) {
    const struct {
        const char* name;
        const char* stripped;
    } cases[] = {
        {"a[b]c[d]", "ac"}, {"a[b[c]d]e", "ad]e"}, {"a[b", "a"}, {"[x", ""}, {"tea", "tea"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripBracketedParts(KX::utf8string(c.name)), c.stripped) << c.name;
}

class MazLevelProductsTest : public ProductTest::ProductFixture {};

TEST_F(MazLevelProductsTest, AProductIsOfferedByItsNameOrWithoutItsVariant) {
    shift->AddPossibleProduct(KX::utf8string("#burger"));
    EXPECT_TRUE(shift->IsValidProduct(KX::utf8string("#burger"), false));
    // With true as the second argument the variant is ignored, so the listed "#burger" answers for
    // "#burger[big]".
    EXPECT_TRUE(shift->IsValidProduct(KX::utf8string("#burger[big]"), true));
    EXPECT_FALSE(shift->IsValidProduct(KX::utf8string("#burg"), false));
}

TEST_F(MazLevelProductsTest, IconsComeFromTheIconSectionElseFromTheSharedOne) {
    world.Run("level.resourceSection = 'ward'");
    // The icon section is the level's resource section with "_icons" added, here "ward_icons".
    auto own = Picture("icon#a:ward_icons", 10, 10);
    auto shared = Picture("icon#b:shared", 10, 10);
    // "#a" also has a shared picture, so the test can tell that the level's own section is asked
    // first.
    Picture("icon#a:shared", 10, 10);
    EXPECT_EQ(shift->GetProductIcon(KX::utf8string("#a")), own);
    EXPECT_EQ(shift->GetProductIcon(KX::utf8string("#b")), shared);
    EXPECT_EQ(shift->GetProductIcon(KX::utf8string("#c")), nullptr);
}

TEST_F(MazLevelProductsTest, RemovingAnOrderedProductTakesOneEntry) {
    for (const char* name : {"#a", "#b", "#a"}) shift->AddOrderedProduct(KX::utf8string(name));
    // The first match goes, so "#a, #b, #a" becomes "#b, #a". The unknown "#zz" removed next
    // changes nothing.
    shift->RemoveOrderedProduct(KX::utf8string("#a"));
    shift->RemoveOrderedProduct(KX::utf8string("#zz"));
    ASSERT_EQ(shift->GetOrderedProducts().Count(), 2);
    EXPECT_EQ(shift->GetOrderedProducts()[0], "#b");
    EXPECT_EQ(shift->GetOrderedProducts()[1], "#a");
}

TEST_F(MazLevelProductsTest, ProductSettingsAreTheLevelScriptsEntry) {
    world.Run("level.productSettings = { ['#a'] = { hot = true } }");
    EXPECT_TRUE(shift->GetProductSettings(KX::utf8string("#a")).Get("hot").ToBoolean());
    EXPECT_TRUE(shift->GetProductSettings(KX::utf8string("#b")).IsNil());
    // With the whole table gone a lookup still gives nil and raises no error.
    world.Run("level.productSettings = nil");
    EXPECT_TRUE(shift->GetProductSettings(KX::utf8string("#a")).IsNil());
}

}  // namespace
