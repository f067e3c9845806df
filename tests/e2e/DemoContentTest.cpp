// The demo content as the build made it: every file the resource list names
// lies in the loose content folder, the heroine's pictures among them, the
// pictures and sounds the game asks for by name are listed, and the tray's
// pictures fit the slots the tray lays its products out on.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

class DemoContent : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("KX_BINARY_DIR");
        loose = fs::path(binary ? binary : ".") / "loose-content";
        ASSERT_TRUE(fs::is_directory(loose));
        lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/Resources.lua") + "')");
        const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
        ASSERT_TRUE(list.IsTable()) << lua.DebugText();
        for (int i = 1; i <= list.GetLength(); ++i) {
            const KX::LuaVar entry = list.Get(i);
            const std::string id = entry.Get("id").ToString().Bytes() + ":" + entry.Get("sections").ToString().Bytes();
            files[id] = entry.Get("file").ToString().Bytes();
        }
    }

    KX::Test::ScriptTestState lua;
    fs::path loose;
    std::map<std::string, std::string> files;  // "id:section" -> file
};

TEST_F(DemoContent, EveryFileTheResourceListNamesWasMade) {
    int heroine = 0;
    for (const auto& [id, file] : files) {
        EXPECT_TRUE(fs::exists(loose / file)) << id << ": " << file;
        heroine += id.rfind("heroine_", 0) == 0;
    }
    // Three facings, each idle and walking with a tray layer, and a shadow.
    EXPECT_EQ(heroine, 3 * (2 * 2 + 1));
}

TEST_F(DemoContent, EachProductHasItsIconAndPictureInTheWardsIconSection) {
    for (const char* product : {"water", "pill", "water#pill"})
        for (const char* kind : {"icon", "product"})
            EXPECT_EQ(files.count(std::string(kind) + product + ":demo_icons"), 1u) << kind << product;
}

// The game asks for these by fixed names; a misspelt entry would only show
// as a missing heart or a silent patient.
TEST_F(DemoContent, TheMoodHeartsAndTheSoundsOfMoodAndCleaningAreListedUnderTheNamesTheGameAsksFor) {
    for (const char* picture : {"mood_heart_little", "mood_heart_little_golden", "mood_heart_empty", "mood_heart",
                                "mood_heart_golden", "big_heart"})
        EXPECT_EQ(files.count(std::string(picture) + ":gamescene"), 1u) << picture;
    for (const char* sound : {"gain_1heart", "customer_becomes_annoyed", "customer_becomes_angry", "customer_happy",
                              "cleaning_loop"})
        EXPECT_EQ(files.count(std::string(sound) + ":sound"), 1u) << sound;
    // The cleaner wipes with the table's "clean" animation in every facing.
    for (const char* facing : {"down", "up", "right"})
        EXPECT_EQ(files.count(std::string("cleaner_") + facing + "_clean:level"), 1u) << facing;
}

TEST_F(DemoContent, TheTrayOfOneToFiveSlotsHasAWellUnderEverySlot) {
    // The tray puts slot i at (57 + 92 i, 55) on its picture.
    for (int slots = 1; slots <= 5; ++slots) {
        const std::string id = "tray" + std::to_string(slots) + ":widebar";
        ASSERT_EQ(files.count(id), 1u) << id;
        KX::Test::RgbPicture picture;
        ASSERT_TRUE(picture.Read(loose / files[id])) << id;
        EXPECT_EQ(picture.width, 114 + 92 * (slots - 1)) << id;
        EXPECT_EQ(picture.height, 110) << id;
        for (int slot = 0; slot < slots; ++slot) {
            const uint8_t* well = picture.Pixel(57 + 92 * slot, 55);
            EXPECT_NEAR(well[0], 0xb9, 4) << id << " slot " << slot;
            EXPECT_NEAR(well[1], 0xc6, 4) << id << " slot " << slot;
            EXPECT_NEAR(well[2], 0xcf, 4) << id << " slot " << slot;
        }
    }
}

}  // namespace
