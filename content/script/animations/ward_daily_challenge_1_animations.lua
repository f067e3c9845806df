-- Velmira's animations on ward_daily_challenge_1, as on ward_day1: standing and breathing, and
-- walking on the spot. Made by content/tools/make_ward_days.py.
animationsDesc = {
    { animation = "idle", cycles = -1, frameTime = 400 },
    { animation = "walk", cycles = -1, frameTime = 120 },
}
