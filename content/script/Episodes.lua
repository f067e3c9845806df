-- The demo's progression: episodes of shifts (the days on the map), each a
-- list of level scripts below script/levels/ played in order; a level marked
-- story only tells the story (made by content/tools/make_story_parts.py); a shift marked skipChooser starts without the
-- choice before it. A level whose name holds "challenge" makes its shift a
-- challenge shift, one whose name holds "daily" a daily shift; a daily
-- challenge's level holds both, so that the shift is titled, scored and
-- paid in diamonds as a daily challenge. The daily shift comes last in its
-- episode, since the map gives day buttons to the others only. A level whose name holds "metagameroom" is played in the
-- decoratable room: its items are dressed as the player decorated them
-- (script/rooms/metagameroom.lua). Read once, just before the player
-- profiles load, so it runs before the "PlayerManager" entry.
--
-- The ward's first challenge comes second: the first day's win unlocks the
-- day after it, and so offers the challenge at once.
episodeLevels = {
    {
        room = "ward",
        -- Winning the third day shows our other game on the map.
        crossPromotion = { 3 },
        shifts = {
            { { "ward_arrival_story.lua", story = true, skipChooser = true }, { "ward_day1.lua", skipChooser = true } },
            { { "ward_challenge_1.lua" } },
            { { "ward_day2.lua", skipChooser = true } },
            { { "ward_day3.lua", productPanel = true } },
            { { "ward_day4.lua", skipChooser = true } },
            { { "ward_daily_challenge_1.lua", skipChooser = true } },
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
            { { "ward_daily_challenge_2.lua", skipChooser = true } },
        },
    },
}

-- The challenge of a shift, by episode and then shift: the challenge shifts'
-- rules, the ward's open day, an event shift whose stations break down, and
-- its second daily shift, whose products must reach the patients fresh. The
-- first challenge counts the groups led by a child that are served, the
-- second wants patients served quickly one after another. On the open day
-- the water dispenser and the pill cabinet break down in turn, 15 to 25 s
-- after they last worked, hidden behind their broken selves until mended;
-- its level script shows each and tells the rule when it is mended.
-- Each rule's text is CHALLENGE followed by its episode and shift: the
-- day's card, the bar and the daily challenge's card show that one text.
challenges = {
    { [2] = { class = "ServeCustomerOfTypeChallenge", id = "child", goal = 3, description = "CHALLENGE1_2",
              amount = 1 } },
    { [4] = { class = "ServeCustomersInAMinuteChallenge", goal = 3, description = "CHALLENGE2_4", amount = 1 },
      [5] = { class = "BreakingAppliancesChallenge", id = "ward_event", goal = 3, description = "CHALLENGE2_5",
              breakObjects = { { "water_dispenser" }, { "pill_cabinet" } }, breakDurationMin = 15000,
              breakDurationMax = 25000, hideItems = true },
      [6] = { class = "FreshProductsChallenge", id = "ward_fresh", goal = 20000, description = "CHALLENGE2_6" } },
}
-- The ward's first daily shift breaks the heroine's tray once (its level
-- script fires the level's "challenge" trigger); the shift passes when the
-- tray broke and wins at once on the third star.
challenges[1][6] = { class = "BrokenTrayChallenge", id = "ward_tray_1", goal = 1, description = "CHALLENGE1_6",
                     amount = 1 }
