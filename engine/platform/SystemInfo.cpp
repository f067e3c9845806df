/*
 * Gathers facts about the machine by asking the kernel, the C library and, on x86, the processor
 * itself. No results are cached, so the functions can be called in any order. Processor features
 * take two steps: ReadCpuid copies raw registers into a report, and CpuCapabilitiesFrom turns a
 * report into bits without touching the hardware. The other queries mostly follow one pattern: ask
 * the system, check the answer, and fall back to a second source or a fixed value when there is
 * none.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/platform/Screen.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace KX {

namespace {

// Reads until the stream ends instead of asking for a size first, because files under /proc report
// a size of zero. A file that cannot be opened gives an empty string, which the callers parse as
// 0.
std::string ReadWholeFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::string();
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

CpuidReport ReadCpuid() {
    CpuidReport report;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid_max performs the identification-flag test on 32-bit x86.
    report.maxLeaf = __get_cpuid_max(0, nullptr);
    // With no leaf to query, the report keeps its defaults and available stays false, which both
    // capability functions turn into 0.
    if (report.maxLeaf == 0) return report;
    report.available = true;
    __cpuid(0, eax, ebx, ecx, edx);
    // The twelve characters arrive in the order EBX, EDX, ECX and have no terminator, hence the
    // explicit length below.
    char vendor[12];
    std::memcpy(vendor + 0, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    report.vendor.assign(vendor, 12);
    if (report.maxLeaf >= 1) {
        __cpuid(1, eax, ebx, ecx, edx);
        report.leaf1Edx = edx;
    }
    // Extended leaves have their own maximum. Where it does not reach 0x80000001, extendedLeaf1Edx
    // stays 0.
    report.maxExtendedLeaf = __get_cpuid_max(0x80000000u, nullptr);
    if (report.maxExtendedLeaf >= 0x80000001u) {
        __cpuid(0x80000001u, eax, ebx, ecx, edx);
        report.extendedLeaf1Edx = edx;
    }
#endif
    return report;
}

}  // namespace

utf8string GetComputerName() {
    char name[256] = {};
    // A truncated host name may come back without a terminator; the zeroed buffer and the length
    // of one less keep the last byte NUL.
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return "UNKNOWN";
    return utf8string(name);
}

unsigned ParseCpuMHz(const std::string& cpuinfo) {
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        // The first matching line that has a colon decides the result. "cpu MHz : 2399.998" gives
        // 2400.
        if (line.compare(0, 7, "cpu MHz") != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const double mhz = std::strtod(line.c_str() + colon + 1, nullptr);
        // The range test also rejects NaN and keeps the rounded value within what unsigned can
        // hold.
        return (mhz > 0 && mhz < 1e7) ? static_cast<unsigned>(std::lround(mhz)) : 0u;
    }
    return 0;
}

unsigned GetCpuSpeedMHz() {
    const unsigned fromCpuinfo = ParseCpuMHz(ReadWholeFile("/proc/cpuinfo"));
    if (fromCpuinfo != 0) return fromCpuinfo;
    // Some kernels (and non-x86 processors) only report the frequency here, in kHz.
    const std::string khz = ReadWholeFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // "3600000" gives 3600. A missing file leaves an empty string, which strtoul reads as 0, the
    // value for unknown.
    return static_cast<unsigned>(std::strtoul(khz.c_str(), nullptr, 10) / 1000u);
}

uint32_t CpuCapabilitiesFrom(const CpuidReport& report) {
    if (!report.available) return 0;
    uint32_t caps = 0;
    if (report.maxLeaf >= 1) {
        const uint32_t edx = report.leaf1Edx;
        if (edx & (1u << 23)) caps |= CpuCaps::MMX;
        if (edx & (1u << 25)) caps |= CpuCaps::SSE;
        if (edx & (1u << 26)) caps |= CpuCaps::SSE2;
        if (edx & (1u << 4)) caps |= CpuCaps::TimeStampCounter;
        // For this vendor MMX is decided by the extended leaf alone, so the bit taken from leaf 1
        // is cleared first. With leaf 1 giving MMX, SSE and SSE2 (0x07) and extended bits 23, 30
        // and 31 set, caps goes 0x07, 0x06, 0x07, 0x0F, 0x1F.
        if (report.vendor == "AuthenticAMD") {
            const uint32_t extended = report.maxExtendedLeaf >= 0x80000001u ? report.extendedLeaf1Edx : 0u;
            caps &= ~CpuCaps::MMX;
            if (extended & (1u << 23)) caps |= CpuCaps::MMX;
            if (extended & (1u << 30)) caps |= CpuCaps::Ext3DNow;
            if (extended & (1u << 31)) caps |= CpuCaps::Amd3DNow;
        }
    }
    return caps;
}

uint32_t GetCpuCapabilities(utf8string* vendor) {
    const CpuidReport report = ReadCpuid();
    // The caller's vendor text is left untouched on this path.
    if (!report.available) return 0;
    if (vendor) *vendor = report.vendor;
    return CpuCapabilitiesFrom(report);
}

void GetOsName(utf8string* name, unsigned* build) {
    utsname system{};
    const bool known = uname(&system) == 0;
    if (name) *name = known ? utf8string(std::string(system.sysname) + " " + system.release) : utf8string("Unknown");
    if (build) *build = 0;
}

uint64_t GetTotalPhysicalMemory() {
    struct sysinfo info {};
    // totalram counts units of mem_unit bytes: 4194304 units of 4096 bytes are 16 GiB. It is
    // widened before multiplying, since the product may not fit a 32-bit long.
    if (sysinfo(&info) == 0 && info.totalram > 0)
        return static_cast<uint64_t>(info.totalram) * (info.mem_unit ? info.mem_unit : 1u);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return (pages > 0 && pageSize > 0) ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0u;
}

uint64_t GetAvailableVirtualMemory() {
    // The user part of the address space: 128 TiB with 4-level paging on
    // x86-64, 3 GiB for a 32-bit process; an address-space limit lowers it.
    uint64_t total = sizeof(void*) >= 8 ? (uint64_t(1) << 47) : (uint64_t(3) << 30);
    rlimit limit{};
    // The limit can only lower the total, never raise it above the address space.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < total)
        total = limit.rlim_cur;
    unsigned long sizePages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first number in statm is the process's whole virtual size in pages. If it cannot be
        // read, nothing is counted as used.
        if (std::fscanf(statm, "%lu", &sizePages) != 1) sizePages = 0;
        std::fclose(statm);
    }
    const uint64_t used = static_cast<uint64_t>(sizePages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    // Guards the unsigned subtraction from wrapping. A 4 GiB limit with 262144 pages of 4096 bytes
    // in use leaves 3 GiB.
    return used < total ? total - used : 0u;
}

unsigned GetProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; callers still get at least one processor.
    return count > 0 ? static_cast<unsigned>(count) : 1u;
}

unsigned GetProcessorType() {
#if defined(__x86_64__)
    return 8664;
#elif defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

int GetColorDepth() { return GetScreenColorDepth(); }

}  // namespace KX
