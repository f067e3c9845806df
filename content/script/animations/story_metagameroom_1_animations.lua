-- The story room's animations: the book's decorations stand still in every
-- look, so only the looks' single frame is played.
animationsDesc = {
    { animation = "idle", cycles = -1, frameTime = 400 },
}
