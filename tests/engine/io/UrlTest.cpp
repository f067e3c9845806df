// Web addresses split, rebuilt and escaped.

#include "engine/io/Url.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

TEST(Url, AddressesAreSplitAndWrittenBack) {
    const struct {
        const char* address;
        const char* scheme;
        const char* host;
        // A port of 0 means that the address names none, and none is written back.
        int port;
        const char* path;
        const char* written;
    } cases[] = {
        {"https://example.org/a/b", "https://", "example.org", 0, "a/b", "https://example.org/a/b"},
        {"example.org/page", "", "example.org", 0, "page", "http://example.org/page"},
        {"http://example.org:8080/p", "http://", "example.org", 8080, "p", "http://example.org:8080/p"},
        // A colon inside the path names no port.
        {"http://example.org/a:1", "http://", "example.org", 0, "a:1", "http://example.org/a:1"},
        {"http://example.org", "http://", "example.org", 0, "", "http://example.org/"},
        {"file:///tmp/x", "file:///", "tmp", 0, "x", "file:///tmp/x"},
        {"", "", "", 0, "", "http:///"},
    };
    for (const auto& c : cases) {
        const Url url{utf8string(c.address)};
        EXPECT_EQ(url.GetScheme(), c.scheme) << c.address;
        EXPECT_EQ(url.GetHost(), c.host) << c.address;
        EXPECT_EQ(url.GetPort(), c.port) << c.address;
        EXPECT_EQ(url.GetPath(), c.path) << c.address;
        EXPECT_EQ(url.ToString(), c.written) << c.address;
    }
    // Without a scheme there is no host start to find, which is reported as -1.
    EXPECT_EQ(Url::FindHostStart("x.org/a"), -1);
}

TEST(Url, ParametersKeepTheOrderOfSettingAndJoinAnExistingQuery) {
    Url url{utf8string("http://example.org/p")};
    url.SetParameter("zeta", "1");
    url.SetParameter("alpha", "2");
    // Setting a name again changes its value in place: zeta becomes 3 but stays ahead of alpha.
    url.SetParameter("zeta", "3");
    EXPECT_EQ(url.GetQuery(), "zeta=3&alpha=2");
    EXPECT_EQ(url.ToString(), "http://example.org/p?zeta=3&alpha=2");

    // The address already has a question mark, so the new parameter must be joined with an
    // ampersand.
    Url queried{utf8string("http://example.org/p?x=1")};
    queried.SetParameter("y", "2");
    EXPECT_EQ(queried.ToString(), "http://example.org/p?x=1&y=2");
}

// Escaping works on single bytes and writes two upper case hex digits for each. The percent sign
// is escaped too, so escaping a text twice changes it again.
TEST(Url, EveryByteOutsideTheKeptSetIsEscaped) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a b", "a%20b"},
        {"k&v=w", "k%26v%3Dw"},
        {"1+1?", "1%2B1%3F"},
        {"/_.,-~$!|(){}[]<>*^;:'\"", "/_.,-~$!|(){}[]<>*^;:'\""},
        {"\xC3\xA9", "%C3%A9"},         // é: both bytes of its UTF-8 form
        {"\xE2\x82\xAC", "%E2%82%AC"},  // €
        {"#%", "%23%25"},
    };
    // The text in the message tells which row failed, as all rows share this one line.
    for (const auto& c : cases) EXPECT_EQ(Url::Escape(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace KX
