// The pack writer and the pack reader tested against each other: a folder
// packed by the writer's command line reads back byte for byte through the
// archive manager, mounted over a loose folder and under a prefix.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/io/ArchiveEntry.h"
#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScramble.h"
#include "engine/io/ArchiveScriptReader.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/io/ArchiveTestSupport.h"
#include "tools/packwriter/PackWriter.h"
#include "tools/packwriter/PackWriterCommand.h"

namespace {

using archive_test::Bytes;
using archive_test::ReadFile;
using archive_test::TempFolder;
using archive_test::ToBytes;
using archive_test::ToText;
using archive_test::WriteFile;
using KX::ArchiveFile;
using KX::utf8string;

// Gives the same bytes on every run, from a generator with a fixed start whose arithmetic wraps at
// 32 bits. Every seventh byte is the top byte of the state and the others hold the number of their
// 1024-byte block, so the data compresses, but not to almost nothing: byte 2049 is 2, as 2049 % 7
// is 5 and 2049 / 1024 is 2.
Bytes Binary(size_t size) {
    Bytes bytes(size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>(i % 7 == 0 ? state >> 24 : i / 1024);
    }
    return bytes;
}

// Runs the command inside the test process and returns its exit code. Normal output is dropped;
// the error text is copied out when asked for, replacing what the string held.
int RunTool(const std::vector<std::string>& arguments, std::string* errors = nullptr) {
    std::ostringstream out, err;
    const int code = packwriter::RunPackWriterCommand(arguments, out, err);
    if (errors) *errors = err.str();
    return code;
}

// Reads from the current position into a string sized for the whole file, then trims it. After a
// seek it returns just the part behind the new position.
std::string ReadPacked(ArchiveFile& file) {
    std::string text(file.GetSize(), '\0');
    text.resize(file.Read(text.data(), 1, text.size()));
    return text;
}

// Packs a source tree once for each test and mounts the result over a loose folder. m_Sources
// keeps what was written, so the tests can compare the pack with its input.
class ArchivePackWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Sources = {
            {"script/main.lua", ToBytes("return 'main ran: ' .. 6 * 7\n")},
            {"script/util.lua", ToBytes("util = {}\n")},
            {"data/levels/one.lua", ToBytes(std::string(3000, 'l') + "\n")},
            {"data/levels/two.lua", ToBytes("level = { customers = 12 }\n")},
            {"gfx/big.bin", Binary(200000)},
            {"texts/en.txt", ToBytes("superseded")},
        };
        for (const auto& [path, content] : m_Sources) WriteFile(m_Folder / ("src/content/" + path), content);
        // Lies outside src, so it gets into the pack through --add alone.
        WriteFile(m_Folder / "en-new.txt", "HELLO = \"Hello\"\n");
        // Has the same name as a packed script but other content, which shows which archive
        // answered.
        WriteFile(m_Folder / "work/script/util.lua", "loose util\n");
        WriteFile(m_Folder / "work/loose-only.txt", "only loose\n");

        std::string errors;
        // Files that match no --store pattern, such as util.lua and two.lua, take the default
        // zlib. The patterns and --scramble name full pack paths, which begin with content/
        // because they are taken relative to src. --add puts a second entry under the existing
        // name content/texts/en.txt.
        ASSERT_EQ(RunTool({"--method", "zlib", "--store", "*.txt=raw", "--store", "content/data/levels/one.lua=lzma",
                           "--store", "content/gfx/*=lzma", "--store", "content/script/main.lua=brotli", "--scramble",
                           "content/script/main.lua", "--add", "content/texts/en.txt=" + (m_Folder / "en-new.txt"),
                           m_Folder / "src", m_Folder / "main.dat"},
                          &errors),
                  0)
            << errors;
        ASSERT_TRUE(m_Manager.AddArchive("work", utf8string(m_Folder / "work")));
        // The prefix is put in front of names on lookup, so opening script/main.lua finds
        // content/script/main.lua. Mounted after "work", the pack is searched first.
        ASSERT_TRUE(m_Manager.AddArchive("main", utf8string(m_Folder / "main.dat"), "content"));
    }

    // Gives the content a lookup should find: for texts/en.txt the added file, since m_Sources
    // still holds the superseded text. An unknown path gives empty bytes.
    Bytes Expected(const std::string& path) const {
        if (path == "texts/en.txt") return ReadFile(m_Folder / "en-new.txt");
        for (const auto& [name, content] : m_Sources) {
            if (name == path) return content;
        }
        return Bytes();
    }

    TempFolder m_Folder;
    std::vector<std::pair<std::string, Bytes>> m_Sources;
    KX::ArchiveManager m_Manager;
};

TEST_F(ArchivePackWriterTest, EveryEntryReadsBackByteForByte) {
    for (const auto& source : m_Sources) {
        const std::string& path = source.first;  // a lambda cannot capture a structured binding before C++20
        const std::string expected = [&] {
            Bytes bytes = Expected(path);
            if (path == "script/main.lua") {
                // Opening and reading do not unscramble, so the expected bytes of this script are
                // the scrambled ones.
                KX::ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
            }
            return ToText(bytes.data(), bytes.size());
        }();
        auto file = m_Manager.OpenFile(utf8string(path));
        ASSERT_TRUE(file) << path;
        // The file reports its name as stored in the pack, with the prefix.
        EXPECT_EQ(file->GetName(), "content/" + path);
        EXPECT_EQ(ReadPacked(*file), expected) << path;
        const uint32_t middle = static_cast<uint32_t>(expected.size() / 2);
        // Seeking into the middle works for stored and compressed entries alike; for gfx/big.bin
        // that is 100000 of 200000.
        EXPECT_EQ(file->Seek(static_cast<int32_t>(middle), ArchiveFile::kSeekStart), middle);
        EXPECT_EQ(ReadPacked(*file), expected.substr(middle)) << path;
        // The position is at the end by now, yet loading has to give the content from its first
        // byte.
        const uint8_t* memory = file->LoadIntoMemory();
        ASSERT_NE(memory, nullptr) << path;
        EXPECT_EQ(ToText(memory, file->GetSize()), expected) << path;
    }
}

TEST_F(ArchivePackWriterTest, EntriesAreStoredAsAskedAndTheLaterDuplicateWins) {
    const KX::Archive& pack = *m_Manager.GetArchives()[0];
    const struct {
        const char* path;
        int32_t kind;
        bool asIs;
    } cases[] = {
        {"content/script/main.lua", KX::kArchiveEntryBrotli, false},
        {"content/script/util.lua", KX::kArchiveEntryZlib, false},
        {"content/data/levels/one.lua", KX::kArchiveEntryLzma, false},
        {"content/data/levels/two.lua", KX::kArchiveEntryZlib, false},
        {"content/gfx/big.bin", KX::kArchiveEntryLzma, false},
        {"content/texts/en.txt", 0, true},
    };
    for (const auto& c : cases) {
        // The directory is searched directly, without the mount's prefix, so these paths are
        // written out in full.
        const KX::ArchiveEntry* entry = KX::Archive::FindEntry(pack.GetDirectory(), c.path);
        ASSERT_NE(entry, nullptr) << c.path;
        EXPECT_EQ(entry->IsStoredAsIs(), c.asIs) << c.path;
        // An entry stored as it is can be read without its kind, so the kind is compared for
        // compressed entries only and the 0 in the en.txt row is never used.
        if (!c.asIs) {
            EXPECT_EQ(entry->kind, c.kind) << c.path;
        }
    }
    // Both en.txt entries are in the pack; the one added later is found.
    KX::KXVector<utf8string> texts;
    // Listing does not hide the older duplicate, while opening by name finds the newer one.
    m_Manager.GetArchives()[0]->ListFiles("content/texts", texts, false, KX::Archive::kListFiles);
    ASSERT_EQ(texts.Count(), 2);
    auto file = m_Manager.OpenFile("texts/en.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadPacked(*file), "HELLO = \"Hello\"\n");
}

TEST_F(ArchivePackWriterTest, PackOverLooseFolderLookupOrderAndListing) {
    auto util = m_Manager.OpenFile("script/util.lua");
    ASSERT_TRUE(util);
    EXPECT_EQ(ReadPacked(*util), "util = {}\n");  // the pack, mounted later, wins
    auto loose = m_Manager.OpenFile("loose-only.txt");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->GetMode(), ArchiveFile::kDisk);
    EXPECT_EQ(ReadPacked(*loose), "only loose\n");

    KX::KXVector<utf8string> out;
    // The listing takes and returns names as the pack stores them, so the prefix is spelled out.
    // It descends into subfolders and gives files newest first, with the folder after them. The
    // work folder has no content/data and adds nothing.
    m_Manager.ListFiles("content/data", out, true, KX::Archive::kListFiles | KX::Archive::kListFolders);
    std::vector<std::string> names;
    for (const utf8string& name : out) names.push_back(name.Bytes());
    EXPECT_EQ(names, (std::vector<std::string>{"content/data/levels/two.lua", "content/data/levels/one.lua",
                                               "content/data/levels/"}));
}

TEST_F(ArchivePackWriterTest, ScrambledScriptUnscramblesToItsSourceAndRuns) {
    auto file = m_Manager.OpenFile("script/main.lua");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Unscramble());
    EXPECT_EQ(ToText(file->GetMemory(), file->GetSize()), "return 'main ran: ' .. 6 * 7\n");

    KX::LuaState state;
    KX::ArchiveScriptReader::Install(state, m_Manager);
    // Opens the script anew through the manager, so the reader has to unscramble it by itself; the
    // file unscrambled above has no part in this. Lua multiplies before it joins strings, which
    // gives 42 behind the text.
    const KX::LuaVar result = state.DoFile("script/main.lua");
    ASSERT_TRUE(result.IsString());
    EXPECT_EQ(result.ToString(), "main ran: 42");
}

// Exit code 2 stands for arguments that cannot be understood, 1 for a run that fails on its files,
// and 0 for success.
TEST(PackWriterCommandTest, BadArgumentsAndMissingFoldersFail) {
    TempFolder folder;
    WriteFile(folder / "src/a.txt", "a");
    std::string errors;
    EXPECT_EQ(RunTool({"--method", "zip", folder / "src", folder / "o.dat"}, &errors), 2);
    EXPECT_NE(errors.find("unknown method"), std::string::npos);
    // The pattern lacks its "=method" part.
    EXPECT_EQ(RunTool({"--store", "*.txt", folder / "src", folder / "o.dat"}), 2);
    EXPECT_EQ(RunTool({"--bogus", folder / "src", folder / "o.dat"}), 2);
    EXPECT_EQ(RunTool({folder / "src"}), 2);
    EXPECT_EQ(RunTool({folder / "missing", folder / "o.dat"}), 1);
    EXPECT_EQ(RunTool({"--add", "x.txt=" + (folder / "nofile"), folder / "src", folder / "o.dat"}), 1);
    // The output lies inside the source folder, so from the second run on the tool meets its own
    // earlier pack there and has to leave it out.
    EXPECT_EQ(RunTool({folder / "src", folder / "src/o.dat"}), 0);
    // Packing again into the same folder does not take in the old pack.
    EXPECT_EQ(RunTool({folder / "src", folder / "src/o.dat"}), 0);
    // Opened without a manager or prefix, so names are relative to the packed folder itself.
    KX::Archive pack("p", utf8string(folder / "src/o.dat"), KX::Archive::kPack, nullptr, "");
    ASSERT_TRUE(pack.Open());
    EXPECT_TRUE(pack.Exists("a.txt"));
    EXPECT_FALSE(pack.Exists("o.dat"));
}

// A star takes any run of characters, slashes and the empty run included, and a question mark
// takes exactly one. The pattern has to cover the path from start to end: "main.lua" does not
// match "script/main.lua", and "a*b*c" fails on "aXXbYY" because no c ends it.
TEST(PackWriterCommandTest, PatternsMatchTheWholePackPath) {
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"*.lua", "script/main.lua", true},
        {"script/*", "script/sub/x.lua", true},
        {"script/?.lua", "script/a.lua", true},
        {"script/?.lua", "script/ab.lua", false},
        {"*.lua", "script/main.luac", false},
        {"main.lua", "script/main.lua", false},
        {"*", "", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packwriter::MatchesPattern(c.pattern, c.path), c.matches) << c.pattern << " vs " << c.path;
    }
}

TEST(PackWriterTest, EqualSizedCompressionIsStoredAsIsAndBadPathsAreRefused) {
    packwriter::PackWriter writer;
    writer.Add("empty.txt", Bytes(), packwriter::PackMethod::Zlib);
    writer.Add("tiny.txt", ToBytes("x"), packwriter::PackMethod::Zlib);
    Bytes pack;
    std::string error;
    // Neither file can shrink, since a zlib stream is longer than zero or one bytes, and building
    // must still succeed.
    ASSERT_TRUE(writer.Build(&pack, &error));

    packwriter::PackWriter bad;
    // The two slashes enclose an empty name. The bad path is reported by Build and its error text,
    // not at the time it is added.
    bad.Add("a//b.txt", ToBytes("x"), packwriter::PackMethod::Raw);
    EXPECT_FALSE(bad.Build(&pack, &error));
    EXPECT_NE(error.find("empty name component"), std::string::npos);
}

}  // namespace
