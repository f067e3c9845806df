/*
 * Checks path text handling, then folder lookup, placeholder expansion, folder creation and file
 * opening in a real temporary directory. The text tests are tables of input and expected output
 * that print the input on failure. The folder tests share a fixture that makes a directory per
 * test, records the environment variables they change and puts them back, because the functions
 * under test read process-wide state. The working directory and the umask are process-wide too,
 * and the tests that change them restore them themselves.
 */
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace {

// Several rules can meet in one row: "a\\.\\b\\" first reads as a/./b/, then loses the "./" part
// and the trailing slash, leaving a/b. A ".." is kept wherever it stands, so no parent folder is
// resolved, and a lone "/" becomes empty.
TEST(FileSystemPaths, NormalizePath) {
    const struct {
        const char* path;
        const char* normalized;
    } cases[] = {
        {"", ""},
        {"a\\b\\c", "a/b/c"},
        {"a//b", "a/b"},
        {"a///b", "a//b"},  // one pass: each "//" becomes "/" once
        {"dir/", "dir"},
        {"./a/b", "a/b"},
        {"a/./b", "a/b"},
        {"../a/b", "../a/b"},
        {"a/../b", "a/../b"},
        {"a\\.\\b\\", "a/b"},
        {"/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KX::NormalizePath(c.path), c.normalized) << c.path;
    EXPECT_EQ(KX::NormalizeRelativePath("/a/b/"), "a/b");
    EXPECT_EQ(KX::NormalizeRelativePath("a/b"), "a/b");
}

TEST(FileSystemPaths, SplittingAndExtensions) {
    const struct {
        const char* path;
        const char* directory;
        const char* file;
        const char* base;
    } split[] = {
        {"", "", "", ""},
        {"name.png", "", "name.png", "name"},
        {"a/b/c.txt", "a/b", "c.txt", "c"},
        {"a\\b/c\\d.e", "a\\b/c", "d.e", "d"},  // either separator; given separators kept
        {"/abs/file", "/abs", "file", "file"},
        // Where normalising changes the text, the normalised path is split:
        // a doubled or trailing separator yields the real last component.
        {"a//b/c", "a/b", "c", "c"},
        {"dir/sub/", "dir", "sub", "sub"},
        {"./x.lua", "", "x.lua", "x"},
    };
    for (const auto& c : split) {
        EXPECT_EQ(KX::GetDirectoryName(c.path), c.directory) << c.path;
        EXPECT_EQ(KX::GetFileName(c.path), c.file) << c.path;
        EXPECT_EQ(KX::GetFileBaseName(c.path), c.base) << c.path;
    }

    // The extension is whatever follows the last dot, even across a separator, so "dir.v1/file"
    // gives "v1/file", while RemoveFileExtension leaves that path whole. The extension comes back
    // in lower case; the rest keeps its case and its UTF-8 bytes.
    const struct {
        const char* path;
        const char* extension;
        const char* withoutExtension;
    } extensions[] = {
        {"image.PNG", "png", "image"},
        {"archive.tar.gz", "gz", "archive.tar"},
        {"noextension", "noextension", "noextension"},  // the whole name, as scripts expect
        {"ends.", "", "ends"},
        {"", "", ""},
        {"dir.v1/file", "v1/file", "dir.v1/file"},
        {"dir.v1\\file", "v1\\file", "dir.v1\\file"},
        {"d/\xC3\x89T\xC3\x89.OGG", "ogg", "d/\xC3\x89T\xC3\x89"},
    };
    for (const auto& c : extensions) {
        EXPECT_EQ(KX::GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(KX::RemoveFileExtension(c.path), c.withoutExtension) << c.path;
    }
}

// A reserved device name loses its first letter, with or without an extension. The match is exact
// and upper case, so "AUXILIARY", "COM10" and "com1" pass unchanged. Forbidden, control and
// non-ASCII bytes are dropped rather than replaced, so a name made only of them comes out empty
// and callers must expect that.
TEST(FileSystemPaths, MakeSafeFileName) {
    const struct {
        const char* name;
        bool spaces;
        const char* safe;
    } cases[] = {
        {"Velmira Smith", false, "VelmiraSmith"},
        {"Velmira Smith", true, "Velmira Smith"},
        {"AUX", true, "UX"},
        {"AUX.dat", true, "UX.dat"},
        {"COM1.txt", true, "OM1.txt"},
        {"AUXILIARY", true, "AUXILIARY"},
        {"com1", true, "com1"},
        {"COM10", true, "COM10"},
        {"CLOCK$", true, "LOCK$"},
        {"\xC3\x89\xC3\xA9\xE2\x82\xAC", true, ""},
        {"a*b+c#d:e?f[g]h|i<j>k/l\\m\"n", true, "abcdefghijklmn"},
        {"tab\there\x7F", true, "tabhere"},
        {".hidden", true, "hidden"},
        {" lead", true, "lead"},
        {" .x", true, ".x"},  // only the very first character is tested
        {"trailing.", true, "trailing"},
        {"a.b.", true, "a.b"},
        {"Caf\xC3\xA9 Game", true, "Caf Game"},
        {"", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KX::MakeSafeFileName(c.name, c.spaces), c.safe) << c.name;
}

class FileSystemFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kx_fs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        Save("XDG_DATA_HOME");
        Save("HOME");
        Save("TMPDIR");
        Save("XDG_DESKTOP_DIR");
        Save("XDG_CONFIG_HOME");
    }

    // GoogleTest calls this even when a fatal assertion ends the test body early, so the
    // environment is still restored.
    void TearDown() override {
        for (const auto& saved : m_Saved) {
            if (saved.second.first)
                setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
            else
                unsetenv(saved.first.c_str());
        }
        // The name source outlives the test that set it, so a lambda left here would answer in
        // later tests.
        KX::SetPathApplicationNameSource(nullptr);
        std::string command = "rm -rf '" + m_Root + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void Save(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        m_Saved.emplace_back(name, std::make_pair(value != nullptr, value ? std::string(value) : std::string()));
    }

    // The mask drops the file type bits, so a folder made with 0700 compares equal to 0700u. A
    // failed stat is reported and yields 0.
    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    std::string m_Root;
    // Each entry holds a name, whether the variable existed, and a copy of its value. The flag
    // tells an unset variable from an empty one, and the copy is needed because later setenv calls
    // may invalidate the pointer from getenv.
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_Saved;
};

TEST_F(FileSystemFolders, DataFolderFollowsXdgAndFallsBackToLocalShare) {
    setenv("XDG_DATA_HOME", (m_Root + "/xdg/").c_str(), 1);
    EXPECT_EQ(KX::GetDataDirectory(true), m_Root + "/xdg");
    EXPECT_EQ(KX::GetDataDirectory(false), m_Root + "/xdg");
    EXPECT_TRUE(KX::IsDirectory(m_Root + "/xdg"));
    EXPECT_EQ(KX::GetAppDataDirectory(false), m_Root + "/xdg/<game specific>");

    setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
    setenv("HOME", (m_Root + "/home").c_str(), 1);
    EXPECT_EQ(KX::GetDataDirectory(false), m_Root + "/home/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KX::GetAppDataDirectory(true), m_Root + "/home/.local/share/<game specific>");
    EXPECT_TRUE(KX::IsDirectory(m_Root + "/home/.local/share"));
    // Passing true creates the data folder but not the application's own folder inside it.
    EXPECT_FALSE(KX::IsDirectory(m_Root + "/home/.local/share/<game specific>"));
}

TEST_F(FileSystemFolders, PlaceholdersAreReplacedEverywhereInOrder) {
    setenv("XDG_DATA_HOME", (m_Root + "/data").c_str(), 1);
    setenv("TMPDIR", (m_Root + "/tmp/").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (m_Root + "/Desk").c_str(), 1);

    EXPECT_EQ(KX::ExpandPathPlaceholders("<studio>/x/<studio>"), "Quillfern/x/Quillfern");
    // This test has set no application name yet, so <game name> passes through while its
    // neighbours are replaced.
    EXPECT_EQ(KX::ExpandPathPlaceholders("<shared app data>/<studio>/<game name>/<language>"),
              m_Root + "/data/Quillfern/<game name>/en.lproj");
    // Only the desktop value ends in a slash; the temp folder loses the one given in TMPDIR.
    EXPECT_EQ(KX::ExpandPathPlaceholders("<local app data>|<temp>|<desktop>"),
              m_Root + "/data|" + m_Root + "/tmp|" + m_Root + "/Desk/");
    EXPECT_EQ(KX::ExpandPathPlaceholders("<work>"), KX::GetWorkingDirectory());
    EXPECT_EQ(KX::ExpandPathPlaceholders("<app dir>/<app>"),
              KX::GetApplicationDirectory() + "/" + KX::GetApplicationPath());
    EXPECT_EQ(KX::GetFileName(KX::GetApplicationPath()), "test_engine_io");

    // The application's name is made safe with its spaces kept.
    KX::SetPathApplicationNameSource([] { return KX::utf8string("Maz: Night Shift?"); });
    EXPECT_EQ(KX::ExpandPathPlaceholders("<studio>/<game name>/<game name>/<language>"),
              "Quillfern/Maz Night Shift/Maz Night Shift/en.lproj");
    // Placeholders are taken in order: an earlier one inside a later value stays
    // (and is made safe like the rest of the name).
    KX::SetPathApplicationNameSource([] { return KX::utf8string("A/<studio>: B"); });
    EXPECT_EQ(KX::ExpandPathPlaceholders("<game name>"), "Astudio B");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable set, the test does not fix the fallback folder, only that the
    // placeholder and GetDataDirectory agree on it.
    EXPECT_EQ(KX::ExpandPathPlaceholders("<local app data>/x"), KX::GetDataDirectory(false) + "/x");
}

TEST_F(FileSystemFolders, CreatedFoldersBelongToTheUserOnly) {
    // Under this mask a plain mkdir with 0755 keeps all its bits, so the 0700 on the new folders
    // must come from CreateDirectoryPath and not from the mask.
    const mode_t oldMask = umask(022);
    const std::string first = m_Root + "/one";
    ASSERT_EQ(mkdir(first.c_str(), 0755), 0);
    const std::string deepest = first + "/two/three";
    EXPECT_TRUE(KX::CreateDirectoryPath(deepest));
    EXPECT_TRUE(KX::IsDirectory(first + "/two"));
    EXPECT_TRUE(KX::IsDirectory(deepest));
    EXPECT_EQ(ModeOf(first + "/two"), 0700u);
    EXPECT_EQ(ModeOf(deepest), 0700u);
    EXPECT_EQ(ModeOf(first), 0755u) << "an existing folder is left as it is";
    // A path that already exists counts as success, so callers need not test for it first.
    EXPECT_TRUE(KX::CreateDirectoryPath(deepest));

    umask(077);
    EXPECT_TRUE(KX::CreateDirectoryPath(m_Root + "/masked"));
    EXPECT_EQ(ModeOf(m_Root + "/masked"), 0700u);
    umask(oldMask);

    EXPECT_FALSE(KX::CreateDirectoryPath(""));
    // No folder can be made under /proc, even by root, so this failure does not depend on who runs
    // the test.
    EXPECT_FALSE(KX::CreateDirectoryPath("/proc/kx_cannot_be_made/x"));
    EXPECT_TRUE(KX::SetFolderPermissions(deepest));
    EXPECT_EQ(ModeOf(deepest), 0700u) << "nothing is opened to every user";
}

TEST_F(FileSystemFolders, FilesOpenByUtf8PathAndFoldersAreNotFiles) {
    const std::string path = m_Root + "/caf\xC3\xA9 \xE2\x82\xAC.txt";
    FILE* file = KX::OpenFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("data", file);
    KX::CloseFile(file);
    EXPECT_TRUE(KX::IsFile(path));
    EXPECT_FALSE(KX::IsDirectory(path));
    EXPECT_FALSE(KX::IsFile(m_Root));
    EXPECT_TRUE(KX::IsDirectory(m_Root));
    EXPECT_FALSE(KX::IsFile(m_Root + "/missing"));
    EXPECT_EQ(KX::OpenFile(m_Root + "/missing", "rb"), nullptr);
    EXPECT_EQ(KX::OpenFile(path, nullptr), nullptr);
    KX::CloseFile(nullptr);

    // The fixture deletes m_Root afterwards, so the process must not be left standing in it.
    const KX::utf8string before = KX::GetWorkingDirectory();
    ASSERT_TRUE(KX::SetWorkingDirectory(m_Root));
    EXPECT_EQ(KX::GetWorkingDirectory(), m_Root);
    EXPECT_FALSE(KX::SetWorkingDirectory(m_Root + "/missing"));
    ASSERT_TRUE(KX::SetWorkingDirectory(before));

    setenv("TMPDIR", "/var/tmp//", 1);
    EXPECT_EQ(KX::GetTempDirectory(), "/var/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(KX::GetTempDirectory(), "/tmp");
}

// With no variable and no user-dirs.dirs, the answer is Desktop under HOME. Once the file exists
// its entry wins, with the comment line skipped and $HOME expanded. The second answer differs
// within one process, so the first must not be cached.
TEST_F(FileSystemFolders, DesktopFromUserDirsOrHome) {
    unsetenv("XDG_DESKTOP_DIR");
    setenv("HOME", (m_Root + "/h").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_Root + "/cfg").c_str(), 1);
    EXPECT_EQ(KX::GetDesktopDirectory(), m_Root + "/h/Desktop/");
    ASSERT_TRUE(KX::CreateDirectoryPath(m_Root + "/cfg"));
    FILE* dirs = KX::OpenFile(m_Root + "/cfg/user-dirs.dirs", "w");
    ASSERT_NE(dirs, nullptr);
    std::fputs("# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", dirs);
    KX::CloseFile(dirs);
    EXPECT_EQ(KX::GetDesktopDirectory(), m_Root + "/h/Schreibtisch/");
}

}  // namespace
