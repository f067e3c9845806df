-- How walkers smooth the routes they find on the walk grid. A character's
-- own table may override any of these for that character alone.
pathSettings = {
    doSlanting = true,
    maxAxisDelta = 10,      -- a slant may replace points only this close to one axis
    maxPointDelta = 12,     -- and only points this close to the slanted line
    maxSlope = 1 / 12,
    doRounding = true,
    roundingRadius = 25,    -- corners become arcs of at most this radius
    anglePerArcPoint = math.pi / 8,
}

-- The ward's waiting lines in front of its reception desk: three lines of
-- four places, front first, ready for the desk's queue station.
wardQueueDesc = {
    class = "Queue",
    positions = {
        { { 560, 470 }, { 560, 520 }, { 560, 570 }, { 560, 620 } },
        { { 610, 470 }, { 610, 520 }, { 610, 570 }, { 610, 620 } },
        { { 660, 470 }, { 660, 520 }, { 660, 570 }, { 660, 620 } },
    },
}
