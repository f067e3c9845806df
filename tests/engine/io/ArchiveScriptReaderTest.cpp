/*
 * Runs Lua scripts whose files come out of mounted archives, and passes Lua tables back to the
 * ArchiveManager as archive lists and file records. The fixture writes a pack and a loose folder,
 * mounts both and then installs the reader, so DoFile and a script's own dofile find their files
 * in either place. The remaining tests call the reader, the unscrambler and the table import
 * directly to check what each hands over.
 */
#include "engine/io/ArchiveScriptReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/ArchiveManager.h"
#include "engine/io/ArchiveScramble.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/io/ArchiveTestSupport.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using archive_test::TempFolder;
using archive_test::ToBytes;
using archive_test::WriteFile;
using KX::utf8string;
using packwriter::PackMethod;
using packwriter::PackWriter;

class ArchiveScriptReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackWriter writer;
        // The final true stores this script scrambled, which the reader test relies on. Its dofile
        // call names a file that exists only in the loose folder, so running it crosses from one
        // archive to the other.
        writer.Add("content/script/main.lua",
                   ToBytes("local util = dofile('script/util.lua')\n"
                           "return 'main ran: ' .. util.answer()\n"),
                   PackMethod::Brotli, true);
        writer.Add("content/script/broken.lua", ToBytes("return ((("), PackMethod::Zlib);
        std::string error;
        ASSERT_TRUE(writer.Write(m_Folder / "main.dat", &error)) << error;
        WriteFile(m_Folder / "work/script/util.lua", "return { answer = function() return 6 * 7 end }\n");

        ASSERT_TRUE(m_Manager.AddArchive("work", utf8string(m_Folder / "work")));
        // The prefix "content" goes in front of looked-up names: "script/main.lua" is found in the
        // pack as "content/script/main.lua".
        ASSERT_TRUE(m_Manager.AddArchive("main", utf8string(m_Folder / "main.dat"), "content"));
        KX::ArchiveScriptReader::Install(m_State, m_Manager);
    }

    // Declared first and so destroyed last: the files are removed only after the state and the
    // manager are gone.
    TempFolder m_Folder;
    KX::ArchiveManager m_Manager;  // outlives the state's use of it
    KX::LuaState m_State;
};

TEST_F(ArchiveScriptReaderTest, ScrambledScriptInAPackRunsThroughTheLuaState) {
    const KX::LuaVar result = m_State.DoFile("script/main.lua");
    ASSERT_TRUE(result.IsString());
    EXPECT_EQ(result.ToString(), "main ran: 42");
}

TEST_F(ArchiveScriptReaderTest, ReaderHandsOverWholeContentAndItsMarks) {
    KX::LuaState::ScriptFile packed;
    ASSERT_TRUE(KX::ArchiveScriptReader::Read(m_Manager, "script/main.lua", packed));
    EXPECT_TRUE(packed.trusted);
    EXPECT_TRUE(packed.possiblyScrambled);
    // The reader hands over pack bytes still scrambled and merely marks them as possibly so; one
    // pass from offset 0 brings the source text back.
    std::string plain = packed.bytes;
    KX::ApplyScramble(plain.data(), 0, static_cast<int64_t>(plain.size()));
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // test.
    EXPECT_EQ(plain.rfind("local util", 0), 0u);

    KX::LuaState::ScriptFile loose;
    ASSERT_TRUE(KX::ArchiveScriptReader::Read(m_Manager, "script/util.lua", loose));
    EXPECT_FALSE(loose.trusted);
    EXPECT_EQ(loose.bytes, "return { answer = function() return 6 * 7 end }\n");

    KX::LuaState::ScriptFile missing;
    EXPECT_FALSE(KX::ArchiveScriptReader::Read(m_Manager, "script/none.lua", missing));
    // A script that cannot be found and one that does not parse both end in nil for the caller.
    EXPECT_TRUE(m_State.DoFile("script/none.lua").IsNil());
    EXPECT_TRUE(m_State.DoFile("script/broken.lua").IsNil());
}

TEST_F(ArchiveScriptReaderTest, StateUnscramblesWithTheEngineScrambler) {
    ASSERT_TRUE(m_State.GetUnscrambler());
    std::string text = "return 'scrambled string'";
    std::string expected = text;
    KX::ApplyScramble(expected.data(), 0, static_cast<int64_t>(expected.size()));
    // Changes the string in place, counting positions from 0, as the direct call above does.
    m_State.GetUnscrambler()(text);
    EXPECT_EQ(text, expected);
}

TEST_F(ArchiveScriptReaderTest, ArchivesAndArchiveListComeFromLuaTables) {
    WriteFile(m_Folder / "extra/only-extra.txt", "x");
    const std::string extra = m_Folder / "extra";
    const KX::LuaVar description = m_State.DoString(utf8string("return { archives = { '" + extra + "', 42, { } } }"));
    m_Manager.AddArchivesFromDescription(description);
    // The described archive lands ahead of the two mounted in SetUp and takes its path as its
    // name. The number 42 and the empty table in the list must not take that first place.
    EXPECT_EQ(m_Manager.GetArchives()[0]->GetName(), extra);
    EXPECT_TRUE(m_Manager.FileExists("only-extra.txt"));

    // Each row probes one rule. The row key is the file's path unless a non-empty filePath
    // replaces it, so 'gfx/c.png' keeps its key and the number 7 becomes "7". Sizes lose their
    // fraction, 100.9 giving 100, and -1 wraps to 0xFFFFFFFF. A value that is not a table leaves
    // no record.
    const KX::LuaVar list = m_State.DoString(
        "return {\n"
        "  ['gfx/a.pvr'] = { isCompressed = true, fileSize = 100.9, decompressedFileSize = 400,\n"
        "                    downloadURL = 'https://example.invalid/a' },\n"
        "  ['gfx/b.png'] = { filePath = 'gfx/renamed.png', fileSize = 10,\n"
        "                    decompressedFileSize = 99 },\n"
        "  ['gfx/c.png'] = { isCompressed = 'yes', filePath = '' },\n"
        "  [7] = { fileSize = -1 },\n"
        "  skipped = 'not a table',\n"
        "}");
    m_Manager.AddArchiveInfos(list);
    const auto a = m_Manager.GetArchiveInfo("gfx/a.pvr");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isCompressed);
    EXPECT_EQ(a->fileSize, 100u);
    EXPECT_EQ(a->decompressedFileSize, 400u);
    EXPECT_EQ(a->downloadURL, "https://example.invalid/a");
    const auto b = m_Manager.GetArchiveInfo("gfx/renamed.png");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->isCompressed);
    EXPECT_EQ(b->decompressedFileSize, 0u);  // read only for compressed rows
    const auto c = m_Manager.GetArchiveInfo("gfx/c.png");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isCompressed);  // only a boolean counts
    const auto seven = m_Manager.GetArchiveInfo("7");
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->fileSize, 0xFFFFFFFFu);
    EXPECT_FALSE(m_Manager.GetArchiveInfo("skipped"));
}

}  // namespace
