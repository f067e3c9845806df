-- The demo's progression: episodes of shifts (the days on the map), each a
-- list of level scripts below script/levels/ played in order; a level marked
-- story only tells the story (made by content/tools/make_story_parts.py); a shift marked skipChooser starts without the
-- choice before it. A level whose name holds "challenge" makes its shift a
-- challenge shift, one whose name holds "daily" a daily shift; the daily
-- shift comes last in its episode, since the map gives day buttons to the
-- others only. A level whose name holds "metagameroom" is played in the
-- decoratable room: its items are dressed as the player decorated them
-- (script/rooms/metagameroom.lua). Read once, just before the player
-- profiles load, so it runs before the "PlayerManager" entry.
--
-- The ward's first challenge comes second: the first day's win unlocks the
-- day after it, and so offers the challenge at once.
episodeLevels = {
    {
        room = "ward",
        shifts = {
            { { "ward_arrival_story.lua", story = true, skipChooser = true }, { "ward_day1.lua", skipChooser = true } },
            { { "ward_challenge_1.lua" } },
            { { "ward_day2.lua", skipChooser = true } },
            { { "ward_day3.lua" } },
            { { "ward_day4.lua", skipChooser = true } },
            { { "ward_daily_1.lua", skipChooser = true } },
        },
    },
    {
        room = "ward",
        shifts = {
            { { "ward_metagameroom_story.lua", story = true, skipChooser = true }, { "ward_day5.lua", skipChooser = true } },
            { { "ward_day6.lua", skipChooser = true } },
            { { "ward_day7.lua", skipChooser = true } },
            { { "ward_challenge_2.lua", skipChooser = true } },
            { { "ward_event_1.lua", skipChooser = true } },
            { { "ward_daily_2.lua", skipChooser = true } },
        },
    },
}

-- The challenge of a shift, by episode and then shift: the challenge shifts'
-- rules, and the class that makes the ward's open day an event shift. The
-- challenge shifts count their served patients (their level scripts report
-- each one as the level's trigger "challenge").
challenges = {
    { [2] = { class = "Challenge", id = "ward_serve_1", goal = 6, description = "CH_WARD_SERVE", amount = 1 } },
    { [4] = { class = "Challenge", id = "ward_serve_2", goal = 5, description = "CH_WARD_SERVE", amount = 1 },
      [5] = { class = "EventChallenge" } },
}
