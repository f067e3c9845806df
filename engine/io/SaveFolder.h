#pragma once
// The folder that holds what the player owns: the profiles ("players.dtt",
// "players_backup.dtt") and the settings ("registry.lua"). The application
// names it (from its save-folder template, below the XDG data folder); tests
// point it at a temporary folder. Without a source there is no save folder,
// and nothing is read or written: never a file in whatever the current
// folder happens to be.

#include <functional>

#include "engine/core/utf8string.h"

namespace KX {

class SaveFolder {
public:
    using Source = std::function<utf8string()>;
    // Asked each time a path is needed; an empty source removes it.
    static void SetSource(Source source);

    // The folder without a trailing separator, created with its missing
    // parents; empty when there is none or it cannot be created.
    static utf8string Get();
    // The folder joined with the file name by one separator; empty when there
    // is no folder.
    static utf8string PathOf(const utf8string& fileName);
};

}  // namespace KX
