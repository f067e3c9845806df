// The demo content as the build made it: every file the resource list names
// lies in the loose content folder, the heroine's pictures among them.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoContent, EveryFileTheResourceListNamesWasMade) {
    const char* binary = std::getenv("KX_BINARY_DIR");
    const fs::path loose = fs::path(binary ? binary : ".") / "loose-content";
    ASSERT_TRUE(fs::is_directory(loose));
    KX::Test::ScriptTestState lua;
    lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/Resources.lua") + "')");
    const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
    ASSERT_TRUE(list.IsTable()) << lua.DebugText();
    int heroine = 0;
    for (int i = 1; i <= list.GetLength(); ++i) {
        const std::string id = list.Get(i).Get("id").ToString().Bytes();
        const std::string file = list.Get(i).Get("file").ToString().Bytes();
        EXPECT_TRUE(fs::exists(loose / file)) << id << ": " << file;
        heroine += id.rfind("heroine_", 0) == 0;
    }
    // Three facings, each idle and walking with a tray layer, and a shadow.
    EXPECT_EQ(heroine, 3 * (2 * 2 + 1));
}

}  // namespace
