// The level's product queries that orders and trays ask, product icons and
// the ordered-product list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "tests/support/ContentFolderBase.h"
#include "tests/support/LogCapture.h"

#include "source/cm/actors/Character.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// The cut ends at the first closing bracket, and nesting is not counted. In "a[b[c]d]e" the part
// "[b[c]" goes and "d]e" stays with its stray bracket, which gives "ad]e". An opening bracket that
// is never closed takes the rest of the name, so "[x" leaves nothing.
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

// Only the plain name is added. "#burger[big]" is accepted because its bracketed part is cut
// before the comparison, while "#burg" shows that the beginning of an offered name is not enough
// here.
TEST_F(MazLevelProductsTest, AProductIsOfferedByItsNameOrWithoutItsVariant) {
    shift->AddPossibleProduct(KX::utf8string("#burger"));
    EXPECT_TRUE(shift->IsValidProduct(KX::utf8string("#burger"), false));
    EXPECT_TRUE(shift->IsValidProduct(KX::utf8string("#burger[big]"), true));
    EXPECT_FALSE(shift->IsValidProduct(KX::utf8string("#burg"), false));
}

// The icon id is "icon" plus the product name, and the first section searched is the level's
// resourceSection plus "_icons", here "ward_icons".
TEST_F(MazLevelProductsTest, IconsComeFromTheIconSectionElseFromTheSharedOne) {
    world.Run("level.resourceSection = 'ward'");
    auto own = Picture("icon#a:ward_icons", 10, 10);
    auto shared = Picture("icon#b:shared", 10, 10);
    // A second picture for "#a" in the shared section makes the first expectation meaningful: both
    // exist, and the level's own section must win.
    Picture("icon#a:shared", 10, 10);
    EXPECT_EQ(shift->GetProductIcon(KX::utf8string("#a")), own);
    EXPECT_EQ(shift->GetProductIcon(KX::utf8string("#b")), shared);
    EXPECT_EQ(shift->GetProductIcon(KX::utf8string("#c")), nullptr);
}

// The list may hold a product several times, one entry for each order. From a, b, a the first "#a"
// is taken, which leaves b, a in their old order. Removing "#zz", which is not in the list,
// changes nothing.
TEST_F(MazLevelProductsTest, RemovingAnOrderedProductTakesOneEntry) {
    for (const char* name : {"#a", "#b", "#a"}) shift->AddOrderedProduct(KX::utf8string(name));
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
    // With the whole settings table gone the answer must still be nil, just as for a product
    // without an entry, so callers need not tell the two cases apart.
    world.Run("level.productSettings = nil");
    EXPECT_TRUE(shift->GetProductSettings(KX::utf8string("#a")).IsNil());
}

// The second argument of AddTray decides whether the tray is displayed and the third is its
// maximum size. Trays are kept in the order they were added, and the lookups below depend on that
// order.
TEST_F(MazLevelProductsTest, AddedTraysJoinTheHudAndTheFallbackFindsTheLastMainTray) {
    Tray* first = shift->AddTray(nullptr, false, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMaxSize(), 5);
    EXPECT_FALSE(first->IsDisplayed());
    EXPECT_EQ(first->GetParent(), shift->GetLayer(3));
    // The script's addTray fills the same list as the C++ call, so its tray is found at index 1
    // below.
    EXPECT_TRUE(world.Run("local t = level:addTray(nil, true, 2); return t ~= nil").ToBoolean());
    ASSERT_EQ(shift->GetTrays().Count(), 2);
    Tray* second = shift->GetTrays()[1].Get();
    EXPECT_TRUE(second->IsDisplayed());
    EXPECT_EQ(second->GetMaxSize(), 2);

    // No tray is a main tray yet and none has a queue, so even the fallback has nothing to give
    // and the caller gets null.
    EXPECT_EQ(shift->FindTrayOfCharacter(nullptr, true), nullptr);
    first->SetMainTray(true);
    second->SetMainTray(true);
    // Two trays are marked as main, and the one added last is chosen.
    EXPECT_EQ(shift->FindTrayOfCharacter(nullptr, true), second);
    EXPECT_EQ(shift->FindTrayOfCharacter(nullptr, false), nullptr);
}

// The search has three steps: a tray with a queue of the character itself, then, only if the
// fallback is allowed, a main tray, and last a tray with a queue of the hero or a shared one.
TEST_F(MazLevelProductsTest, ACharactersOwnQueueFindsItsTrayElseTheFallbackGivesTheMainOrTheHerosTray) {
    auto character = [this](const char* name) {
        return dynamic_cast<Character*>(Add(std::string("{ class = 'Character', name = '") + name + "' }"));
    };
    Character* hero = character("hero");
    Character* helper = character("helper");
    Character* stranger = character("stranger");
    ASSERT_TRUE(hero && helper && stranger);
    // The last fallback step looks for the hero's queue, so the level must know its hero before
    // the expectations without a main tray.
    shift->SetHero(KX::SmartPtr<Character>(hero));
    Tray* helpers = shift->AddTray(nullptr, false, 3);
    Tray* heros = shift->AddTray(nullptr, false, 3);
    Tray* main = shift->AddTray(nullptr, true, 3);
    // GetQueue is called for its effect: asking a tray for a character's queue is what makes the
    // tray findable for that character. The result is not needed.
    helpers->GetQueue(helper);
    heros->GetQueue(hero);
    main->SetMainTray(true);
    const struct {
        const char* why;
        Character* character;
        bool fallback;
        Tray* found;
    } cases[] = {
        {"own queue", helper, false, helpers},        {"own queue before the main tray", hero, true, heros},
        {"no queue", stranger, false, nullptr},       {"no queue, the main tray", stranger, true, main},
        {"no shared queue", nullptr, false, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(shift->FindTrayOfCharacter(c.character, c.fallback), c.found) << c.why;
    // Without a main tray: the first tray with a queue of the hero or a shared one.
    main->SetMainTray(false);
    // The tray of the helper stands first in the list but is passed over, since its only queue
    // belongs to somebody who is neither the stranger nor the hero.
    EXPECT_EQ(shift->FindTrayOfCharacter(stranger, true), heros);
    // A queue asked for with null is a shared one. It makes this tray qualify for the fallback,
    // and as it was added before the hero's tray it is now found first.
    helpers->GetQueue(nullptr);
    EXPECT_EQ(shift->FindTrayOfCharacter(stranger, true), helpers);
    // A null character matches a shared queue directly, so no fallback is needed, unlike in the
    // "no shared queue" row above.
    EXPECT_EQ(shift->FindTrayOfCharacter(nullptr, false), helpers);
}

// The ward's product icons name the candidates; the objects offer water and
// milk (group "drinks"), pill and tea.hot; a fifth object is not used. Each
// object added stands before the earlier ones in the layer, so the tap comes
// after the fridge.
class PossibleProductsTest : public ProductTest::ProductFixture {
protected:
    // Runs the whole determination for the given candidates. The order matters: the resources are
    // reloaded and the section is set before the level reads the candidates, and the objects exist
    // before the script gives them fields and functions.
    void Determine(const std::vector<std::string>& candidates) {
        std::string list = "resourceList = {\n";
        // A candidate is a resource in the section "ward_icons" whose id is "product" plus the
        // product name. The tests need only the ids, so sound entries serve as well as pictures.
        for (const std::string& name : candidates)
            list += "{ class = 'Sound', id = 'product" + name + "', file = 'p.wav', sections = 'ward_icons' },\n";
        KX::Test::WriteWholeFile("script/Resources.lua", list + "}\n");
        world.App().GetResourceManager()->Reload();
        world.Run("level.resourceSection = 'ward'");
        Add("{ class = 'Object', name = 'tap' }");
        Add("{ class = 'Object', name = 'fridge' }");
        Add("{ class = 'Object', name = 'shelf' }");
        Add("{ class = 'Object', name = 'kettle' }");
        Add("{ class = 'Object', name = 'soda' }");
        // The lists cover odd shapes: the tap's empty string must not count as an ingredient, and
        // the fridge keeps its milk under a text key, so values must be read whatever their key.
        // The fractions in the tips and bonuses show later that only the whole part is used.
        world.Run(R"(
            tap.productGroup = 'drinks'; tap.tip = 5.8
            function tap:listPossibleIngredients() return { 'water', '' } end
            fridge.productGroup = 'drinks'; fridge.tip = 3
            function fridge:listPossibleIngredients() return { x = 'milk' } end
            shelf.increaseHappiness = 2.7
            function shelf:listPossibleIngredients() return { 'pill' } end
            kettle.increaseHappiness = 0.9
            function kettle:listPossibleIngredients() return { 'tea.hot' } end
            soda.dontUseInLevel = true
            function soda:listPossibleIngredients() return { 'soda' } end
        )");
        shift->DeterminePossibleProducts();
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const PossibleProduct& product : shift->GetPossibleProducts()) names.push_back(product.name.Bytes());
        return names;
    }
};

// Each part between "#" or "+" needs a supplier. "waterpill" is one unknown part, "soda" comes
// only from the unused object, nobody supplies sugar, and "#" names no ingredient. "water#water"
// passes, so an ingredient may repeat. In the sorted result "#" comes before "+".
TEST_F(PossibleProductsTest, OffersTheSortedProductsWhoseIngredientsTheObjectsSupply) {
    Determine(
        {"waterpill", "water#pill", "tea.hot#milk", "soda", "water+pill", "water#water", "pill", "tea#sugar", "#"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"pill", "tea.hot#milk", "water#pill", "water#water", "water+pill"}));
    EXPECT_EQ(challenge->log, std::vector<std::string>{"products chosen"});
}

// Four of the five candidates are offered: milk.cold, pill, tea.hot#milk and water#pill. The
// fridge supplies plain milk, which is enough for milk.cold once its variant is cut. The rows
// below are answered from these four names.
TEST_F(PossibleProductsTest, AnswersTheQueriesOnProductNames) {
    Determine({"waterpill", "water#pill", "tea.hot#milk", "pill", "milk.cold"});
    const struct {
        const char* query;
        bool expected;
    } cases[] = {
        {"return level:isValidProduct('pill', true)", true},
        {"return level:isValidProduct('pill[big]', false)", true},
        {"return level:isValidProduct('pil', false)", false},
        {"return level:isValidProductStart('wat')", true},
        {"return level:isValidProductStart('pill')", false},
        {"return level:isValidProductStart('')", false},
        {"return level:isValidProductStart('wat[er]')", true},
        {"return level:isValidProductOrStart('water', false)", true},
        {"return level:isValidProductOrStart('milk', false)", true},
        {"return level:isValidProductOrStart('tea.hot#milk', false)", true},
        {"return level:isValidProductOrStart('waterp', false)", false},
        {"return level:isValidProductOrStart('pill', true)", true},
        {"return level:isValidProductOrStart('tea.hot#mi', true)", true},
    };
    // A start must be shorter than some offered name, so "pill" is none, nor is the empty text. In
    // the combined query the flag matters for starts: 'tea.hot#mi' stops inside a part and passes
    // with true, while false demands a boundary after the start.
    for (const auto& c : cases) EXPECT_EQ(world.Run(c.query).ToBoolean(), c.expected) << c.query;
    EXPECT_TRUE(shift->CanExtendProduct(KX::utf8string("water")));
    EXPECT_TRUE(shift->CanExtendProduct(KX::utf8string("water[x]")));
    EXPECT_FALSE(shift->CanExtendProduct(KX::utf8string("pill")));
    // "tea.hot#milk" does begin with "tea", but what follows is a variant and not a further part,
    // so this does not count as extending the product.
    EXPECT_FALSE(shift->CanExtendProduct(KX::utf8string("tea")));
    // The two texts are joined and the result must be an offered product or a start of one:
    // "water" and "#pill" give a whole product, and the empty text with "milk" gives the start of
    // "milk.cold". "pillpill" and "tea#water" lead nowhere.
    EXPECT_TRUE(shift->IsValidProductCombination(KX::utf8string("water"), KX::utf8string("#pill")));
    EXPECT_TRUE(shift->IsValidProductCombination(KX::utf8string(""), KX::utf8string("milk")));
    EXPECT_FALSE(shift->IsValidProductCombination(KX::utf8string("pill"), KX::utf8string("pill")));
    EXPECT_FALSE(shift->IsValidProductCombination(KX::utf8string("tea"), KX::utf8string("#water")));
    // The resource "productpill" exists because pill is a candidate here, so its id is taken.
    // There is none for soda, and the id falls back to the "icon" prefix.
    EXPECT_EQ(world.Run("return level:getProductIconId('pill')").ToString(), "productpill");
    EXPECT_EQ(world.Run("return level:getProductIconId('soda')").ToString(), "iconsoda");
    EXPECT_EQ(world.Run("local p = level.possibleProducts; return #p .. p[1] .. p[4]").ToString(),
              "4milk.coldwater#pill");
}

// "water" begins "waterpill", but the next character is a plain letter, so the name is not at a
// boundary. In "water.cold" the next character is the dot of a variant, and the same query
// succeeds.
TEST_F(PossibleProductsTest, AStartMustEndWherePartOrVariantBegins) {
    shift->AddPossibleProduct(KX::utf8string("waterpill"));
    EXPECT_FALSE(shift->IsValidProductOrStart(KX::utf8string("water"), false));
    world.Run("level:addPossibleProduct('water.cold')");
    EXPECT_TRUE(shift->IsValidProductOrStart(KX::utf8string("water"), false));
}

TEST_F(PossibleProductsTest, TellsTheScriptsSettingsOfGroupsTipsAndHappiness) {
    // The settings must be there before the determination, which writes its results into existing
    // entries and creates none for products that lack one.
    world.Run(
        "level.productSettings = { ['water#pill'] = {}, milk = {}, pill = { validForTray = false }, nope = { "
        "validForTray = false } }");
    Determine({"water#pill", "pill", "tea.hot#milk", "milk"});
    // The text joins four values: one group, its name "drinks", the tip 5 and the happiness 2.
    // Water brings the group and the tap's tip of 5.8 cut to 5. The pill brings the shelf's 2.7
    // cut to 2 and no group, since the shelf has none.
    EXPECT_EQ(world
                  .Run("local e = level.productSettings['water#pill']; "
                       "return #e.productChoiceGroup .. e.productChoiceGroup[1] .. e.productTip .. e.increaseHappiness")
                  .ToString(),
              "1drinks52");
    // The later object of a group sets its tip; a bonus below 1 counts for nothing.
    EXPECT_EQ(world.Run("return level.productSettings.milk.productTip").ToNumber(), 5);
    EXPECT_TRUE(world.Run("return level.productSettings['tea.hot#milk'] == nil").ToBoolean());
    // validForTray = false bars a product only when the caller passes true. Asked with false, the
    // same product remains valid.
    EXPECT_FALSE(shift->IsValidProduct(KX::utf8string("pill"), true));
    EXPECT_TRUE(shift->IsValidProduct(KX::utf8string("pill"), false));
}

TEST_F(PossibleProductsTest, TheListingNamesTheSuppliersAndTheCutVariantsOfEachCandidate) {
    // The listing is written while the products are determined, so both this switch and the log
    // capture have to be in place before Determine runs.
    world.Run("PRINT_POSSIBLE_PRODUCTS = true");
    KX::TestSupport::LogCapture capture;
    Determine({"tea.hot#milk.cold", "soda"});
    // Suppliers are listed by name and not in layer order, and the unused soda object is missing.
    // The soda candidate is still printed, but without "=> valid!" because nothing supplies it.
    EXPECT_TRUE(
        capture.Contains("Buttons:\n\t\tfridge: milk, \n\t\tkettle: tea.hot, \n\t\tshelf: pill, "
                         "\n\t\ttap: water, \n\tAvailable products:\n\t\tsoda"
                         "\n\t\ttea.hot#milk.cold (#tea.hot -> #tea) (#milk.cold -> #milk) => valid!"))
        << capture.Text();
}

// An empty candidate list is a normal outcome: the level offers nothing, no text is a start, and
// the challenge is told once all the same.
TEST_F(PossibleProductsTest, NoIconsOfferNothingAndTheChallengeIsStillTold) {
    Determine({});
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(shift->IsValidProductStart(KX::utf8string("w")));
    EXPECT_EQ(challenge->log, std::vector<std::string>{"products chosen"});
}

}  // namespace
