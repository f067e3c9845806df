-- The demo's progression: episodes of shifts (the days on the map), each a
-- list of level scripts below script/levels/ played in order; a level marked
-- story only tells the story; a shift marked skipChooser starts without the
-- choice before it. Read once, just before the player profiles load, so it
-- runs before the "PlayerManager" entry.
episodeLevels = {
    {
        room = "ward",
        shifts = {
            { { "ward_day1.lua", skipChooser = true } },
            { { "ward_day2.lua", skipChooser = true } },
        },
    },
}
