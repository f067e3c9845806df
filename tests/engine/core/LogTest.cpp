/*
 * Drives KX::Log against a temporary save folder and a captured debug output, then compares what
 * was written with exact text or with small format checkers. The fixture replaces the time source
 * and the wall clock with its own members, so elapsed times and file names do not depend on the
 * real clock. A test makes a log with MakeLog, moves m_Now by hand between writes and reads the
 * result back through LogFiles and LogFile. The sources hold a pointer to the fixture, so TearDown
 * has to remove them before the fixture is gone.
 */
#include "engine/core/Log.h"

#include "engine/platform/DebugOutput.h"
#include "engine/platform/Time.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as the log wrote them. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A folder that does not exist gives an empty list, which the tests rely on to show that no log
// file was started.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        // Names starting with a dot are skipped. This also leaves out "." and "..", without which
        // RemoveTree would recurse into the folder itself and its parent.
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir gives no fixed order. Log names start with the date and time, largest unit first, so
    // sorting them by text also puts them in order of creation.
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveTree(const std::string& path) {
    struct stat info {};
    // lstat does not follow symbolic links, so a link to a folder is unlinked itself and the
    // folder it points to is left alone. A path that does not exist, the empty one included, ends
    // here.
    if (lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        // rmdir only removes an empty folder, so the entries have to go first.
        for (const std::string& name : ListFolder(path)) RemoveTree(path + "/" + name);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// Checks the half-open range from `from` up to but not including `to`. An empty range is refused,
// so a missing number does not pass as digits.
bool IsDigits(const std::string& text, size_t from, size_t to) {
    if (from >= to || to > text.size()) return false;
    for (size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "<file>(<line>) : [<function>] @<ms>~<ms>"
bool IsHeader(const std::string& line) {
    // For "a.cpp(7) : [KX::A::B] @15~15" this finds open 5, close 7, at 20 and tilde 25. The
    // digits are then looked for in 6 to 7, 23 to 25 and 26 to 28, where the 3 added to `at` skips
    // the characters of "] @".
    const size_t open = line.find('(');
    const size_t close = line.find(") : [");
    // Searched from the end, because the function name before it is free text and the times are
    // the last thing on the line.
    const size_t at = line.rfind("] @");
    const size_t tilde = line.rfind('~');
    return open != std::string::npos && close != std::string::npos && at != std::string::npos &&
           tilde != std::string::npos && open > 0 && IsDigits(line, open + 1, close) && close < at &&
           IsDigits(line, at + 3, tilde) && IsDigits(line, tilde + 1, line.size());
}

// Every field of the first line in order, each value of the expected kind.
bool IsMachineLine(const std::string& line) {
    const struct {
        const char* key;
        char kind;  // t text, d digits, x "#" and hex digits, s WxHxD
    } fields[] = {{"GameName", 't'},     {"CompName", 't'}, {"CPUSpeed", 'd'},    {"CPUType", 'd'},
                  {"NumberOfCPUs", 'd'}, {"CPUCaps", 'x'},  {"OSName", 't'},      {"WinBuild", 'd'},
                  {"PhysMem", 'd'},      {"AvailMem", 'd'}, {"GraphicsAPI", 'x'}, {"Screen", 's'}};
    // `at` is where the next key must start. It moves just past each closing bracket, so the
    // fields have to follow one another with nothing between them.
    size_t at = 0;
    for (const auto& field : fields) {
        const std::string key = std::string(field.key) + "[";
        // `at` is at most the length of the line, which compare accepts. A line that ends too
        // early therefore compares unequal here and does not throw.
        if (line.compare(at, key.size(), key) != 0) return false;
        const size_t from = at + key.size();
        // The value ends at the first closing bracket, so a bracket inside a text value would make
        // the next key fail to match.
        const size_t to = line.find(']', from);
        if (to == std::string::npos) return false;
        const std::string value = line.substr(from, to - from);
        bool ok = true;
        if (field.kind == 'd')
            ok = IsDigits(value, 0, value.size());
        else if (field.kind == 'x')
            ok = value.size() > 1 && value[0] == '#' &&
                 value.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
        else if (field.kind == 's')
            ok = value.find_first_not_of("0123456789x") == std::string::npos &&
                 std::count(value.begin(), value.end(), 'x') == 2;
        if (!ok) return false;
        at = to + 1;
    }
    // Text left over after the last field makes the line invalid too.
    return at == line.size();
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kx_log_XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array. If it fails, SetUp ends here, m_SaveFolder stays empty and RemoveTree later finds
        // nothing to delete.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_SaveFolder = pattern;
        // The lambda reads m_Now at each call, so a test moves the clock by just adding to the
        // member.
        KX::SetTimeSource([this] { return m_Now; });
        // Each new file gets a later second, as it would in a long run.
        KX::SetWallClockSource([this] { return m_WallClock++; });
    }

    void TearDown() override {
        // The global log and both clock sources are reset before the folder goes. The source
        // lambdas hold `this`, which is destroyed right after TearDown.
        KX::SetLog(nullptr);
        KX::SetTimeSource(nullptr);
        KX::SetWallClockSource(nullptr);
        RemoveTree(m_SaveFolder);
    }

    // The folder source also holds `this`, so the returned log must not be used after the fixture
    // is gone. The tests keep it in a local variable.
    std::unique_ptr<KX::Log> MakeLog(KX::LogFlags flags) {
        auto log = std::make_unique<KX::Log>(flags, "test", "Maz Test");
        log->SetSavedDataDirectorySource([this] { return m_SaveFolder; });
        return log;
    }

    std::vector<std::string> LogFiles() const { return ListFolder(m_SaveFolder + "/log"); }
    // The folder is listed anew on each call, and at() throws when there is no such file, so a
    // missing log fails the test at once.
    std::string LogFile(size_t index) const { return ReadFile(m_SaveFolder + "/log/" + LogFiles().at(index)); }

    std::string m_SaveFolder;
    uint64_t m_Now = 1000;
    std::time_t m_WallClock = 1585490709;  // 2020-03-29 14:05:09 UTC
};

TEST_F(LogTest, LevelFilterAndRolloverMakeFilesOfTheEntryCountEachStartingWithTheMachineLine) {
    auto log = MakeLog(KX::LogFlag::Warning | KX::LogFlag::ToFile);
    // The location is set once and stays in force for the writes that follow, which is why the
    // same header start is expected for each entry below.
    log->SetLocation("engine/core/Thing.cpp", "KX::Thing::Do", 12);
    log->Write(KX::LogFlag::Info, "dropped %d", 1);
    EXPECT_TRUE(LogFiles().empty()) << "an info entry under level warning must not start a file";

    // With 10000 entries per file this writes 10002, numbered 0 to 10001. The first file takes 0
    // to 10000, one more than the constant, and the second gets only 10001.
    for (int i = 0; i < KX::Log::kEntriesPerFile + 2; ++i) log->Write(KX::LogFlag::Error, "entry %d", i);

    const std::vector<std::string> files = LogFiles();
    ASSERT_EQ(files.size(), 2u);
    // "yyyy-MM-dd HH-mm-ss.log"
    for (const std::string& file : files) {
        // 19 characters of date and time plus 4 for the extension.
        ASSERT_EQ(file.size(), 23u) << file;
        // Only digit or not digit is compared at each position, so the test does not depend on the
        // time zone used for the name.
        for (size_t i = 0; i < 19; ++i)
            EXPECT_EQ(file[i] >= '0' && file[i] <= '9', std::string("dddd-dd-dd dd-dd-dd")[i] == 'd') << file;
        EXPECT_EQ(file.substr(19), ".log");
    }

    size_t entriesSeen = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        std::istringstream lines(LogFile(f));
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(IsMachineLine(line)) << line;
        EXPECT_NE(line.find("GameName[Maz Test]"), std::string::npos);
        size_t entries = 0;
        while (std::getline(lines, line)) {
            // An entry is a header, a message line indented by a tab and a blank line. Skipping
            // the last two leaves one line to count for each entry.
            if (line.empty() || line[0] == '\t') continue;
            EXPECT_TRUE(IsHeader(line)) << line;
            EXPECT_EQ(line.rfind("engine/core/Thing.cpp(12) : [KX::Thing::Do] @", 0), 0u) << line;
            ++entries;
        }
        EXPECT_EQ(entries, f == 0 ? size_t(KX::Log::kEntriesPerFile + 1) : size_t(1));
        entriesSeen += entries;
    }
    EXPECT_EQ(entriesSeen, size_t(KX::Log::kEntriesPerFile + 2));
    EXPECT_NE(LogFile(0).find("\tentry 10000\n"), std::string::npos);
    EXPECT_NE(LogFile(1).find("\tentry 10001\n"), std::string::npos);
}

TEST_F(LogTest, AnEntryAtTheConfiguredLevelIsWrittenAndOneBelowDropped) {
    const struct {
        KX::LogFlags level, below;
    } cases[] = {{KX::LogFlag::Warning, KX::LogFlag::Info},
                 {KX::LogFlag::Error, KX::LogFlag::Warning},
                 {KX::LogFlag::Critical, KX::LogFlag::Error}};
    for (const auto& c : cases) {
        std::vector<std::string> captured;
        // The sink writes into a vector local to this pass of the loop, so the previous sink is
        // put back before the pass ends.
        KX::DebugSink previous = KX::SetDebugSink([&](const std::string& text) { captured.push_back(text); });
        auto log = MakeLog(c.level | KX::LogFlag::ToScreen);
        // Without a header the output is just the message and its newline, so one comparison shows
        // both that "at" came through and that "below" did not.
        log->Write(c.below | KX::LogFlag::NoHeader, "below");
        log->Write(c.level | KX::LogFlag::NoHeader, "at");
        KX::SetDebugSink(previous);
        EXPECT_EQ(captured, std::vector<std::string>{"at\n"}) << c.level;
    }
}

TEST_F(LogTest, EntryLayoutClocksAndFlags) {
    auto log = MakeLog(KX::LogFlag::Warning | KX::LogFlag::ToFile);
    log->SetLocation("a.cpp", "KX::A::B", 7);
    m_Now += 15;
    // A flag set without any level is not filtered, even though the log is set to warnings. The
    // clock stands at 1015 and the log was made at 1000, hence 15~15.
    log->Write(0, "no level passes");
    m_Now += 40;
    log->Write(KX::LogFlag::Critical, "second");
    m_Now += 5;
    log->Write(KX::LogFlag::Error | KX::LogFlag::NoHeader, "bare");
    m_Now += 3;
    // On file a message is normally followed by its own newline and a blank line. This flag takes
    // away one of the two, so "abc" is followed directly by the next header.
    log->Write(KX::LogFlag::Error | KX::LogFlag::NoHeader | KX::LogFlag::NoNewline, "abc");
    m_Now += 2;
    // The clock is now at 1065 and the entry before was at 1063, which gives 65~2. Counted from
    // the last entry with a header it would have been 65~10.
    log->Write(KX::LogFlag::Error, "last");

    const std::string text = LogFile(0);
    // The machine line differs from one computer to the next, so it is cut off before the exact
    // comparison.
    const std::string body = text.substr(text.find('\n') + 1);
    // The entry without header still moves the previous-entry time.
    EXPECT_EQ(body,
              "a.cpp(7) : [KX::A::B] @15~15\n\tno level passes\n\n"
              "a.cpp(7) : [KX::A::B] @55~40\n\tsecond\n\n"
              "bare\n\n"
              "abc\n"
              "a.cpp(7) : [KX::A::B] @65~2\n\tlast\n\n");
}

TEST_F(LogTest, ScreenOutputGoesToTheDebugOutputOnly) {
    std::vector<std::string> captured;
    KX::DebugSink previous = KX::SetDebugSink([&](const std::string& text) { captured.push_back(text); });
    auto log = MakeLog(KX::LogFlag::Info | KX::LogFlag::ToScreen);
    log->SetLocation("b.cpp", "KX::B::C", 3);
    m_Now += 10;
    log->Write(KX::LogFlag::Warning, "hello %s", "there");
    log->Write(KX::LogFlag::Warning | KX::LogFlag::NoHeader, "plain");
    // The sink refers to the local vector, so it is replaced before an assertion can leave the
    // test.
    KX::SetDebugSink(previous);

    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0], "b.cpp(3) : [KX::B::C] @10~10\n\thello there\n");
    EXPECT_EQ(captured[1], "plain\n");
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(LogTest, AnEntryLongerThanTheBufferIsCutAndSaysSo) {
    auto log = MakeLog(KX::LogFlag::Info | KX::LogFlag::ToFile);
    // Multi-byte characters so that a cut in the middle of one would show.
    std::string huge;
    while (huge.size() < KX::Log::kMessageBufferSize + 100) huge += "\xC3\xA9";
    // The text goes in through "%s", so the full length reaches the formatting step and is cut
    // there.
    log->Write(KX::LogFlag::Error, "%s", huge.c_str());
    std::string longName(3000, 'f');
    log->SetLocation("c.cpp", longName.c_str(), 9);
    log->Write(KX::LogFlag::Error, "after");

    const std::string text = LogFile(0);
    // The note stands directly after the kept text, so the two bytes before it must be one
    // complete character.
    const size_t note = text.find(" [... entry truncated: ");
    ASSERT_NE(note, std::string::npos);
    EXPECT_NE(text.find("bytes in all]\n"), std::string::npos);
    // The kept text ends on a whole character.
    EXPECT_EQ(text.substr(note - 2, 2), "\xC3\xA9");
    // Both entries together stay under two buffers, which bounds the long message and the long
    // function name at once.
    EXPECT_LT(text.size(), 2 * KX::Log::kMessageBufferSize);
    // The over-long header is cut to its buffer; the entry itself is intact.
    EXPECT_NE(text.find("\n\tafter\n"), std::string::npos);
}

TEST_F(LogTest, WithoutASaveFolderNoFileIsWrittenAnywhere) {
    // The machine may already have such a folder, so the test compares before and after instead of
    // demanding that it is absent.
    const bool rootLogExisted = access("/log", F_OK) == 0;
    auto log = std::make_unique<KX::Log>(KX::LogFlag::Info | KX::LogFlag::ToFile, "test", "Maz Test");
    log->SetSavedDataDirectorySource([] { return KX::utf8string(); });
    log->Write(KX::LogFlag::Error, "lost");
    // A second write checks that the log stays usable after the first one found no folder.
    log->Write(KX::LogFlag::Error, "lost too");
    EXPECT_EQ(access("/log", F_OK) == 0, rootLogExisted) << "never fall back to a folder at the root";
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(LogTest, MacrosTestTheGlobalLogAndNameTheCallingFunction) {
    // No global log is set yet, so the macro has to cope with a null pointer.
    KX_LOG_ERROR("nothing happens without a log");

    auto log = MakeLog(KX::LogFlag::Info | KX::LogFlag::ToFile);
    KX::SetLog(log.get());
    EXPECT_EQ(KX::GetLog(), log.get());
    // This must stay directly above the first macro, because the expected header is built from
    // that line number.
    const int line = __LINE__ + 1;
    KX_LOG_WARNING("no arguments");
    KX_LOG_CRITICAL("value %d", 5);
    // The global pointer is cleared while the log still exists, as `log` is destroyed at the end
    // of the test.
    KX::SetLog(nullptr);

    const std::string text = LogFile(0);
    // Named from the repository's root, whatever folder the checkout is in.
    const std::string expected = "\ntests/engine/core/LogTest.cpp(" + std::to_string(line) + ") : [{anonymous}::" +
                                 "LogTest_MacrosTestTheGlobalLogAndNameTheCallingFunction_Test::TestBody] @";
    // The expected text starts with a newline, so the header must begin its own line, and it stops
    // after "@" so that the times play no part.
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("\tno arguments\n"), std::string::npos);
    EXPECT_NE(text.find("\tvalue 5\n"), std::string::npos);
}

TEST(LogFunctionName, ReducesSignaturesToTheQualifiedName) {
    // The cases cover return types with spaces, commas or parentheses inside template arguments,
    // operators whose names contain parentheses or "<", and both compiler spellings of an unnamed
    // namespace, which come out as "{anonymous}".
    const struct {
        const char* pretty;
        const char* name;
    } cases[] = {
        {"KX::utf8string KX::ObjectFactory::CreateObject(const char*)", "KX::ObjectFactory::CreateObject"},
        {"KX::Log::Log(KX::LogFlags, const string&, const string&)", "KX::Log::Log"},
        {"int main()", "main"},
        {"std::vector<std::pair<int, int> > KX::A<T>::Get(int) [with T = int]", "KX::A<T>::Get"},
        {"void KX::B::operator()(int)", "KX::B::operator()"},
        {"bool KX::C::operator<(const KX::C&) const", "KX::C::operator<"},
        {"const char* KX::D::Name() const", "KX::D::Name"},
        {"KX::Fn<void(int)> KX::E::Make()", "KX::E::Make"},
        {"void {anonymous}::F::Run()", "{anonymous}::F::Run"},
        {"void (anonymous namespace)::F::Run()", "{anonymous}::F::Run"},
        {"int (anonymous namespace)::G<(anonymous namespace)::H>::Get() const", "{anonymous}::G<{anonymous}::H>::Get"},
    };
    for (const auto& c : cases) EXPECT_EQ(KX::LogFunctionName(c.pretty), c.name) << c.pretty;
}

TEST_F(LogTest, MachineLineHasThisMachinesValues) {
    auto log = MakeLog(KX::LogFlag::Info | KX::LogFlag::ToFile);
    const std::string line = log->MachineLine().Bytes();
    ASSERT_EQ(line.back(), '\n');
    // The newline is taken off first, since IsMachineLine wants the line to end with its last
    // field.
    EXPECT_TRUE(IsMachineLine(line.substr(0, line.size() - 1))) << line;

    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    // The first line of meminfo gives the total in KiB, and the shift by 10 turns it into the MiB
    // of the log. For example 16384000 becomes 16000.
    meminfo >> key >> kib;
    ASSERT_EQ(key, "MemTotal:");
    EXPECT_NE(line.find("PhysMem[" + std::to_string(kib >> 10) + "]"), std::string::npos) << line;
    // The brackets are part of the search, so 8 processors do not match a line that says 80.
    EXPECT_NE(line.find("NumberOfCPUs[" + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + "]"), std::string::npos)
        << line;
    EXPECT_NE(line.find("OSName[Linux "), std::string::npos) << line;
}

}  // namespace
