-- Die Zeilen des Abspanns auf Deutsch, nach Text.lua gelesen, sobald die
-- Sprache gesetzt ist: die Überschriften "CREDITSi" und ihre Namen
-- "CREDITSi_j", wie in der englischen Fassung (script/Credits.lua).
texts = texts or {}

texts.CREDITS1 = "Maz: ein Tag im Krankenhaus"
texts.CREDITS1_0 = "Ein Spiel von Quillfern"

texts.CREDITS2 = "Spielentwurf"
texts.CREDITS2_0 = "Ilse Varnholt"
texts.CREDITS2_1 = "Teodor Brask"

texts.CREDITS3 = "Programmierung"
texts.CREDITS3_0 = "Mira Osterkamp"
texts.CREDITS3_1 = "Jonas Feldt"
texts.CREDITS3_2 = "Rafaela Quint"

texts.CREDITS4 = "Grafik"
texts.CREDITS4_0 = "Lotte Hain"

texts.CREDITS5 = "Ton und Musik"
texts.CREDITS5_0 = "Benedikt Arlo"

texts.CREDITS6 = "Qualitätssicherung"
texts.CREDITS6_0 = "Pia Sommer"
texts.CREDITS6_1 = "Karim Oduya"

texts.CREDITS7 = "Gemacht mit"
texts.CREDITS7_0 = "Lua 5.1"
texts.CREDITS7_1 = "OpenGL, GLEW und GLFW"
texts.CREDITS7_2 = "FreeType"
texts.CREDITS7_3 = "Die DejaVu-Schriften"
texts.CREDITS7_4 = "SDL 2"
texts.CREDITS7_5 = "Ogg, Vorbis und Theora"
texts.CREDITS7_6 = "libpng, libjpeg, zlib, Brotli und liblzma"

texts.CREDITS8 = "Besonderer Dank"
texts.CREDITS8_0 = "Allen Pflegekräften, die uns erzählt haben, wie eine Station läuft"

texts.CREDITS_THANKS = "Danke fürs Spielen!"
texts.CREDITS_THANKS_3 = "(c) Quillfern und das Maz-Team"
