-- Velmira's animations on the ward's second day, as the level's stories
-- play them: standing and breathing, and walking on the spot.
animationsDesc = {
    { animation = "idle", cycles = -1, frameTime = 400 },
    { animation = "walk", cycles = -1, frameTime = 120 },
}
