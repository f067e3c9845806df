// The resource manager over compiled resource lists: images shared by file,
// font sizes chosen for a request, trimming that keeps fonts and masks, failed
// resources that stay failed until unloaded, auto-run scripts by exeOrder, the
// request grammar, sections, skipped entries, working folders and reloading.

#include "engine/io/ResourceManager.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <filesystem>

#include "engine/framework/Message.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Mask.h"
#include "engine/io/DownloadInfo.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ResourceSection.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "tests/engine/io/ResourceTestSupport.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TestFont.h"

namespace {

using namespace resource_test;
using KX::KXVector;
using KX::utf8string;
using packwriter::PackMethod;
using packwriter::PackWriter;

// Builds tightly packed RGBA rows, four bytes a pixel, so a size of 8 gives 8 * 8 * 4 = 256 bytes.
// The whole picture has one colour, as the tests compare sizes, names and object identity but not
// pixels.
Bytes ColouredPng(uint32_t size, uint8_t red) {
    std::vector<uint8_t> rows;
    for (uint32_t i = 0; i < size * size; ++i) rows.insert(rows.end(), {red, 64, 32, 255});
    return KX::TestSupport::EncodePng({size, size, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rows});
}

// One grey byte a pixel, with no padding between rows: a size of 4 gives 16 bytes of value 200.
Bytes GreyPng(uint32_t size) {
    std::vector<uint8_t> rows(size * size, 200);
    return KX::TestSupport::EncodePng({size, size, PNG_COLOR_TYPE_GRAY, 8, false, rows});
}

// The logo entry has no file field, so its key serves as the file name, which is how it comes to
// share a picture with logoCopy. The file of "late" is left out of the pack on purpose, "none" has
// no exeOrder, and "number" sets autoRun to 1 instead of true. Tests below rest on each of these
// gaps, so keep them when adding entries.
const char* const kMainList = R"(
resourceList = {
    builtForWidth = 1024,
    ["images/logo.png"] = { class = "Image", id = "logo", sections = "menu|shared" },
    logoCopy = { class = "Image", id = "logo_copy", file = "images/logo.png", sections = "menu" },
    late = { class = "Image", id = "late", file = "images/late.png", sections = "menu" },
    font = { class = "Font", id = "main_font", file = "fonts/main.lua", sizes = "12,24", sections = "fonts" },
    badFont = { class = "Font", id = "bad_font", file = "fonts/missing.lua", sizes = "20", sections = "fonts" },
    hit = { class = "Mask", id = "hit", bitMask = "masks/hit.png", sections = "menu" },
    five = { class = "Lua", file = "scripts/five.lua", autoRun = true, exeOrder = 5 },
    none = { class = "Lua", file = "scripts/none.lua", autoRun = true },
    one = { class = "Lua", file = "scripts/one.lua", autoRun = true, exeOrder = 1 },
    number = { class = "Lua", file = "scripts/number.lua", autoRun = 1 },
}
)";

// Whichever script runs first creates the global table and the later ones append to it, so the
// order of names in "ran" is the order of execution.
std::string RecorderScript(const std::string& name) { return "ran = ran or {}\ntable.insert(ran, '" + name + "')\n"; }

// The fixture of the main list: everything in a pack but the mask, which is
// read from the working folder.
class ResourceManagerPackTest : public ::testing::Test {
protected:
    // FAIL() returns from SetUp and makes googletest skip the test body, so a machine without a
    // window or the font reports a failure here and not a crash later. The pack has to be mounted
    // before ReadLists, because the list file itself lies inside it.
    void SetUp() override {
        if (!world.HasRenderer()) FAIL() << "no OpenGL window";
        const Bytes font = ReadDiskFile(KX::TestSupport::kDejaVuSansPath);
        if (font.empty()) FAIL() << "DejaVu Sans is not installed";
        PackWriter pack;
        pack.Add("lists/main.lua", ToBytes(kMainList), PackMethod::Zlib);
        pack.Add("images/logo.png", ColouredPng(8, 255), PackMethod::Raw);
        pack.Add("fonts/main.lua", ToBytes("return 'fonts/DejaVuSans.ttf'"), PackMethod::Raw);
        pack.Add("fonts/missing.lua", ToBytes("return 'fonts/nowhere.ttf'"), PackMethod::Raw);
        pack.Add("fonts/DejaVuSans.ttf", font, PackMethod::Raw);
        for (const char* name : {"five", "none", "one", "number"})
            pack.Add(std::string("scripts/") + name + ".lua", ToBytes(RecorderScript(name)), PackMethod::Raw);
        world.WriteLoose("masks/hit.png", GreyPng(4));
        world.Mount(&pack);
        world.ReadLists({"lists/main.lua"});
    }

    // Gives null for a missing image, for an image without frames and for a frame that has no
    // data. Callers can therefore pass the result of GetImage straight in and check only once.
    std::shared_ptr<KX::ImageData> FirstData(const std::shared_ptr<KX::Image>& image) {
        return image && image->GetFrameCount() > 0 ? image->GetFirstFrame()->GetImageData() : nullptr;
    }

    // The manager reference below is bound from this member during construction. Members are
    // initialised in order of declaration, so world must stay declared first.
    ResourceWorld world;
    KX::ResourceManager& manager = *world.manager;
};

TEST_F(ResourceManagerPackTest, ImageIsDecodedOnceAndSharedByEveryResourceNamingItsFile) {
    std::shared_ptr<KX::Image> logo = manager.GetImage("logo:menu");
    ASSERT_NE(logo, nullptr);
    std::shared_ptr<KX::ImageData> data = FirstData(logo);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetWidth(), 8u);
    EXPECT_EQ(data->GetName(), "images/logo.png");
    EXPECT_TRUE(data->IsFreeAfterUpload());
    // Comparing pointers shows that the second request got the same Image object, which equal
    // contents alone would not prove.
    EXPECT_EQ(manager.GetImage("logo:menu"), logo) << "a loaded resource is not read again";
    EXPECT_EQ(manager.GetImage("logo:shared"), logo) << "one object in both of its sections";
    // The renderer looks pixel data up by its name, here the file name. This lookup is what lets a
    // second resource with the same file find the picture already decoded.
    EXPECT_EQ(world.GetRenderer()->FindImageData("images/logo.png"), data);

    std::shared_ptr<KX::Image> copy = manager.GetImage("logo_copy");
    ASSERT_NE(copy, nullptr);
    // Sharing stops at the pixels: each resource has an Image object of its own, while the
    // ImageData beneath both is one object.
    EXPECT_NE(copy, logo);
    EXPECT_EQ(FirstData(copy), data) << "the second resource shares the pixel data";

    // The list sets only builtForWidth, so the one recorded pair holds 1024 and a 0.
    EXPECT_EQ(world.builtFor, (std::vector<std::pair<int, int>>{{1024, 0}}));
    EXPECT_EQ(manager.GetImage("main_font"), nullptr) << "a resource of another kind";
}

// Growing to a larger size costs the difference, shrinking to a smaller one costs three times the
// difference, and the cheapest size wins. With sizes 12 and 24, a request for 20 costs 4 upwards
// and 8 * 3 = 24 downwards, so 24 is chosen. A request for 14 costs 10 upwards and 6 downwards, so
// 12 is chosen.
TEST_F(ResourceManagerPackTest, FontRequestsChooseTheNearestSizeWithSmallerSizesCostingThreeTimesAsMuch) {
    struct Case {
        const char* request;
        float size;
        float chosen;  // 0: none
    };
    // At 15 both sizes cost 9, and the tie goes to 12. A size after "@" replaces the argument: 99
    // alone would lead to 24, yet "@14" gives 12, and "@0x17" is read as hexadecimal 23, which
    // gives 24. In "main_font@12:nowhere" the unknown section does no harm. At 20000 both sizes
    // are too far away, so no font comes back.
    const Case cases[] = {
        {"main_font:fonts", 20, 24},     {"main_font", 23, 24},          {"main_font", 14, 12},
        {"main_font", 15, 12},           {"main_font:fonts@14", 99, 12}, {"main_font@0x17", 0, 24},
        {"main_font@12:nowhere", 0, 12}, {"main_font", 20000, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<KX::Font> font = manager.GetFont(c.request, c.size);
        // The literal 0 marks a request that must find nothing. The loop goes on from here because
        // the ASSERT below would end the whole test on a null font.
        if (c.chosen == 0) {
            EXPECT_EQ(font, nullptr) << c.request << " at " << c.size;
            continue;
        }
        ASSERT_NE(font, nullptr) << c.request << " at " << c.size;
        EXPECT_EQ(font->GetSize(), c.chosen) << c.request << " at " << c.size;
        EXPECT_TRUE(font->HasFace());
    }
    // Caching glyphs succeeds only with a usable face, so this goes further than HasFace() and
    // shows that the font from the pack can really be drawn with.
    EXPECT_TRUE(manager.GetFont("main_font", 24)->CacheGlyphs("Hello", false, false));
}

// The script fonts/missing.lua exists and runs, but the font path it returns leads nowhere. The
// failure therefore arises one step after the resource's own file was found, and the log has to
// name the font file, not the script.
TEST_F(ResourceManagerPackTest, FontWhoseFileCannotBeOpenedFailsWithAnErrorAndDrawsNothing) {
    LogCapture log;
    EXPECT_EQ(manager.GetFont("bad_font:fonts", 20), nullptr);
    EXPECT_TRUE(log.Contains("fonts/nowhere.ttf")) << log.Text();
    EXPECT_TRUE(log.Contains("File not found.")) << log.Text();
    // FindResource hands out the base type, so the cast is needed to reach GetFontForSize. That
    // call still returns the Font object which GetFont held back.
    auto resource = std::dynamic_pointer_cast<KX::ResourceFont>(manager.FindResource("bad_font"));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetStatus(), KX::ResourceObject::kFileNotFound);
    // The resource keeps a Font without a face. Such a font must stay harmless to use: caching
    // reports false and text measures zero wide.
    std::shared_ptr<KX::Font> faceless = resource->GetFontForSize(20);
    ASSERT_NE(faceless, nullptr);
    EXPECT_FALSE(faceless->HasFace());
    EXPECT_FALSE(faceless->CacheGlyphs("abc", false, false));
    EXPECT_EQ(faceless->GetTextWidth("abc", false), 0.0f);

    // Clearing the log first means that any mention of the file after this point could come only
    // from a second attempt to open it.
    log.Clear();
    EXPECT_EQ(manager.GetFont("bad_font", 20), nullptr) << "not tried again";
    EXPECT_FALSE(log.Contains("nowhere")) << log.Text();
}

TEST_F(ResourceManagerPackTest, TrimmingUnloadsImagesWhileFontsAndMasksStay) {
    std::shared_ptr<KX::Image> logo = manager.GetImage("logo:menu");
    std::shared_ptr<KX::Font> font = manager.GetFont("main_font", 24);
    std::shared_ptr<KX::Mask> mask = manager.GetMask("hit");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(mask, nullptr);
    // The list names the picture under bitMask, and that key makes the result a bit mask.
    EXPECT_TRUE(mask->IsBits());

    manager.TrimMemory();
    // The test still holds the Image in logo, yet the resource counts as unloaded: IsLoaded()
    // speaks of what the resource holds, not of whether the object is alive elsewhere.
    EXPECT_FALSE(manager.FindResource("logo")->IsLoaded());
    EXPECT_TRUE(manager.FindResource("main_font")->IsLoaded());
    EXPECT_TRUE(manager.FindResource("hit")->IsLoaded());
    EXPECT_EQ(manager.GetFont("main_font", 24), font);
    EXPECT_EQ(manager.GetMask("hit"), mask);

    std::shared_ptr<KX::Image> again = manager.GetImage("logo:menu");
    ASSERT_NE(again, nullptr);
    // This comparison is sound because logo is still held, so a new Image cannot be given the old
    // address. The held image also keeps the ImageData alive, which is why the reload finds the
    // same pixels by name.
    EXPECT_NE(again, logo) << "loaded again on request";
    EXPECT_EQ(FirstData(again), FirstData(logo)) << "pixel data still in use is found again";

    // With nobody holding the pixels, they are read from the pack again.
    logo.reset();
    // Three owners have to let go before the pixels die: both local pointers and the resource
    // itself, which the trim takes care of. With one of them left, the renderer would still find
    // the data.
    again.reset();
    manager.TrimMemory();
    EXPECT_EQ(world.GetRenderer()->FindImageData("images/logo.png"), nullptr);
    // Besides proving that the pack is read again, this leaves the resource loaded, which the two
    // message checks below need as their starting state. Message 529 must leave it loaded and 528
    // must unload it.
    ASSERT_NE(FirstData(manager.GetImage("logo")), nullptr);

    // The trim messages trim; others do nothing.
    manager.OnMessage(KX::Message(529));
    EXPECT_TRUE(manager.FindResource("logo")->IsLoaded());
    manager.OnMessage(KX::Message(528));
    EXPECT_FALSE(manager.FindResource("logo")->IsLoaded());
}

// The logo lies in both "menu" and "shared" but is a single object, so unloading the images of
// "menu" unloads it for "shared" as well. The copy is loaded first to show that every image of the
// section goes, not just the one requested.
TEST_F(ResourceManagerPackTest, UnloadingASectionsImagesLeavesItsOtherResourcesAndOtherSections) {
    std::shared_ptr<KX::Image> logo = manager.GetImage("logo:menu");
    ASSERT_NE(manager.GetImage("logo_copy:menu"), nullptr);
    ASSERT_NE(manager.GetMask("hit"), nullptr);
    ASSERT_NE(manager.GetFont("main_font", 24), nullptr);
    manager.UnloadImages(utf8string("menu"));
    EXPECT_FALSE(manager.FindResource("logo:menu")->IsLoaded());
    EXPECT_FALSE(manager.FindResource("logo_copy:menu")->IsLoaded());
    // The section's mask and the other sections stay.
    EXPECT_TRUE(manager.FindResource("hit:menu")->IsLoaded());
    EXPECT_TRUE(manager.FindResource("main_font:fonts")->IsLoaded());
    // A picture still shown keeps its pixels and is found again; one nobody
    // holds is gone from the renderer.
    EXPECT_NE(world.GetRenderer()->FindImageData("images/logo.png"), nullptr);
    // This request loads the logo again, so its resource once more owns an image. That is why
    // dropping the local pointer is not enough and UnloadImages has to run a second time before
    // the pixels disappear.
    EXPECT_EQ(FirstData(manager.GetImage("logo:menu")), FirstData(logo));
    logo.reset();
    manager.UnloadImages(utf8string("menu"));
    EXPECT_EQ(world.GetRenderer()->FindImageData("images/logo.png"), nullptr);
    // An unknown section is no error.
    manager.UnloadImages(utf8string("nowhere"));
}

// A failed load leaves the resource in the loaded state with an error status. Later requests then
// see a loaded resource and do not try again, and since it counts as loaded, a trim can unload it
// and so clear the failure.
TEST_F(ResourceManagerPackTest, FailedResourceReturnsEmptyUntilItIsUnloaded) {
    EXPECT_EQ(manager.GetImage("late:menu"), nullptr);
    auto late = manager.FindResource("late");
    // A missing picture ends in the general status here, unlike a missing font file, which gives
    // kFileNotFound.
    EXPECT_EQ(late->GetStatus(), KX::ResourceObject::kUnspecified);
    EXPECT_TRUE(late->IsLoaded()) << "the image is held, its frame without data";

    // The file turns up, but the failure stands until the resource is unloaded.
    world.WriteLoose("images/late.png", ColouredPng(4, 10));
    EXPECT_EQ(manager.GetImage("late:menu"), nullptr);
    // The trim unloads the failed image and thereby permits a new attempt. The next request reads
    // the file written above, whose width of 4 proves where the pixels came from.
    manager.TrimMemory();
    std::shared_ptr<KX::Image> image = manager.GetImage("late:menu");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FirstData(image)->GetWidth(), 4u);
}

TEST_F(ResourceManagerPackTest, AutoRunScriptsRunByExeOrderAndAreRecordedForReloading) {
    // The main list has four Lua entries. The one with autoRun = 1 is dropped, which leaves
    // "five", "none" and "one".
    ASSERT_EQ(manager.GetAutoRunEntries().Count(), 3) << "autoRun must be the boolean true";
    manager.RunAutoRunScripts();
    std::vector<std::string> ran;
    // The scripts filled this global themselves. Lua arrays start at 1, so the loop runs from 1 up
    // to and including the length.
    const KX::LuaVar list = world.Lua()->GetGlobals().Get("ran");
    for (int i = 1; i <= list.GetLength(); ++i) ran.push_back(list.Get(i).ToString().Bytes());
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "five", "none"}));
    std::vector<float> priorities;
    // Each script that ran is recorded with its exeOrder as priority. An entry without exeOrder
    // gets 9999, which puts "none" after 1 and 5 both here and in the order of execution.
    for (const auto& entry : world.Lua()->GetReloadList()) priorities.push_back(entry.priority);
    EXPECT_EQ(priorities, (std::vector<float>{1, 5, 9999}));
}

// The old image is held across the reload on purpose. Its pixels stay alive, so a plain lookup by
// file name would find them again; the reload prevents this by renaming the old data, and the new
// request has to decode the file afresh.
TEST_F(ResourceManagerPackTest, ReloadReplacesEveryResourceAndNeverReusesOldPixels) {
    std::shared_ptr<KX::Image> logo = manager.GetImage("logo");
    // Holding the old resource keeps its address in use, so the comparison after the reload cannot
    // be fooled by a new object placed at the same spot.
    auto oldResource = manager.FindResource("logo");
    manager.Reload();
    EXPECT_NE(manager.FindResource("logo"), oldResource);
    EXPECT_EQ(manager.GetListFiles().Count(), 1);
    EXPECT_EQ(manager.GetAutoRunEntries().Count(), 3) << "collected once, not twice";
    std::shared_ptr<KX::Image> fresh = manager.GetImage("logo");
    ASSERT_NE(FirstData(fresh), nullptr);
    EXPECT_NE(FirstData(fresh), FirstData(logo));
    EXPECT_EQ(FirstData(logo)->GetName(), "images/logo.png [invalidated]");
}

// ---------------------------------------------------------------- grammar

const char* const kGrammarList = R"(
resourceList = {
    { class = "Mask", id = "balloon", alphaMask = "x.png", sections = "gamescene" },
    { class = "Mask", id = "balloon", alphaMask = "y.png", sections = "alpha", flag = false, tag = "t" },
    { class = "Mask", id = "balloon", alphaMask = "z.png", sections = "alpha" },
    { class = "Mask", id = "door=layer", alphaMask = "d.png", sections = "b|a||b" },
    { class = "Mask", id = "productTea", sections = "shop" },
    { class = "Mask", id = "plain", sections = "shop" },
    { class = "Mask", id = "productCoffee", sections = "shop" },
    { class = "Mask", id = "orphan" },
    { class = "Mask", id = "ignored", ignored = true, sections = "shop" },
    { class = "Mask", id = "copied", onlyCopy = 1, sections = "shop" },
    { class = "Video", id = "video", sections = "shop" },
    { class = "ResourceFolder", id = "folder", sections = "shop" },
    { class = "ResourceFile", id = "file", sections = "shop" },
    { class = "Mask", id = "skipped", skipSkus = { "steam" }, sections = "shop" },
    { class = "Mask", id = "numbered", skipSkus = { 7 }, sections = "shop" },
    { id = "classless", sections = "shop" },
    keyed = { class = "Mask", id = "keyed", sections = "shop" },
}
sectionsMapping = { game = { "gamescene", "shop" }, broken = 5 }
)";

// The fixture writes and mounts the grammar list but does not read it. Each test calls ReadLists
// itself, after it has set a product code or registered a resource class that the reading depends
// on.
class ResourceManagerListTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteLoose("lists/grammar.lua", kGrammarList);
        world.Mount();
    }
    ResourceWorld world{false};
    KX::ResourceManager& manager = *world.manager;
};

// The marker "(none)" keeps a resource that was not found apart from one that was found but has an
// empty file name.
utf8string FileOf(const std::shared_ptr<KX::ResourceObject>& resource) {
    return resource ? resource->GetFile() : utf8string("(none)");
}

TEST_F(ResourceManagerListTest, RequestsNameAResourceAloneOrWithItsSection) {
    // The product code is set before the list is read, so that the entry whose skipSkus names
    // "steam" is left out.
    manager.SetSku("steam");
    world.ReadLists({"lists/grammar.lua"});
    // A bare name finds the balloon of "alpha", although that of "gamescene" comes first in the
    // list. Empty parts around colons are dropped, so "balloon::gamescene" works, while three real
    // parts or none at all find nothing. Everything after "@" is cut off together with the
    // section, so "balloon@12:gamescene" is treated as plain "balloon" and gives y.png. The
    // "keyed" entry has no file and takes its key instead.
    const std::pair<const char*, const char*> cases[] = {
        {"balloon:gamescene", "x.png"},
        {"balloon:alpha", "y.png"},
        {"balloon", "y.png"},
        {"balloon::gamescene", "x.png"},
        {":balloon:gamescene", "x.png"},
        {"balloon@12:gamescene", "y.png"},
        {"balloon:nowhere", "(none)"},
        {"a:b:c", "(none)"},
        {":", "(none)"},
        {"", "(none)"},
        {"keyed:shop", "keyed"},
    };
    for (const auto& [request, file] : cases) EXPECT_EQ(FileOf(manager.FindResource(request)), file) << request;

    // The id "door=layer" is split when the entry is read: the resource is named "door" and the
    // suffix survives only as the layer flag.
    EXPECT_TRUE(manager.IsLayerResource("door"));
    EXPECT_FALSE(manager.IsLayerResource("balloon"));
    EXPECT_EQ(manager.FindResource("door:a"), manager.FindResource("door:b"));
    // The sections text "b|a||b" names b twice and holds an empty part. The resource is still
    // entered in b once, and no section with an empty name comes into being.
    EXPECT_EQ(manager.GetSection("b")->GetResources().Count(), 1);
    EXPECT_EQ(manager.GetSection("alpha")->GetResources().Count(), 1) << "the first of a name stays";
    EXPECT_EQ(manager.GetSection(""), nullptr);

    // Product names are the resource names of a section that start with "product", with that
    // prefix removed and in list order. So "plain" is passed over, and an unknown section gives an
    // empty list.
    KXVector<utf8string> products = manager.GetProductNames("shop");
    ASSERT_EQ(products.Count(), 2);
    EXPECT_EQ(products[0], "Tea");
    EXPECT_EQ(products[1], "Coffee");
    EXPECT_EQ(manager.GetProductNames("nowhere").Count(), 0);

    EXPECT_TRUE(manager.ResourceExists("balloon", "gamescene"));
    EXPECT_FALSE(manager.ResourceExists("balloon", "shop"));
    EXPECT_TRUE(manager.ResourceExists("balloon", "")) << "no section looks in every section";
    EXPECT_FALSE(manager.ResourceExists("nothing", ""));
    // Each name is left out for its own reason: no section, ignored, onlyCopy, a class that makes
    // no resource here, a matching product code, or no class at all. For onlyCopy the number 1 is
    // enough, whereas autoRun demands the boolean true.
    for (const char* skipped : {"orphan", "ignored", "copied", "video", "folder", "file", "skipped", "classless"})
        EXPECT_FALSE(manager.HasResource(skipped)) << skipped;
    EXPECT_TRUE(manager.HasResource("numbered")) << "a number never equals the product code's text";

    EXPECT_EQ(manager.GetResourceProperty("balloon:alpha", "tag").ToString(), "t");
    EXPECT_TRUE(manager.GetResourceProperty("balloon:alpha", "flag").IsNil()) << "false counts as absent";
    EXPECT_TRUE(manager.GetResourceProperty("nothing", "tag").IsNil());

    // The list also maps "broken" to the number 5. A value that is not a table is dropped, so only
    // "game" remains, with its two sections.
    ASSERT_EQ(manager.GetSectionsMapping().size(), 1u);
    EXPECT_EQ(manager.GetSectionsMapping().at("game").Count(), 2);
}

TEST_F(ResourceManagerListTest, ProductCodesSkipEntriesOnlyWhenOneIsSet) {
    // No product code is set, so skipSkus has no effect and "skipped" is kept. The absent file
    // still counts among the list files, which makes two: the grammar list once and the missing
    // one.
    world.ReadLists({"lists/grammar.lua", "lists/grammar.lua", "lists/absent.lua"});
    EXPECT_EQ(manager.GetListFiles().Count(), 2) << "a list file is added once";
    EXPECT_TRUE(manager.HasResource("skipped"));
    // The global is cleared once a list has been read, so entries of one list cannot turn up again
    // in the next.
    EXPECT_TRUE(world.Lua()->GetGlobals().Get("resourceList").IsNil());
    EXPECT_TRUE(world.builtFor.empty());
}

// A resource kind that remembers where it was loaded.
class Probe : public KX::ResourceObject {
public:
    // Notes the working directory at the moment of the call, which is the only time the folder
    // chosen for this resource can be observed. ResetLoadState() at the end puts the status to
    // loaded.
    void Load(KX::ResourceManager*) override {
        folder = KX::GetWorkingDirectory();
        loaded = true;
        ++loads;
        ResetLoadState();
    }
    // IsLoaded() answers from the flag alone, so the flag must be cleared here along with the
    // state of the base class. Otherwise the trim tests would see a resource that never unloads.
    void Unload() override {
        ResourceObject::Unload();
        loaded = false;
    }
    bool IsLoaded() const override { return loaded; }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<KX::ResourceObject>(state, "Probe", "ResourceObject");
    }

    bool loaded = false;
    int loads = 0;
    utf8string folder;
};

// Temporary folders may be reached through symbolic links, so one folder can have two spellings.
// Both sides of a comparison go through here, and the weak form also accepts paths that do not
// exist.
std::string Canonical(const std::string& path) { return std::filesystem::weakly_canonical(path).string(); }

TEST_F(ResourceManagerListTest, LoadsRunInTheirWorkingFolderAndTheCurrentOneComesBack) {
    // The factory has to be known before the list is read, because entries of an unknown class are
    // skipped, as the "Video" entry shows.
    world.RegisterShared("Probe", std::make_shared<KX::ResourceFactoryFor<Probe>>());
    const std::string own = world.Path("own");
    // The folder must exist before the load: one that cannot be entered is passed over, as with
    // "lost", and the check for "own" would then fail.
    std::filesystem::create_directories(own);
    world.WriteLoose("lists/probes.lua",
                     "resourceList = {\n"
                     "  { class = 'Probe', id = 'own', workDir = '" +
                         own +
                         "', sections = 's' },\n"
                         "  { class = 'Probe', id = 'default', sections = 's' },\n"
                         "  { class = 'Probe', id = 'lost', workDir = '/nonexistent/kx', sections = 's' },\n"
                         "}\n");
    world.ReadLists({"lists/probes.lua"});
    LogCapture log;
    const std::string before = Canonical(KX::GetWorkingDirectory().Bytes());

    // Each call goes through GetLoadedResource, which loads on the first request only. The helper
    // can therefore be called again and again for inspection, and the load count of 1 at the end
    // covers all those calls.
    auto probe = [&](const char* name) { return std::dynamic_pointer_cast<Probe>(manager.GetLoadedResource(name)); };
    ASSERT_NE(probe("own"), nullptr);
    EXPECT_EQ(Canonical(probe("own")->folder.Bytes()), Canonical(own));
    EXPECT_EQ(Canonical(KX::GetWorkingDirectory().Bytes()), before);
    ASSERT_NE(probe("default"), nullptr);
    EXPECT_EQ(Canonical(probe("default")->folder.Bytes()), Canonical(world.Work())) << "the application's folder";
    EXPECT_EQ(Canonical(KX::GetWorkingDirectory().Bytes()), before);
    ASSERT_NE(probe("lost"), nullptr) << "a folder that cannot be entered leaves the current one";
    EXPECT_EQ(Canonical(probe("lost")->folder.Bytes()), before);
    EXPECT_TRUE(log.Contains("/nonexistent/kx")) << log.Text();
    EXPECT_EQ(probe("own")->loads, 1) << "a loaded resource is not loaded again";
    EXPECT_FALSE(probe("own")->IsLoading());
}

TEST_F(ResourceManagerListTest, ActiveBundlesKeepTheirSectionsThroughATrim) {
    world.RegisterShared("Probe", std::make_shared<KX::ResourceFactoryFor<Probe>>());
    world.WriteLoose("lists/probes.lua",
                     "resourceList = {\n"
                     "  { class = 'Probe', id = 'p1', sections = 'gamescene' },\n"
                     "  { class = 'Probe', id = 'p2', sections = 'menu' },\n"
                     "}\n"
                     "sectionsMapping = { game = { 'gamescene' } }\n");
    world.ReadLists({"lists/probes.lua"});
    // An ASSERT inside a lambda returns from the lambda, not from the test, so after a failed load
    // the test goes on to the checks that follow.
    auto loadBoth = [&] {
        ASSERT_NE(manager.GetLoadedResource("p1"), nullptr);
        ASSERT_NE(manager.GetLoadedResource("p2"), nullptr);
    };
    loadBoth();
    manager.TrimMemory();
    EXPECT_FALSE(manager.FindResource("p1")->IsLoaded()) << "no active bundle keeps anything";

    loadBoth();
    // An active bundle protects sections by way of sectionsMapping: "game" stands for "gamescene",
    // so p1 survives the next trim while p2, in the unmapped "menu", is unloaded.
    manager.GetActiveBundles().PushBack("game");
    EXPECT_TRUE(manager.GetDownloadInfo("game")->inActiveBundle);
    EXPECT_FALSE(manager.GetDownloadInfo("other")->inActiveBundle);
    manager.TrimMemory();
    EXPECT_TRUE(manager.FindResource("p1")->IsLoaded());
    EXPECT_FALSE(manager.FindResource("p2")->IsLoaded());

    // Without the global table every section goes.
    world.Lua()->GetGlobals()["sectionsMapping"].AssignNil();
    manager.TrimMemory();
    EXPECT_FALSE(manager.FindResource("p1")->IsLoaded());

    loadBoth();
    KXVector<utf8string> keep;
    keep.PushBack("menu");
    // The names given here are sections, not bundles, so "menu" keeps p2 directly without any
    // mapping.
    manager.UnloadSectionsExcept(keep);
    EXPECT_FALSE(manager.FindResource("p1")->IsLoaded());
    EXPECT_TRUE(manager.FindResource("p2")->IsLoaded());
}

TEST(ResourceManagerDownloads, IdsAreNonNegativeAndNeverRepeat) {
    // The manager is built on a null pointer and reads no list. Download records and failed
    // lookups have to work even in this bare state.
    KX::ResourceManager manager(nullptr);
    std::shared_ptr<KX::DownloadInfo> info = manager.GetDownloadInfo("bundle");
    EXPECT_EQ(info->state, -1);
    EXPECT_EQ(info->size, 0);
    for (int i = 0; i < 200; ++i) EXPECT_GE(manager.NewDownloadId(info), 0);
    std::vector<int> ids(manager.GetDownloadIds().begin(), manager.GetDownloadIds().end());
    // std::unique drops only equal neighbours, so the ids must be sorted first. It returns the end
    // iterator exactly when nothing was dropped.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(manager.FindResource("anything"), nullptr);
    EXPECT_EQ(manager.GetLoadedResource("anything"), nullptr);
}

}  // namespace
