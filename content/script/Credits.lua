-- The credits' lines, run after Text.lua whenever the language is set:
-- section heads "CREDITSi" and their names "CREDITSi_j" (i and j from 0 to
-- 49, gaps allowed), read by the credits dialog ("credits" in Dialogs.lua).
-- Section 1 is the top of the column and takes the top header's look. The
-- last line, "CREDITS_THANKS_3", is the copyright line.
texts = texts or {}

texts.CREDITS1 = "Maz: a day at the hospital"
texts.CREDITS1_0 = "A Quillfern game"

texts.CREDITS2 = "Game design"
texts.CREDITS2_0 = "Ilse Varnholt"
texts.CREDITS2_1 = "Teodor Brask"

texts.CREDITS3 = "Programming"
texts.CREDITS3_0 = "Mira Osterkamp"
texts.CREDITS3_1 = "Jonas Feldt"
texts.CREDITS3_2 = "Rafaela Quint"

texts.CREDITS4 = "Art"
texts.CREDITS4_0 = "Lotte Hain"

texts.CREDITS5 = "Sound and music"
texts.CREDITS5_0 = "Benedikt Arlo"

texts.CREDITS6 = "Quality assurance"
texts.CREDITS6_0 = "Pia Sommer"
texts.CREDITS6_1 = "Karim Oduya"

-- What the game itself runs on and ships with; the tools that build and
-- test it are no part of the game.
texts.CREDITS7 = "Made with"
texts.CREDITS7_0 = "Lua 5.1"
texts.CREDITS7_1 = "OpenGL, GLEW and GLFW"
texts.CREDITS7_2 = "FreeType"
texts.CREDITS7_3 = "The DejaVu fonts"
texts.CREDITS7_4 = "SDL 2"
texts.CREDITS7_5 = "Ogg, Vorbis and Theora"
texts.CREDITS7_6 = "libpng, libjpeg, zlib, Brotli and liblzma"

texts.CREDITS8 = "Special thanks"
texts.CREDITS8_0 = "Every nurse who told us how a ward runs"

texts.CREDITS_THANKS = "Thank you for playing!"
texts.CREDITS_THANKS_3 = "(c) Quillfern and the Maz team"
