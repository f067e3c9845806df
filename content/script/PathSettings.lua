-- How walkers smooth the routes they find on the walk grid. A character's
-- own table may override any of these for that character alone.
pathSettings = {
    doSlanting = true,
    maxAxisDelta = 20,      -- a slant may replace points only this close to one axis
    maxPointDelta = 24,     -- and only points this close to the slanted line
    maxSlope = 1 / 12,
    doRounding = true,
    roundingRadius = 50,    -- corners become arcs of at most this radius
    anglePerArcPoint = math.pi / 8,
}

-- How many level pixels make a metre: walked distances are counted in
-- metres by the challenges and the player's statistics.
pixelsPerMeter = 40

-- The ward's waiting lines in front of its reception desk: three lines of
-- four places, front first, ready for the desk's queue station.
wardQueueDesc = {
    class = "Queue",
    positions = {
        { { 1120, 940 }, { 1120, 1040 }, { 1120, 1140 }, { 1120, 1240 } },
        { { 1220, 940 }, { 1220, 1040 }, { 1220, 1140 }, { 1220, 1240 } },
        { { 1320, 940 }, { 1320, 1040 }, { 1320, 1140 }, { 1320, 1240 } },
    },
}
