#pragma once
// What the log's first line says about the computer: name, processor,
// operating system, memory and screen. Each call reads the system afresh.

#include "engine/core/utf8string.h"

#include <cstdint>
#include <string>

namespace KX {

// Processor capability bits.
namespace CpuCaps {
constexpr uint32_t MMX = 0x01;
constexpr uint32_t SSE = 0x02;
constexpr uint32_t SSE2 = 0x04;
constexpr uint32_t Ext3DNow = 0x08;
constexpr uint32_t Amd3DNow = 0x10;
constexpr uint32_t TimeStampCounter = 0x20;
}  // namespace CpuCaps

// The host name, or "UNKNOWN" when the system gives none.
utf8string GetComputerName();

// The processor clock in MHz as the kernel reports it (no measuring, which
// would stall every new log file); 0 when unknown.
unsigned GetCpuSpeedMHz();

// The "cpu MHz" of the first processor in /proc/cpuinfo text, rounded; 0 when absent.
unsigned ParseCpuMHz(const std::string& cpuinfo);

// The capability bits; 0 when the processor cannot identify itself. The
// 12-character vendor text is stored into vendor when given.
uint32_t GetCpuCapabilities(utf8string* vendor = nullptr);

// The identification registers the capability bits are read from.
struct CpuidReport {
    bool available = false;  // the processor answers the identification instruction
    std::string vendor;      // leaf 0: EBX, EDX, ECX
    uint32_t maxLeaf = 0;    // leaf 0: EAX
    uint32_t leaf1Edx = 0;
    uint32_t maxExtendedLeaf = 0;   // leaf 0x80000000: EAX
    uint32_t extendedLeaf1Edx = 0;  // leaf 0x80000001
};
uint32_t CpuCapabilitiesFrom(const CpuidReport& report);

// The operating system's name ("Linux" and the kernel release) and build
// number (0 here); "Unknown" and 0 when the system does not say.
void GetOsName(utf8string* name, unsigned* build);

// Bytes of physical memory.
uint64_t GetTotalPhysicalMemory();

// Bytes of virtual address space the process may still use.
uint64_t GetAvailableVirtualMemory();

// Logical processors online.
unsigned GetProcessorCount();

// The processor type number in the Windows numbering (586 for x86, 8664 for
// x86-64), which the log line has always carried; 0 for others.
unsigned GetProcessorType();

// Bits per pixel of the screen; 0 while no display is known.
int GetColorDepth();

}  // namespace KX
