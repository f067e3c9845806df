-- How shifts are scored: the three star thresholds of every shift, the
-- rewards of each star, and the bounds within which the player's difficulty
-- moves from shift to shift.

-- storyStarScores[episode][shift]: the scores of the first, second and
-- third star, for every shift of both weeks (a shift left out would take
-- 1, 2 and 3 and give every star at once). On the ward's first day a group
-- served at once pays about 25: a few groups make the first star, a busy
-- shift the third. The first challenge's eleven groups make about 275 when
-- every one is served at once: half of that is its first star, the third
-- wants nearly all. The second day's places pay more and its day is
-- longer: a new player who serves most of its patients makes about 170 to
-- 250, past its first star. The first star also wins a shift, which opens
-- the next one. The daily challenges are short: the first lasts about 40 s.
storyStarScores = {
    {
        { 50, 150, 250 },   -- the first day
        { 80, 160, 240 },   -- the first challenge
        { 120, 260, 400 },  -- the second day
        { 50, 150, 250 },   -- the third day, after the first
        { 120, 260, 400 },  -- the fourth day, after the second
        { 40, 80, 120 },    -- the first daily challenge
    },
    {
        { 60, 160, 260 },   -- the fifth day, after the first
        { 130, 280, 430 },  -- the sixth day, after the second
        { 60, 160, 260 },   -- the seventh day, after the first
        { 100, 200, 300 },  -- the second challenge
        { 60, 160, 260 },   -- the open day
        { 40, 90, 140 },    -- the second daily challenge
    },
}

-- scoreDefinitions[episode]: coins for stars reached for the first time,
-- coins for stars reached again, and challenge tokens for the stars of a
-- challenge shift and of a daily shift.
scoreDefinitions = {
    {
        { firstTime1Star = 100, firstTime2Star = 150, firstTime3Star = 250 },
        { replay1Star = 20, replay2Star = 30, replay3Star = 50 },
        { challenge1Star = 1, challenge2Star = 1, challenge3Star = 2 },
        { daily1Star = 1, daily2Star = 1, daily3Star = 2 },
    },
    {
        { firstTime1Star = 120, firstTime2Star = 180, firstTime3Star = 300 },
        { replay1Star = 25, replay2Star = 35, replay3Star = 60 },
        { challenge1Star = 1, challenge2Star = 2, challenge3Star = 2 },
        { daily1Star = 1, daily2Star = 2, daily3Star = 2 },
    },
}

-- The player's difficulty: a level from 1 to 6 around a middle of 3, where
-- a new profile starts; it moves only once the first shift has been won,
-- three three-star replays in a row raise it by one, and a finished game
-- plays one level harder.
metadifficultyMinLevel = 1
metadifficultyDefaultLevel = 3
metadifficultyMaxLevel = 6
metadifficultyActivationEpisode = 1
metadifficultyActivationShift = 1
metadifficultyReplay3StarsStrikeCounter = 3
metadifficultyIncWhenGameFinished = 1

-- The trophies of the trophy room, one per record of the store's
-- achievement table.
totalTrophyCount = 18
