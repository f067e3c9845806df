#pragma once
// The engine's byte scrambler: scripts in the archives may be stored scrambled,
// and the save files are written scrambled.
//
// This is a file-format obfuscation, not protection: the key is derived from
// the fixed settings below, anyone with the program can undo it, and nothing
// secret may rely on it. The settings are part of the file format: changing
// either one makes every file scrambled so far unreadable.

#include <cstdint>

#include "engine/core/utf8string.h"

namespace KX {

// Seed of the generator that fills the key (the upper 32 bits of its 64-bit
// seed are 0), and the mask applied to each key byte.
constexpr uint32_t kScrambleSeed = 0x6B78A53Du;
constexpr uint8_t kScrambleMask = 0xFFu;

// Scrambles or unscrambles `count` bytes in place (the same operation both
// ways). `offset` is the stream position of the first byte, so a file can be
// processed in pieces; a negative offset counts as its absolute value.
void ApplyScramble(void* buffer, int64_t offset, int64_t count);

// Rewrites a whole file scrambled (or unscrambled); true when every byte was
// written back. An empty file gives true.
bool ScrambleFileInPlace(const utf8string& path);

}  // namespace KX
