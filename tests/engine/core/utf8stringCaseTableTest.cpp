// The lower-case table is generated from the Unicode Character Database that
// Debian's unicode-data ships; running the generator again gives the table
// that is built into the engine, byte for byte.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/utf8string.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(utf8stringCaseTable, TheGeneratorMakesTheBuiltInTable) {
    if (!std::filesystem::exists("/usr/share/unicode/UnicodeData.txt"))
        FAIL() << "the Unicode Character Database (unicode-data) is not installed";
    const std::filesystem::path source = std::getenv("KX_SOURCE_DIR");
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("kx_case_table_" + std::to_string(::getpid()) + ".inc");
    const std::string command = "python3 '" + (source / "tools/casetable/make_case_table.py").string() + "' '" +
                                made.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string generated = ReadAll(made);
    std::filesystem::remove(made);
    EXPECT_EQ(generated, ReadAll(source / "engine/core/utf8stringCaseTable.inc"));

    // The table as the engine holds it.
    const KX::CaseMapping* table = KX::GetCaseTable();
    ASSERT_EQ(KX::GetCaseTableSize(), 880);
    EXPECT_EQ(table[0].key, 0x41u);
    EXPECT_EQ(table[0].lower[0], 0x61u);
    EXPECT_EQ(table[879].key, 0x10427u);
    EXPECT_EQ(table[879].lower[0], 0x1044Fu);
    for (int i = 1; i < KX::GetCaseTableSize(); ++i) ASSERT_LT(table[i - 1].key, table[i].key) << i;
    KX::utf8string dotted;
    dotted.AppendCodePoint(0x130);
    KX::utf8string expected;
    expected.AppendCodePoint(0x69);
    expected.AppendCodePoint(0x307);
    EXPECT_EQ(dotted.ToLower(), expected);
}

}  // namespace
