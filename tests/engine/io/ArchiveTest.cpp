/*
 * Tests a single Archive over a pack file or a plain folder: path normalisation, directory
 * parsing, lookup, listing and the life of opened files. Well-formed packs come from PackWriter,
 * while RawPack supplies hand-made directories for odd or damaged input. MountPack puts either on
 * disk and returns an archive that has not been opened yet, so a test can check the result of Open
 * itself. Files opened from an archive stay tied to it, and the last test destroys the archive
 * first to see what still works.
 */
#include "engine/io/Archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/ArchiveFile.h"
#include "tests/engine/io/ArchiveTestSupport.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using archive_test::Bytes;
using archive_test::LogCapture;
using archive_test::RawPack;
using archive_test::TempFolder;
using archive_test::ToBytes;
using archive_test::WriteFile;
using KX::Archive;
using KX::utf8string;
using packwriter::PackMethod;
using packwriter::PackWriter;

std::vector<std::string> ToStrings(const KX::KXVector<utf8string>& list) {
    std::vector<std::string> out;
    for (const utf8string& item : list) out.push_back(item.Bytes());
    return out;
}

// Cuts the text to the count Read returns, so a short read shows up as a shorter string instead of
// trailing zero bytes. The element size of 1 makes that count a number of bytes.
std::string ReadArchived(KX::ArchiveFile& file) {
    std::string text(file.GetSize(), '\0');
    text.resize(file.Read(text.data(), 1, text.size()));
    return text;
}

class ArchiveTest : public ::testing::Test {
protected:
    std::unique_ptr<Archive> MountPack(const Bytes& pack, const std::string& prefix = "") {
        // The file name is fixed, so each call replaces the pack of the call before; a test should
        // have one mounted at a time.
        WriteFile(m_Folder / "test.dat", pack);
        return std::make_unique<Archive>("test", utf8string(m_Folder / "test.dat"), Archive::kPack, nullptr,
                                         utf8string(prefix));
    }

    TempFolder m_Folder;
};

TEST_F(ArchiveTest, RootsAndPrefixesAreNormalised) {
    // Backslashes become slashes in both kinds of root. A folder root gains one closing slash
    // unless it is empty or already has it, while a pack root names a file and gets none. Prefixes
    // are closed with a slash too and double slashes collapse, but a leading slash stays, as "/x/"
    // shows.
    const struct {
        int kind;
        const char* root;
        const char* prefix;
        const char* expectedRoot;
        const char* expectedPrefix;
    } cases[] = {
        {Archive::kFolder, "content\\gfx", "", "content/gfx/", ""},
        {Archive::kFolder, "content/", "lang", "content/", "lang/"},
        {Archive::kFolder, "", "a//b/", "", "a/b/"},
        {Archive::kPack, "packs\\main.dat", "/x/", "packs/main.dat", "/x/"},
    };
    for (const auto& c : cases) {
        Archive archive("a", c.root, c.kind, nullptr, c.prefix);
        EXPECT_EQ(archive.GetRoot(), c.expectedRoot);
        EXPECT_EQ(archive.GetPrefix(), c.expectedPrefix);
    }
}

TEST_F(ArchiveTest, ReadsNestedDirectoryAndFindsEntriesByPath) {
    PackWriter writer;
    writer.Add("script/main.lua", ToBytes("print(1)"), PackMethod::Raw);
    writer.Add("data/levels/one.lua", ToBytes("level = 1"), PackMethod::Zlib);
    writer.Add("readme.txt", ToBytes("hello"), PackMethod::Raw);
    Bytes pack;
    std::string error;
    ASSERT_TRUE(writer.Build(&pack, &error)) << error;
    auto archive = MountPack(pack);
    ASSERT_TRUE(archive->Open());

    const KX::ArchiveFolder* root = archive->GetDirectory();
    ASSERT_NE(root, nullptr);
    for (const char* name : {"script/main.lua", "data/levels/one.lua", "readme.txt"}) {
        EXPECT_TRUE(archive->Exists(name)) << name;
    }
    // A lookup needs the exact full path of a file. Folders do not count, letter case matters, and
    // a double slash is not collapsed here as it is in prefixes.
    for (const char* name :
         {"main.lua", "script/", "data/levels", "data/levels/two.lua", "Script/main.lua", "", "script//main.lua"}) {
        EXPECT_FALSE(archive->Exists(name)) << name;
    }
    // Starts at 99 so that the 0 expected below must have been written by FindFolder.
    size_t consumed = 99;
    EXPECT_EQ(Archive::FindFolder(root, "", 0, &consumed), root);
    EXPECT_EQ(consumed, 0u);
    const char path[] = "data/levels/one.lua";
    // The length leaves out the terminating zero that sizeof counts. The folder part is "data/"
    // with 5 characters and "levels/" with 7, so consumed is 12, the index where "one.lua" begins.
    const KX::ArchiveFolder* levels = Archive::FindFolder(root, path, sizeof path - 1, &consumed);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->name, "levels");
    EXPECT_EQ(consumed, 12u);
    EXPECT_EQ(Archive::FindFolder(root, "nope/x", 6, &consumed), nullptr);
}

TEST_F(ArchiveTest, LaterEntryOfTheSameNameHidesTheEarlierAndOddTagsAreHarmless) {
    // The two data blocks lie at offsets 0 and 5. Folder followed by Up returns to the root, so
    // both "a.txt" entries share one folder and the later one must win. The skipped bytes contain
    // the file, up and end tags; read as tags, they would derail the directory before the second
    // entry.
    RawPack raw;
    const uint32_t first = raw.Data("first");
    const uint32_t second = raw.Data("second!");
    raw.Tag(0x42)                           // not a tag: skipped
        .SkipCount(0)                       // reads nothing further
        .Skip(ToBytes("\x0A\x09?ignored"))  // its bytes are never taken as tags
        .File("a.txt", first, 5, 0, 0)
        .Folder("sub")
        .Up()
        .File("a.txt", second, 7, 0, 0)
        .End();
    auto archive = MountPack(raw.Build());
    ASSERT_TRUE(archive->Open());
    auto file = archive->OpenFile("a.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadArchived(*file), "second!");
}

TEST_F(ArchiveTest, DamagedPacksAreRefusedWithALogEntry) {
    // The sound pack the header cases start from: an 18-byte directory puts the data base at 12 +
    // 18 = 30, and three data bytes make 33 in all. Each case then spoils one header field.
    const auto valid = [] {
        RawPack raw;
        raw.File("a", raw.Data("abc"), 3, 0, 0).End();
        return raw;
    };
    const struct {
        const char* what;
        Bytes pack;
    } cases[] = {
        {"short header", Bytes{'V', 'O', 'P', 'K', 2, 0}},
        {"bad magic", valid().Magic("VOPX").Build()},
        {"bad version", valid().Version(3).Build()},
        {"data base past the end", valid().DataBaseOverride(100000).Build()},
        {"entry past the end",
         [] {
             // Claims four stored bytes where three exist, so the entry would end at 34 in a file
             // of 33.
             RawPack raw;
             raw.File("a", raw.Data("abc"), 4, 0, 0).End();
             return raw.Build();
         }()},
        {"entry offset wraps",
         [] {
             // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep only 0x10. The entry must
             // be refused although its computed end can come out small.
             RawPack raw;
             raw.File("a", 0xFFFFFFF0u, 0x20, 0, 0).End();
             raw.Data("abc");
             return raw.Build();
         }()},
        {"up with no folder open",
         [] {
             // The first Up closes "a"; the second would leave the root.
             RawPack raw;
             raw.Folder("a").Up().Up().End();
             return raw.Build();
         }()},
        {"no end tag",
         [] {
             // The folders are balanced, so the missing end tag is the only fault.
             RawPack raw;
             raw.Folder("a").Up();
             return raw.Build();
         }()},
        {"skip past the end",
         [] {
             RawPack raw;
             raw.SkipCount(1000).End();
             return raw.Build();
         }()},
        {"name past the end",
         [] {
             // The two length bytes, low byte first, give 0x7FFF = 32767, but a single character
             // follows.
             RawPack raw;
             raw.Tag(0x0D).Tag(0xFF).Tag(0x7F).Tag('x');
             return raw.Build();
         }()},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an entry logged for an earlier pack from satisfying
        // the check below.
        LogCapture log;
        auto archive = MountPack(c.pack);
        EXPECT_FALSE(archive->Open()) << c.what;
        // Nothing parsed before the fault may remain, so even packs that had a good entry "a" no
        // longer find it.
        EXPECT_EQ(archive->GetDirectory(), nullptr) << c.what;
        EXPECT_FALSE(archive->Exists("a")) << c.what;
        EXPECT_TRUE(log.Contains("is refused")) << c.what;
    }
}

TEST_F(ArchiveTest, EveryTruncationOfAValidPackIsRefused) {
    PackWriter writer;
    writer.Add("a/b/c.txt", ToBytes("some text some text some text"), PackMethod::Zlib);
    writer.Add("a/d.txt", ToBytes("more"), PackMethod::Raw);
    Bytes pack;
    std::string error;
    ASSERT_TRUE(writer.Build(&pack, &error));
    LogCapture log;
    // Runs from an empty file up to one that lacks only its last byte. The complete pack opening
    // afterwards shows that the cuts caused the refusals.
    for (size_t size = 0; size < pack.size(); ++size) {
        auto archive = MountPack(Bytes(pack.begin(), pack.begin() + size));
        EXPECT_FALSE(archive->Open()) << size;
    }
    EXPECT_TRUE(MountPack(pack)->Open());
}

TEST_F(ArchiveTest, PackListingPutsSubFoldersFirstAndNewestEntriesFirst) {
    PackWriter writer;
    for (const char* path : {"top.txt", "a/one.txt", "a/two.txt", "a/deep/x.txt", "b/y.txt"}) {
        writer.Add(path, ToBytes(path), PackMethod::Raw);
    }
    Bytes pack;
    std::string error;
    ASSERT_TRUE(writer.Build(&pack, &error));
    auto archive = MountPack(pack);
    ASSERT_TRUE(archive->Open());

    // Folder names come back with a closing slash, and "a" and "a/" name the same folder. Within a
    // folder the sub-folders come before the files, each group in reverse order of adding, hence
    // "b/" before "a/". In a recursive listing a folder's content precedes its own name, as
    // "a/deep/x.txt" before "a/deep/" shows. An unknown folder gives an empty list.
    const struct {
        const char* folder;
        bool recursive;
        int what;
        std::vector<std::string> expected;
    } cases[] = {
        {"", false, Archive::kListFiles, {"top.txt"}},
        {"", false, Archive::kListFolders, {"b/", "a/"}},
        {"a", false, Archive::kListFiles | Archive::kListFolders, {"a/deep/", "a/two.txt", "a/one.txt"}},
        {"", true, Archive::kListFiles, {"b/y.txt", "a/deep/x.txt", "a/two.txt", "a/one.txt", "top.txt"}},
        {"a/",
         true,
         Archive::kListFiles | Archive::kListFolders,
         {"a/deep/x.txt", "a/deep/", "a/two.txt", "a/one.txt"}},
        {"missing", true, Archive::kListFiles, {}},
    };
    for (const auto& c : cases) {
        KX::KXVector<utf8string> out;
        archive->ListFiles(c.folder, out, c.recursive, c.what);
        EXPECT_EQ(ToStrings(out), c.expected) << c.folder;
    }
}

TEST_F(ArchiveTest, PrefixIsAppliedToLookupsButNotToListings) {
    PackWriter writer;
    writer.Add("lang/de/texts.lua", ToBytes("texts = {}"), PackMethod::Raw);
    Bytes pack;
    std::string error;
    ASSERT_TRUE(writer.Build(&pack, &error));
    auto archive = MountPack(pack, "lang/de");
    ASSERT_TRUE(archive->Open());
    EXPECT_TRUE(archive->Exists("texts.lua"));
    // The prefix is put in front here too, which makes this a search for
    // "lang/de/lang/de/texts.lua".
    EXPECT_FALSE(archive->Exists("lang/de/texts.lua"));
    auto file = archive->OpenFile("texts.lua");
    ASSERT_TRUE(file);
    // An opened file carries its full path inside the pack, not the name it was asked for by.
    EXPECT_EQ(file->GetName(), "lang/de/texts.lua");
    EXPECT_EQ(ReadArchived(*file), "texts = {}");

    KX::KXVector<utf8string> out;
    archive->ListFiles("lang/de", out, false, Archive::kListFiles);
    EXPECT_EQ(ToStrings(out), std::vector<std::string>{"lang/de/texts.lua"});
}

TEST_F(ArchiveTest, FolderArchiveListsWithItsRootInSortedOrder) {
    WriteFile(m_Folder / "content/b.txt", "b");
    WriteFile(m_Folder / "content/a.txt", "a");
    WriteFile(m_Folder / "content/sub/c.txt", "c");
    const std::string root = m_Folder / "content";
    Archive archive("work", utf8string(root), Archive::kFolder, nullptr, "");
    EXPECT_TRUE(archive.Open());
    EXPECT_TRUE(archive.Exists("sub/c.txt"));
    // A folder on disk is not a file, just as in a pack.
    EXPECT_FALSE(archive.Exists("sub"));

    KX::KXVector<utf8string> out;
    archive.ListFiles("", out, true, Archive::kListFiles | Archive::kListFolders);
    // Unlike a pack, a folder archive lists files and folders in one sorted run, with a folder
    // before its content, and puts the root in front of each name.
    EXPECT_EQ(ToStrings(out),
              (std::vector<std::string>{root + "/a.txt", root + "/b.txt", root + "/sub/", root + "/sub/c.txt"}));
    out.Clear();
    // A folder given with the root already in front is not prefixed twice.
    archive.ListFiles(utf8string(root + "/sub"), out, false, Archive::kListFiles);
    EXPECT_EQ(ToStrings(out), std::vector<std::string>{root + "/sub/c.txt"});
}

TEST_F(ArchiveTest, OpenFilesAreTrackedAndDetachedWhenTheArchiveGoes) {
    PackWriter writer;
    writer.Add("raw.txt", ToBytes("raw bytes"), PackMethod::Raw);
    writer.Add("packed.txt", Bytes(4000, 'z'), PackMethod::Zlib);
    Bytes pack;
    std::string error;
    ASSERT_TRUE(writer.Build(&pack, &error));
    auto archive = MountPack(pack);
    // Open was not called first: opening a file mounts the pack on demand.
    auto raw = archive->OpenFile("raw.txt");
    auto packed = archive->OpenFile("packed.txt");
    ASSERT_TRUE(raw && packed);
    EXPECT_EQ(archive->GetOpenFileCount(), 2);
    {
        // Leaving this block destroys the file object, and that alone must lower the count again.
        auto extra = archive->OpenFile("raw.txt");
        EXPECT_EQ(archive->GetOpenFileCount(), 3);
    }
    EXPECT_EQ(archive->GetOpenFileCount(), 2);

    // Both files outlive their archive. The raw one reads through a handle that goes with it,
    // whereas the compressed one has its unpacked content in memory and still yields all 4000
    // bytes.
    archive.reset();
    EXPECT_EQ(raw->GetOwner(), nullptr);
    char byte = 0;
    EXPECT_EQ(raw->Read(&byte, 1, 1), 0u);  // its handle went with the archive
    raw->Seek(0, KX::ArchiveFile::kSeekStart);
    EXPECT_EQ(raw->Read(&byte, 1, 1), 0u);                     // and cannot come back without it
    EXPECT_EQ(ReadArchived(*packed), std::string(4000, 'z'));  // memory stays
}

}  // namespace
