#pragma once
// The stock of the level's ingredient stations, summed for the rules that
// show it: every station directly in the game layer with a maximum stock of
// at least 1 that the level uses.

struct StationStock {
    int maxStock = 0;
    int stock = 0;

    static StationStock OfLevel();
};
