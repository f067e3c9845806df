/*
 * Exercises the file writer in a temporary folder of its own for each test: whole replacement of a
 * file, a failure forced at each step of a write, and the numbered copies that MoveAside leaves.
 * The fixture makes the folder before a test and removes it afterwards. The step hook belongs to
 * the class and not to an object, so the fixture also clears it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SafeFileWriter.h"

using KX::SafeFileWriter;
using KX::utf8string;

namespace {

class SafeFileWriterTest : public ::testing::Test {
protected:
    SafeFileWriterTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("kx_safe_file_writer_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()))) {
        // A folder left by an earlier process with the same id would otherwise bring old files
        // into the test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~SafeFileWriterTest() override {
        // Without this reset, a hook set by one test would make the writes of the next one fail.
        SafeFileWriter::SetStepHook(SafeFileWriter::StepHook());
        std::filesystem::remove_all(folder);
    }
    utf8string Path(const char* name) const { return utf8string((folder / name).string()); }
    std::string Read(const char* name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};

TEST_F(SafeFileWriterTest, ReplacesTheFileWithoutLeavingTheTemporaryOne) {
    // The length is given because a plain C string would end at the zero byte. The 18 bytes count
    // that zero and the line end.
    const std::string bytes("binary \0 and text\n", 18);
    ASSERT_TRUE(SafeFileWriter::Write(Path("f.dtt"), "old"));
    ASSERT_TRUE(SafeFileWriter::Write(Path("f.dtt"), bytes));
    EXPECT_EQ(Read("f.dtt"), bytes);
    EXPECT_FALSE(std::filesystem::exists(folder / "f.dtt.tmp"));
    // Write does not create a missing parent folder; it returns false.
    EXPECT_FALSE(SafeFileWriter::Write(Path("missing/f.dtt"), "x"));
}

TEST_F(SafeFileWriterTest, AFailureAtAnyStepLeavesTheOldOrTheNewFile) {
    std::string expected = "version 0";
    ASSERT_TRUE(SafeFileWriter::Write(Path("f.dtt"), expected));
    for (int step = 0; step < SafeFileWriter::kStepCount; ++step) {
        SCOPED_TRACE(step);
        const std::string next = "version " + std::to_string(step + 1) + " with a longer text";
        // Returning false makes the write fail at that step. Each pass fails exactly one step and
        // lets the others through.
        SafeFileWriter::SetStepHook(
            [step](SafeFileWriter::Step at, const utf8string&) { return static_cast<int>(at) != step; });
        const bool written = SafeFileWriter::Write(Path("f.dtt"), next);
        // Only a failure after the rename may still count as written.
        EXPECT_EQ(written, step >= static_cast<int>(SafeFileWriter::Step::Renamed));
        // The expected text carries over between passes, since a failed write must leave what the
        // last successful one stored.
        if (written) expected = next;
        EXPECT_EQ(Read("f.dtt"), expected);
        EXPECT_FALSE(std::filesystem::exists(folder / "f.dtt.tmp"));
    }
}

TEST_F(SafeFileWriterTest, MoveAsideNeverReplacesAnEarlierCopy) {
    for (const char* contents : {"first", "second", "third"}) {
        // The unnamed stream closes at the end of this statement, so the contents are on disk
        // before MoveAside renames the file.
        std::ofstream(folder / "f.dtt") << contents;
        EXPECT_FALSE(SafeFileWriter::MoveAside(Path("f.dtt")).IsEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "f.dtt"));
    EXPECT_EQ(Read("f.dtt.bad"), "first");
    EXPECT_EQ(Read("f.dtt.bad.2"), "second");
    EXPECT_EQ(Read("f.dtt.bad.3"), "third");
    // With no file to move there is no new name, so the result is empty.
    EXPECT_TRUE(SafeFileWriter::MoveAside(Path("none.dtt")).IsEmpty());
}

}  // namespace
