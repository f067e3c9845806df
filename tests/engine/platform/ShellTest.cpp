#include "engine/platform/Shell.h"

#include "engine/platform/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A stand-in xdg-open first on PATH that records the arguments it was given.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kx_shell_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Record = m_Folder + "/record";
        const std::string script = m_Folder + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ echo \"argc=$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> \""
                              << m_Record << "\"\n";
        chmod(script.c_str(), 0700);
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        setenv("PATH", (m_Folder + ":" + m_OldPath).c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        unlink(m_Record.c_str());
        unlink((m_Folder + "/xdg-open").c_str());
        rmdir(m_Folder.c_str());
    }

    // The record of the stand-in, once it has written one line per argument.
    std::string WaitForRecord(size_t lines)
    {
        for (int i = 0; i < 1000; ++i) {
            const std::string text = ReadFile(m_Record);
            if (size_t(std::count(text.begin(), text.end(), '\n')) >= lines)
                return text;
            usleep(10000);
        }
        return ReadFile(m_Record);
    }

    std::string m_Folder;
    std::string m_Record;
    std::string m_OldPath;
};

TEST_F(ShellOpenTest, WebAddressIsHandedOverAsOneArgumentAndAnythingElseIsRefused)
{
    for (const char* refused : {"file:///etc/passwd", "; rm -rf ~", ""})
        EXPECT_EQ(KX::ShellOpen(nullptr, refused), KX::ShellResult::Refused) << refused;

    EXPECT_GT(KX::ShellOpen(nullptr, "https://x/y?a=b c"), 32);
    EXPECT_EQ(WaitForRecord(2), "argc=1\n[https://x/y?a=b c]\n");
    // Had a refused one started, its record would be there too by now.
    usleep(100000);
    EXPECT_EQ(ReadFile(m_Record), "argc=1\n[https://x/y?a=b c]\n");
}

TEST_F(ShellOpenTest, MissingOpenerIsReportedAsFailure)
{
    setenv("PATH", m_Folder.c_str(), 1);
    unlink((m_Folder + "/xdg-open").c_str());
    EXPECT_LE(KX::ShellOpen(nullptr, "http://example.org/"), 32);
}

TEST(ShellOpen, OnlyHttpAndHttpsAddressesAreOpenable)
{
    const struct {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://example.org/a?b=c&d=e", true},
        {"HTTP://Example.org", true},
        {"http://x", true},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http://-oProxyCommand=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"/usr/bin/xterm", false},
        {"http://x/\ny", false},
        {"http://x/\x7F", false},
        {" http://x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX::IsOpenableWebAddress(c.address), c.openable) << c.address;
}

}  // namespace
