/*
 * Looks for an existing audio file by changing the extension letters of a name in fixed steps.
 * SearchSoundFile picks the table for the kind, and Search walks it, asking the archives once per
 * step.
 */
#include "engine/io/ResourceSoundSearch.h"

#include "engine/io/ArchiveManager.h"

namespace KX {

namespace {

struct Replacement {
    const char* from;
    const char* to;
};

// Up to two replacements made before one test of the name.
struct SearchStep {
    // A null `from` marks an unused slot; a step with two of them tests the name unchanged.
    Replacement replacements[2];
};

// Samples try the name first; streams try ".ogg" first.
const SearchStep kSoundSteps[] = {
    {{{nullptr, nullptr}, {nullptr, nullptr}}},
    {{{"m4a", "mp3"}, {"ogg", "mp3"}}},
    {{{"mp3", "m4a"}, {nullptr, nullptr}}},
    {{{"m4a", "ogg"}, {nullptr, nullptr}}},
};
// Each step starts from what the last one left: "theme.mp3" is tested as theme.ogg, theme.mp3,
// theme.m4a and theme.ogg again.
const SearchStep kStreamSteps[] = {
    {{{"m4a", "ogg"}, {"mp3", "ogg"}}},
    {{{"m4a", "mp3"}, {"ogg", "mp3"}}},
    {{{"mp3", "m4a"}, {nullptr, nullptr}}},
    {{{"m4a", "ogg"}, {nullptr, nullptr}}},
};

template <size_t N>
bool Search(ArchiveManager& archives, const SearchStep (&steps)[N], utf8string& name) {
    for (const SearchStep& step : steps) {
        for (const Replacement& r : step.replacements)
            if (r.from) name.Replace(r.from, r.to, true);
        if (archives.FileExists(name)) return true;
    }
    return false;
}

}  // namespace

bool SearchSoundFile(ArchiveManager* archives, SoundSearchKind kind, utf8string& name) {
    if (!archives) return false;
    return kind == SoundSearchKind::Sound ? Search(*archives, kSoundSteps, name)
                                          : Search(*archives, kStreamSteps, name);
}

}  // namespace KX
