#pragma once
// One folder of a pack's directory. Lists are singly linked, newest first, so
// a later entry or folder of the same name hides an earlier one. The links do
// not own: the archive keeps every folder and entry of its directory.

#include <string>

#include "engine/io/ArchiveEntry.h"

namespace KX {

struct ArchiveFolder {
    std::string name;                  // empty for the root
    ArchiveEntry* files = nullptr;     // first entry of this folder
    ArchiveFolder* folders = nullptr;  // first sub-folder
    ArchiveFolder* next = nullptr;     // next sibling in the parent's folder list
};

}  // namespace KX
