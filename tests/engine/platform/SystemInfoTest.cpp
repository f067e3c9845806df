/*
 * Checks what the program learns about the processor, the memory and the system. Parsing the
 * kernel's text and mapping the cpuid registers are tested with made-up input, so those results
 * are the same on every machine. The last test asks the machine itself and compares the answers
 * with gethostname, /proc/meminfo and sysconf.
 */
#include "engine/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

namespace {

TEST(SystemInfo, CpuSpeedComesFromTheKernelsReport) {
    // The first processor's line decides: 2893.204 comes out as 2893, and the 1200 of the second
    // one plays no part.
    EXPECT_EQ(KX::ParseCpuMHz("processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 2893.204\n"
                              "processor\t: 1\ncpu MHz\t\t: 1200.000\n"),
              2893u);
    EXPECT_EQ(KX::ParseCpuMHz("processor\t: 0\nBogoMIPS\t: 48.00\n"), 0u);
    EXPECT_EQ(KX::ParseCpuMHz(""), 0u);
    EXPECT_EQ(KX::ParseCpuMHz("cpu MHz : garbage\n"), 0u);
}

TEST(SystemInfo, CapabilityBitsFollowTheVendor) {
    KX::CpuidReport intel;
    intel.available = true;
    intel.vendor = "GenuineIntel";
    intel.maxLeaf = 0x16;
    intel.leaf1Edx = (1u << 23) | (1u << 25) | (1u << 26) | (1u << 4);
    intel.maxExtendedLeaf = 0x80000008u;
    intel.extendedLeaf1Edx = (1u << 30) | (1u << 31);  // ignored for others than AMD
    // 0x27 is 0x01 for MMX (bit 23), 0x02 and 0x04 for SSE and SSE2 (bits 25 and 26) and 0x20 for
    // the time-stamp counter (bit 4).
    EXPECT_EQ(KX::CpuCapabilitiesFrom(intel), 0x27u);

    KX::CpuidReport amd = intel;
    amd.vendor = "AuthenticAMD";
    amd.extendedLeaf1Edx = (1u << 30) | (1u << 31);  // no MMX bit here: the extended leaf decides
    // The two extended bits now add 0x18, and the MMX bit of leaf 1 no longer counts: 0x27 - 0x01
    // + 0x18 = 0x3E.
    EXPECT_EQ(KX::CpuCapabilitiesFrom(amd), 0x3Eu);
    amd.extendedLeaf1Edx |= 1u << 23;
    EXPECT_EQ(KX::CpuCapabilitiesFrom(amd), 0x3Fu);

    KX::CpuidReport onlyLeaf0 = intel;
    onlyLeaf0.maxLeaf = 0;
    // With a highest leaf of 0 there is no leaf 1, so the register value still in the copy must be
    // ignored.
    EXPECT_EQ(KX::CpuCapabilitiesFrom(onlyLeaf0), 0u);
    EXPECT_EQ(KX::CpuCapabilitiesFrom(KX::CpuidReport{}), 0u);
}

TEST(SystemInfo, ThisMachine) {
    KX::utf8string vendor = "unchanged";
    const uint32_t caps = KX::GetCpuCapabilities(&vendor);
#if defined(__x86_64__)
    EXPECT_EQ(vendor.ByteSize(), 12);
    EXPECT_EQ(caps & 0x26u, 0x26u) << "every x86-64 processor has SSE, SSE2 and the time-stamp counter";
#else
    EXPECT_EQ(caps, 0u);
    EXPECT_EQ(vendor, "unchanged");
#endif

    // The call is offered one byte less than the array holds, so the zeroed last byte ends the
    // name even when it is cut short.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(KX::GetComputerName(), host[0] ? std::string(host) : std::string("UNKNOWN"));

    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    // The first line of /proc/meminfo is MemTotal in units of 1024 bytes, so one word and one
    // number are enough.
    meminfo >> key >> kib;
    EXPECT_EQ(KX::GetTotalPhysicalMemory(), kib * 1024);
    EXPECT_GT(KX::GetAvailableVirtualMemory(), 0u);

    EXPECT_EQ(KX::GetProcessorCount(), unsigned(sysconf(_SC_NPROCESSORS_ONLN)));
    KX::utf8string name;
    // Starts at a value other than the expected 0, which shows that the call wrote to it.
    unsigned build = 99;
    KX::GetOsName(&name, &build);
    EXPECT_TRUE(name.StartsWith("Linux ")) << name.c_str();
    EXPECT_GT(name.ByteSize(), 6);
    EXPECT_EQ(build, 0u);
    KX::GetOsName(nullptr, nullptr);
}

}  // namespace
