#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Whether a line includes a file of source/, by its path from the checkout
// or by climbing out of engine/ ("../../source/...").
bool IncludesTheGame(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return false;
    ++at;
    while (line.compare(at, 3, "../") == 0) at += 3;
    return line.compare(at, 7, "source/") == 0;
}

// The engine's source files, by their path from the checkout, with their lines.
struct SourceLine {
    std::string where;
    std::string text;
};

std::vector<SourceLine> EngineLines(const std::filesystem::path& root) {
    std::vector<SourceLine> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "engine")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            lines.push_back({entry.path().lexically_relative(root).string() + ":" + std::to_string(number), line});
    }
    return lines;
}

std::filesystem::path Checkout() {
    const char* root = std::getenv("KX_SOURCE_DIR");
    return root && *root ? std::filesystem::path(root) : std::filesystem::path();
}

}  // namespace

// The engine is built and tested without the game: no file under engine/
// may include a header of source/, by its path from the checkout or by a
// relative climb out of engine/.
TEST(EngineStandsAlone, NoEngineFileIncludesTheGame) {
    const std::vector<SourceLine> lines = EngineLines(Checkout());
    ASSERT_FALSE(lines.empty());
    std::string offenders;
    for (const SourceLine& line : lines)
        if (IncludesTheGame(line.text)) offenders += line.where + ": " + line.text + "\n";
    EXPECT_TRUE(offenders.empty()) << offenders;
}

// A build whose meaning depends on which files exist is kept only while a
// class is not built yet: once its file is there, it is included plainly.
TEST(EngineStandsAlone, NoIncludeTestWaitsForAFileThatExists) {
    const std::filesystem::path root = Checkout();
    std::string stale;
    for (const SourceLine& line : EngineLines(root)) {
        for (size_t at = line.text.find("__has_include(\""); at != std::string::npos;
             at = line.text.find("__has_include(\"", at + 1)) {
            const size_t start = at + 15;
            const size_t end = line.text.find('"', start);
            if (end == std::string::npos) continue;
            const std::string file = line.text.substr(start, end - start);
            if (std::filesystem::exists(root / file)) stale += line.where + ": " + file + " exists\n";
        }
    }
    EXPECT_TRUE(stale.empty()) << stale;
}
