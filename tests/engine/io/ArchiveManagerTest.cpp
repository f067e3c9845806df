/*
 * Checks how the archive manager picks a file among its mounts and what it keeps about them.
 * Archives stand in a list searched from the front; a new mount goes to the front and replaces one
 * of the same name, and a file missing from one archive is looked for in the next. The tests build
 * loose folders and small packs in a temporary folder, mount them in a chosen order and compare
 * content, names and log messages. Names that leave the content folder are tried through the
 * manager, through each archive and through Lua scripts.
 */
#include "engine/io/ArchiveManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/io/ArchiveScriptReader.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/io/ArchiveTestSupport.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using archive_test::Bytes;
using archive_test::LogCapture;
using archive_test::TempFolder;
using archive_test::ToBytes;
using archive_test::WriteFile;
using KX::Archive;
using KX::ArchiveManager;
using KX::utf8string;
using packwriter::PackMethod;
using packwriter::PackWriter;

std::string ReadOpened(const std::shared_ptr<KX::ArchiveFile>& file) {
    if (!file) return "<none>";
    std::string text(file->GetSize(), '\0');
    text.resize(file->Read(text.data(), 1, text.size()));
    return text;
}

// Lists the archives in search order, front first.
std::vector<std::string> Names(const ArchiveManager& manager) {
    std::vector<std::string> names;
    for (const auto& archive : manager.GetArchives()) names.push_back(archive->GetName().Bytes());
    return names;
}

class ArchiveManagerTest : public ::testing::Test {
protected:
    // Returns the full path of the written pack, ready for mounting. Files are added in the order
    // given, which decides the order of listings.
    std::string WritePack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        PackWriter writer;
        for (const auto& [path, content] : files) writer.Add(path, ToBytes(content), PackMethod::Zlib);
        std::string error;
        EXPECT_TRUE(writer.Write(m_Folder / name, &error)) << error;
        return m_Folder / name;
    }

    TempFolder m_Folder;
    ArchiveManager m_Manager;
};

TEST_F(ArchiveManagerTest, StartsWithTheCurrentFolderAsRoot) {
    ASSERT_EQ(Names(m_Manager), std::vector<std::string>{"root"});
    const Archive& root = *m_Manager.GetArchives()[0];
    EXPECT_EQ(root.GetKind(), Archive::kFolder);
    // With an empty root path, names resolve against the current folder of the process, so a chdir
    // changes what this archive finds.
    EXPECT_TRUE(root.GetRoot().IsEmpty());
    EXPECT_TRUE(root.GetPrefix().IsEmpty());
}

TEST_F(ArchiveManagerTest, LaterMountsWinAndRemountingByNameReplaces) {
    WriteFile(m_Folder / "one/same.txt", "from one");
    WriteFile(m_Folder / "one/only-one.txt", "only in one");
    WriteFile(m_Folder / "two/same.txt", "from two");
    const std::string pack = WritePack("p.dat", {{"same.txt", "from pack"}});

    ASSERT_TRUE(m_Manager.AddArchive("one", utf8string(m_Folder / "one")));
    ASSERT_TRUE(m_Manager.AddArchive("two", utf8string(m_Folder / "two")));
    EXPECT_EQ(ReadOpened(m_Manager.OpenFile("same.txt")), "from two");
    // The folder "two" stands in front but lacks this file, so the search goes on to "one".
    EXPECT_EQ(ReadOpened(m_Manager.OpenFile("only-one.txt")), "only in one");

    ASSERT_TRUE(m_Manager.AddArchive("main", utf8string(pack)));
    // The order is now main, two, one, root.
    EXPECT_EQ(ReadOpened(m_Manager.OpenFile("same.txt")), "from pack");

    // Re-adding "one" takes it out of its old place and puts it in front.
    ASSERT_TRUE(m_Manager.AddArchive("one", utf8string(m_Folder / "one")));
    EXPECT_EQ(Names(m_Manager), (std::vector<std::string>{"one", "main", "two", "root"}));
    EXPECT_EQ(ReadOpened(m_Manager.OpenFile("same.txt")), "from one");
    EXPECT_TRUE(m_Manager.FileExists("only-one.txt"));
    EXPECT_FALSE(m_Manager.FileExists("nowhere.txt"));
    EXPECT_FALSE(m_Manager.OpenFile("nowhere.txt"));
}

TEST_F(ArchiveManagerTest, WhatCanAndCannotBeMounted) {
    LogCapture log;
    // Forced: a folder that does not exist is mounted, and holds nothing.
    EXPECT_TRUE(m_Manager.AddArchive("ghost", utf8string(m_Folder / "missing"), "", true));
    // The search also goes through "root", so this relies on the current folder holding no file
    // named x.
    EXPECT_FALSE(m_Manager.FileExists("x"));
    // Not forced: neither folder nor file.
    EXPECT_FALSE(m_Manager.AddArchive("none", utf8string(m_Folder / "missing")));
    // A damaged pack is not mounted, and the list stays as it was.
    WriteFile(m_Folder / "bad.dat", "VOPK\x03\0\0\0\0\0\0\0?");
    // The name is already in use. The old mount may be dropped only once the new archive has
    // opened, or "ghost" would be gone from the list checked next.
    EXPECT_FALSE(m_Manager.AddArchive("ghost", utf8string(m_Folder / "bad.dat")));
    EXPECT_EQ(Names(m_Manager), (std::vector<std::string>{"ghost", "root"}));
    EXPECT_TRUE(log.Contains("is refused"));
    // An empty path mounts the current folder.
    EXPECT_TRUE(m_Manager.AddArchive("here", ""));
    EXPECT_EQ(m_Manager.GetArchives()[0]->GetKind(), Archive::kFolder);
}

TEST_F(ArchiveManagerTest, ListingAppendsEveryArchiveFrontFirst) {
    WriteFile(m_Folder / "work/script/a.lua", "a");
    const std::string pack = WritePack("p.dat", {{"script/a.lua", "a"}, {"script/b.lua", "b"}});
    ASSERT_TRUE(m_Manager.AddArchive("work", utf8string(m_Folder / "work")));
    ASSERT_TRUE(m_Manager.AddArchive("main", utf8string(pack)));
    KX::KXVector<utf8string> out;
    // Asks for the files of this one folder, without its subfolders. Results are appended and not
    // merged, so script/a.lua comes up once for the pack and once for the work folder.
    m_Manager.ListFiles("script", out, false, Archive::kListFiles);
    std::vector<std::string> names;
    for (const utf8string& name : out) names.push_back(name.Bytes());
    // The pack's names, newest first, then the folder's (with its root); the
    // "root" archive lists the current folder's "script/" (absent here).
    EXPECT_EQ(names, (std::vector<std::string>{"script/b.lua", "script/a.lua", m_Folder / "work/script/a.lua"}));
}

// Content names never reach past the content folder, whichever archive is
// asked: the current folder ("root") and a mounted folder are both the
// content folder here, and a file sits beside it.
TEST_F(ArchiveManagerTest, NamesThatLeaveTheContentFolderAreRefusedAndLogged) {
    WriteFile(m_Folder / "content/a/b.txt", "inside");
    WriteFile(m_Folder / "content/a/x.lua", "return 'inside'");
    WriteFile(m_Folder / "x", "beside");
    // Sets a global besides returning a value, so a run of this script is noticed even when its
    // result is dropped.
    WriteFile(m_Folder / "x.lua", "leaked = true; return 'beside'");
    const std::string before = std::filesystem::current_path();
    // The root archive follows the current folder, so this makes it cover the same folder as
    // "work".
    ASSERT_EQ(::chdir((m_Folder / "content").c_str()), 0);
    ASSERT_TRUE(m_Manager.AddArchive("work", utf8string(m_Folder / "content")));
    KX::LuaState state;
    // From here on dofile and loadfile in this state read through the manager.
    KX::ArchiveScriptReader::Install(state, m_Manager);

    EXPECT_EQ(ReadOpened(m_Manager.OpenFile("a/b.txt")), "inside");
    EXPECT_EQ(state.DoString("return dofile('a/x.lua')").ToString(), "inside");
    // The file x really exists beside the content folder, so a name such as "../x" is refused for
    // where it leads and not for want of a file. "a/../../x" goes down one level and up two; the
    // backslash form and absolute paths count as leaving too.
    const std::string leaving[] = {"../x",        "a/../../x",    "..",
                                   "/etc/passwd", "a\\..\\..\\x", std::string(m_Folder / "x")};
    for (const std::string& name : leaving) {
        SCOPED_TRACE(name);
        // A fresh capture for each name, so every one of them has to log its own refusal.
        LogCapture log;
        EXPECT_FALSE(m_Manager.OpenFile(utf8string(name)));
        EXPECT_FALSE(m_Manager.FileExists(utf8string(name)));
        KX::KXVector<utf8string> out;
        m_Manager.ListFiles(utf8string(name), out, true, Archive::kListFiles | Archive::kListFolders);
        EXPECT_EQ(out.Count(), 0);
        EXPECT_TRUE(log.Contains("reaches outside the content folder"));
        // Through each archive on its own as well, for names given to one directly.
        for (const auto& archive : m_Manager.GetArchives()) {
            EXPECT_FALSE(archive->OpenFile(utf8string(name)));
            EXPECT_FALSE(archive->Exists(utf8string(name)));
        }
    }
    for (const char* script : {"../x.lua", "a/../../x.lua"}) {
        SCOPED_TRACE(script);
        LogCapture log;
        const std::string call = std::string("'") + script + "'";
        // A refused loadfile returns nil, while dofile raises an error and therefore needs pcall.
        EXPECT_TRUE(state.DoString("return loadfile(" + call + ") == nil").ToBoolean());
        EXPECT_TRUE(state.DoString("return (pcall(dofile, " + call + ")) == false").ToBoolean());
        EXPECT_TRUE(log.Contains("reaches outside the content folder"));
    }
    EXPECT_FALSE(state.DoString("return leaked").ToBoolean());
    // The current folder belongs to the whole process, and the root archive of later tests depends
    // on it.
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST_F(ArchiveManagerTest, ArchiveListKeepsTheFirstRowForAPath) {
    m_Manager.AddArchiveInfo("gfx/a.pvr", true, 100, 400, "https://example.invalid/a");
    // Differs from the first row in every value, so the checks below would notice if even one
    // field were taken over.
    m_Manager.AddArchiveInfo("gfx/a.pvr", false, 1, 2, "");
    m_Manager.AddArchiveInfo("gfx/b.png", false, 10, 0, "");
    const auto info = m_Manager.GetArchiveInfo("gfx/a.pvr");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isCompressed);
    EXPECT_EQ(info->fileSize, 100u);
    EXPECT_EQ(info->decompressedFileSize, 400u);
    EXPECT_EQ(info->downloadURL, "https://example.invalid/a");
    EXPECT_TRUE(m_Manager.IsCompressed("gfx/a.pvr"));
    EXPECT_FALSE(m_Manager.IsCompressed("gfx/b.png"));
    EXPECT_FALSE(m_Manager.IsCompressed("GFX/a.pvr"));  // byte-wise keys
    EXPECT_FALSE(m_Manager.GetArchiveInfo("gfx/c.png"));
}

TEST_F(ArchiveManagerTest, FilesOutlivingTheManagerStayUsable) {
    WriteFile(m_Folder / "work/a.txt", "content");
    std::shared_ptr<KX::ArchiveFile> file;
    {
        ArchiveManager manager;
        ASSERT_TRUE(manager.AddArchive("work", utf8string(m_Folder / "work")));
        manager.AddArchiveInfo("a.txt", false, 7, 0, "");
        file = manager.OpenFile("a.txt");
        ASSERT_TRUE(file);
        // Loaded while the manager still exists, so the later read is served from memory.
        ASSERT_NE(file->LoadIntoMemory(), nullptr);
    }
    // With the manager gone the owner reads as null and does not dangle.
    EXPECT_EQ(file->GetOwner(), nullptr);
    EXPECT_EQ(ReadOpened(file), "content");
}

}  // namespace
