#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The engine is built and tested without the game: no file under engine/
// may include a header of source/, by its path from the checkout or by a
// relative climb out of engine/.
TEST(EngineStandsAlone, NoEngineFileIncludesTheGame)
{
    const char* root = std::getenv("KX_SOURCE_DIR");
    ASSERT_TRUE(root && *root);
    const std::filesystem::path engine = std::filesystem::path(root) / "engine";
    ASSERT_TRUE(std::filesystem::is_directory(engine)) << engine;

    const std::regex gameInclude(R"re(^\s*#\s*include\s*[<"](\.\./)*source/)re");
    std::vector<std::string> offenders;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, gameInclude))
                offenders.push_back(entry.path().lexically_relative(root).string() + ":" +
                                    std::to_string(number) + ": " + line);
    }
    EXPECT_GT(files, 0);
    std::string list;
    for (const std::string& o : offenders) list += o + "\n";
    EXPECT_TRUE(offenders.empty()) << list;
}
