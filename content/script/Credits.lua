-- The credits' lines, run after Text.lua whenever the language is set:
-- section heads "CREDITSi" and their names "CREDITSi_j" (i and j from 0 to
-- 49, gaps allowed), read by the credits dialog ("credits" in Dialogs.lua).
-- Section 1 is the top of the column and takes the top header's look. The
-- last line, "CREDITS_THANKS_3", is the copyright line.
texts = texts or {}

texts.CREDITS1 = "Maz: a day at the hospital"
texts.CREDITS1_0 = "A Quillfern game"

texts.CREDITS2 = "Game design"
texts.CREDITS2_0 = "Maz team: the ward's days and challenges"
texts.CREDITS2_1 = "Maz team: the story of the heroine and her ward"

texts.CREDITS3 = "Programming"
texts.CREDITS3_0 = "Maz team: the engine"
texts.CREDITS3_1 = "Maz team: the game, its scenes and its dialogs"
texts.CREDITS3_2 = "Maz team: the minigames"

texts.CREDITS4 = "Pictures"
texts.CREDITS4_0 = "Maz team: every picture drawn as SVG by our own scripts"

texts.CREDITS5 = "Sound and music"
texts.CREDITS5_0 = "Maz team: every sound made by our own scripts"

texts.CREDITS6 = "Testing"
texts.CREDITS6_0 = "Maz team: players who click through every shift on a virtual display"

texts.CREDITS7 = "Made with"
texts.CREDITS7_0 = "Lua 5.1"
texts.CREDITS7_1 = "OpenGL and GLFW"
texts.CREDITS7_2 = "FreeType"
texts.CREDITS7_3 = "The DejaVu fonts"
texts.CREDITS7_4 = "Clang, CMake and Ninja"
texts.CREDITS7_5 = "GoogleTest"
texts.CREDITS7_6 = "librsvg"

texts.CREDITS_THANKS = "Thank you for playing!"
texts.CREDITS_THANKS_3 = "(c) Quillfern and the Maz team"
