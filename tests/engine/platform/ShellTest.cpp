#include "engine/platform/Shell.h"

#include "engine/platform/Time.h"

#include <gtest/gtest.h>

#include "tests/support/StandInOpener.h"

namespace {

// A stand-in xdg-open first on PATH that records the arguments it was given.
class ShellOpenTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each has an opener of its own.
    KX::Test::StandInOpener opener;
};

TEST_F(ShellOpenTest, WebAddressIsHandedOverAsOneArgumentAndAnythingElseIsRefused) {
    for (const char* refused : {"file:///etc/passwd", "; rm -rf ~", ""})
        EXPECT_EQ(KX::ShellOpen(nullptr, refused), KX::ShellResult::Refused) << refused;

    // Results above 32 mean success, those up to 32 failure. The space in the address shows that
    // nothing splits it: argc stays 1.
    EXPECT_GT(KX::ShellOpen(nullptr, "https://x/y?a=b c"), 32);
    EXPECT_EQ(opener.WaitForRecord(2), "argc=1\n[https://x/y?a=b c]\n");
    // Had a refused one started, its record would be there too by now.
    EXPECT_EQ(opener.SettledRecord(), "argc=1\n[https://x/y?a=b c]\n");
}

TEST_F(ShellOpenTest, MissingOpenerIsReportedAsFailure) {
    opener.Remove();
    EXPECT_LE(KX::ShellOpen(nullptr, "http://example.org/"), 32);
}

TEST(ShellOpen, OnlyHttpAndHttpsAddressesAreOpenable) {
    // The scheme may be in either case, but a host must follow that is not empty and does not
    // begin with a dash. A leading space, a newline or 0x7F has the address refused.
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
    for (const auto& c : cases) EXPECT_EQ(KX::IsOpenableWebAddress(c.address), c.openable) << c.address;
}

}  // namespace
