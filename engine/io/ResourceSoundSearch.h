#pragma once
// The search of sound and stream resources for a file that exists: the name
// is tried as it is or after replacing the letters of one audio extension by
// another, step by step, until the archives hold it. Each replacement changes
// every occurrence of the three letters anywhere in the name.

#include "engine/core/utf8string.h"

namespace KX {

class ArchiveManager;

enum class SoundSearchKind { Sound, Stream };

// True when some step found a file; `name` then holds the name that was found
// (it keeps every replacement made on the way). False without archives.
bool SearchSoundFile(ArchiveManager* archives, SoundSearchKind kind, utf8string& name);

}  // namespace KX
