// The keys a Player keeps in the profiles file: each comes back as it was
// written, and two copies of one player merge key by key (the later unlock,
// the other copy's script tables and counters, the union of the id sets, the
// larger per-episode counts, the owned upgrades; the rest stays).

#include <gtest/gtest.h>

#include "tests/source/game/profile/ProfileKeyTable.h"

namespace {

using ProfileKeyTable::Merged;
using ProfileKeyTable::SavedKey;

// Copy a stands at the fourth shift of episode 1, copy b at the first of
// episode 2 (later, though its shift number is smaller).
const SavedKey kPlayerKeys[] = {
    {"_unlockedEpisode", "1", "2", Merged::Given, "2", "2"},
    {"_unlockedShift", "4", "1", Merged::Given, "1", "1"},
    {"_episodeId", "2", "1", Merged::Own},
    {"_shiftId", "2", "4", Merged::Own},
    {"ssue", "2", "5", Merged::Own},
    {"_skip", "true", "false", Merged::Own},
    {"_showHints", "false", "true", Merged::Own},
    {"_losingStreak", "3", "1", Merged::Own},
    {"_winningStreak", "4", "6", Merged::Own},
    {"_minigameTutorials", R"({"stitches"})", R"({"plaster","splint"})", Merged::Theirs},
    // Each ability table its own, so that a swapped table shows.
    {"_dolvenAbilities", R"({"1","0","0","0","0"})", R"({"2","2","0","0","0"})", Merged::Theirs},
    {"_quenbyAbilities", R"({"0","1","0","0","0"})", R"({"0","2","2","0","0"})", Merged::Theirs},
    {"_holbrinAbilities", R"({"0","0","1","0","0"})", R"({"0","0","2","2","0"})", Merged::Theirs},
    {"_quibAbilities", R"({"0","0","0","1","0"})", R"({"0","0","0","2","2"})", Merged::Theirs},
    // The minigames the minigame trophy counts.
    {"_trophyMinigames", R"({"stitches"})", R"({"plaster","splint"})", Merged::Theirs},
    {"_checkoutgoldheart", "5", "9", Merged::Theirs},
    {"_velmiraDistance", "12.5", "1234.75", Merged::Theirs},
    {"_unlockedUpgrades", R"({room1={"lamp"}})", R"({metagame_page1={"chair","rug"}})", Merged::Theirs},
    {"_unlockedObjects", R"({"fern"})", R"({"cat","duck"})", Merged::Theirs},
    {"neverShowHints", R"({"bed"})", R"({"chair"})", Merged::Given, R"({"bed","chair"})", R"({"bed","chair"})", true},
    {"seenAnimations", R"({"intro"})", R"({"outro"})", Merged::Given, R"({"intro","outro"})", R"({"intro","outro"})",
     true},
    // An owned selection of the other copy is taken at status 2; the statuses
    // already held stay.
    {"upgrades.lamp", R"({s="gold",ae=false,status={gold=2}})", R"({s="silver",ae=true,status={silver=3}})",
     Merged::Given, R"({s="silver",ae=true,status={gold=2,silver=2}})",
     R"({s="gold",ae=false,status={gold=2,silver=3}})"},
    // A trophy is an upgrade entry: seen (3) on this copy, it stays seen.
    {"upgrades.trophy_first_day", R"({s="upgrade",ae=true,status={upgrade=3}})",
     R"({s="upgrade",ae=true,status={upgrade=2}})", Merged::Given, R"({s="upgrade",ae=true,status={upgrade=3}})",
     R"({s="upgrade",ae=true,status={upgrade=2}})"},
    // Product choices are each copy's own.
    {"upgrades.choices_ward_drinks", R"({s="tea",ae=true,status={tea=2}})", R"({s="water",ae=false,status={water=3}})",
     Merged::Own},
    {"pru.1.tea", "5", "3", Merged::Given, "5", "5"},
    {"pru.2.coffee", "1", "4", Merged::Given, "4", "4"},
    {"pcs.1.tea-b", "2", "7", Merged::Given, "7", "7"},
    {"_checkpointReached", R"({"c1"})", R"({"c2"})", Merged::Given, R"({"c1","c2"})", R"({"c2","c1"})"},
};

TEST(PlayerSavedKeys, EveryKeyComesBackFromTheProfilesFileAndMergesBothWaysByItsRule) {
    ProfileKeyTable::ExpectKeptAndMerged(kPlayerKeys);
}

// A copy written before any of these tables existed has none of them: what
// the other copy bought or learnt stays.
const ProfileKeyTable::SavedKey kTablesOnOneCopyOnly[] = {
    {"_unlockedObjects", R"({"fern"})", "nil", Merged::Given, R"({"fern"})", R"({"fern"})"},
    {"_unlockedUpgrades", R"({metagame_page1={"chair","rug"}})", "nil", Merged::Given,
     R"({metagame_page1={"chair","rug"}})", R"({metagame_page1={"chair","rug"}})"},
    {"_dolvenAbilities", R"({"2","1","0","0","0"})", "nil", Merged::Given, R"({"2","1","0","0","0"})",
     R"({"2","1","0","0","0"})"},
    {"_minigameTutorials", R"({"stitches"})", "nil", Merged::Given, R"({"stitches"})", R"({"stitches"})"},
    {"_trophyMinigames", R"({"plaster"})", "nil", Merged::Given, R"({"plaster"})", R"({"plaster"})"},
};

TEST(PlayerSavedKeys, ACopyWithoutTheTablesOfPurchasesAndAbilitiesTakesNothingAwayInAMerge) {
    ProfileKeyTable::ExpectKeptAndMerged(kTablesOnOneCopyOnly);
}

}  // namespace
