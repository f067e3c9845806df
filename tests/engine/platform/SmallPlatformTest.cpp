// The platform functions too small for a test file of their own.
#include "engine/platform/Clipboard.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/DebugOutput.h"
#include "engine/platform/DiskSpace.h"
#include "engine/platform/Internet.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/PlatformIdentity.h"
#include "engine/platform/PlatformWindow.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <cstring>

namespace {

TEST(CommandLine, ArgumentsAfterTheProgramName) {
    using Args = std::vector<std::string>;
    // Takes a block in which a NUL ends each argument, the program name first, and copies the
    // result into std::string so that whole lists can be compared.
    const auto split = [](const std::string& text) {
        Args args;
        for (const KX::utf8string& argument : KX::SplitCommandLine(text)) args.push_back(argument.Bytes());
        return args;
    };
    // The length is passed because a string made from the bare literal would stop at the first
    // NUL; 4 takes in "maz" and the NUL after it.
    EXPECT_EQ(split(std::string("maz\0", 4)), Args{});
    EXPECT_EQ(split(""), Args{});
    // The 25 bytes are 4 for the program name, 7 for "-proxy" and 14 for the address, each with
    // its NUL.
    EXPECT_EQ(split(std::string("maz\0-proxy\0http://h:8080\0", 25)), (Args{"-proxy", "http://h:8080"}));
    // One argument with spaces, as the system split it; an empty one stays.
    EXPECT_EQ(split(std::string("maz\0a b c\0\0z\0", 13)), (Args{"a b c", "", "z"}));
    for (const KX::utf8string& argument : KX::GetCommandLineArguments())
        EXPECT_EQ(argument.Find("test_engine_platform"), -1) << "the program name is not an argument";
}

TEST(Clipboard, WithoutGlfwTheTextStaysInTheProcess) {
    // The text is kept in the process only while GLFW is not running, so the test stops here if
    // something in the same binary has started it.
    ASSERT_FALSE(KX::IsGlfwInitialized());
    KX::WriteClipboardText(nullptr, "");
    EXPECT_EQ(KX::ReadClipboardText(nullptr), "");
    KX::WriteClipboardText(nullptr, "\xE2\x82\xAC 5");
    EXPECT_EQ(KX::ReadClipboardText(nullptr), "\xE2\x82\xAC 5");
}

TEST(DebugOutput, HeaderTabAndSink) {
    std::vector<std::string> seen;
    // The sink refers to a local vector, so the previous sink is put back before the checks and
    // before the vector goes.
    KX::DebugSink previous = KX::SetDebugSink([&](const std::string& text) { seen.push_back(text); });
    KX::DebugOutput("text\n", "header");
    KX::DebugOutput("alone\n");
    const std::string longText(30000, 'x');
    KX::DebugPrint("%s|%d", longText.c_str(), 7);
    KX::SetDebugSink(previous);
    KX::DebugOutput("not captured\n");
    // Four outputs are made, but the last one comes after the old sink is back and must not arrive
    // here.
    ASSERT_EQ(seen.size(), 3u);
    // The header gets a line of its own, and the text follows on the next one behind a tab.
    EXPECT_EQ(seen[0], "header\n\ttext\n");
    EXPECT_EQ(seen[1], "alone\n");
    // Longer than the old fixed buffer, and whole.
    EXPECT_EQ(seen[2], longText + "|7");
}

TEST(DiskSpace, FreeBytesOfAVolume) {
    EXPECT_GT(KX::GetFreeDiskSpace("/tmp"), 0u);
    EXPECT_GT(KX::GetFreeDiskSpace(""), 0u);
    EXPECT_EQ(KX::GetFreeDiskSpace("/no/such/folder/here"), 0u);
}

TEST(Internet, OnlyARunningInterfaceOtherThanLoopbackCounts) {
    // The list is built by hand and chained through ifa_next, the way getifaddrs returns it, so
    // the result does not depend on the machine. Each of the first three entries fails for one
    // reason: the first is the loopback, the second lacks IFF_RUNNING, and the third has a packet
    // address instead of an IP address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    sockaddr packet{};
    packet.sa_family = AF_PACKET;
    ifaddrs loopback{};
    loopback.ifa_flags = IFF_UP | IFF_RUNNING | IFF_LOOPBACK;
    loopback.ifa_addr = reinterpret_cast<sockaddr*>(&address);
    ifaddrs down{};
    down.ifa_flags = IFF_UP;
    down.ifa_addr = reinterpret_cast<sockaddr*>(&address);
    ifaddrs noAddress{};
    noAddress.ifa_flags = IFF_UP | IFF_RUNNING;
    noAddress.ifa_addr = &packet;
    loopback.ifa_next = &down;
    down.ifa_next = &noAddress;
    EXPECT_FALSE(KX::HasConnectedInterface(&loopback));
    EXPECT_FALSE(KX::HasConnectedInterface(nullptr));

    ifaddrs up{};
    up.ifa_flags = IFF_UP | IFF_RUNNING;
    up.ifa_addr = reinterpret_cast<sockaddr*>(&address);
    // The entry that counts goes to the end of the chain, so the search has to pass the three that
    // do not count before it answers true.
    noAddress.ifa_next = &up;
    EXPECT_TRUE(KX::HasConnectedInterface(&loopback));
    KX::IsInternetConnected();  // whatever this machine has; must not fail
}

TEST(MessagePump, CallsTheWindowsHookAndNeverReportsMore) {
    int polls = 0;
    KX::SetMessagePumpHook([&] { ++polls; });
    EXPECT_FALSE(KX::PumpMessages());
    EXPECT_FALSE(KX::PumpMessages());
    // The hook refers to the local counter and must be gone before the test returns; the third
    // pump then leaves the count at 2.
    KX::SetMessagePumpHook(nullptr);
    EXPECT_FALSE(KX::PumpMessages());  // without GLFW nothing to poll
    EXPECT_EQ(polls, 2);
}

}  // namespace

namespace {

TEST(PlatformIdentity, KeepsTheNamesContentAndSavesUse) {
    // The strings speak of Windows although these tests build against Linux interfaces such as
    // AF_PACKET. They are fixed values, and a change to one of them shows up here.
    EXPECT_EQ(KX::GetPlatformPrefix(), "win_27");
    EXPECT_EQ(KX::GetPlatformName(), "WIN");
    EXPECT_FALSE(KX::IsWindows10HomeOrLater());
}

}  // namespace
