-- Die Zeilen des Abspanns auf Deutsch, nach Text.lua gelesen, sobald die
-- Sprache gesetzt ist: die Überschriften "CREDITSi" und ihre Namen
-- "CREDITSi_j", wie in der englischen Fassung (script/Credits.lua).
texts = texts or {}

texts.CREDITS1 = "Maz: ein Tag im Krankenhaus"
texts.CREDITS1_0 = "Ein Spiel von Quillfern"

texts.CREDITS2 = "Spielentwurf"
texts.CREDITS2_0 = "Das Maz-Team: die Tage der Station und ihre Herausforderungen"
texts.CREDITS2_1 = "Das Maz-Team: die Geschichte der Heldin und ihrer Station"

texts.CREDITS3 = "Programmierung"
texts.CREDITS3_0 = "Das Maz-Team: die Engine"
texts.CREDITS3_1 = "Das Maz-Team: das Spiel, seine Szenen und Dialoge"
texts.CREDITS3_2 = "Das Maz-Team: die Minispiele"

texts.CREDITS4 = "Bilder"
texts.CREDITS4_0 = "Das Maz-Team: jedes Bild als SVG von unseren eigenen Skripten gezeichnet"

texts.CREDITS5 = "Ton und Musik"
texts.CREDITS5_0 = "Das Maz-Team: jeder Ton von unseren eigenen Skripten erzeugt"

texts.CREDITS6 = "Test"
texts.CREDITS6_0 = "Das Maz-Team: Spieler, die auf einem virtuellen Bildschirm jede Schicht durchklicken"

texts.CREDITS7 = "Gemacht mit"
texts.CREDITS7_0 = "Lua 5.1"
texts.CREDITS7_1 = "OpenGL und GLFW"
texts.CREDITS7_2 = "FreeType"
texts.CREDITS7_3 = "Die DejaVu-Schriften"
texts.CREDITS7_4 = "Clang, CMake und Ninja"
texts.CREDITS7_5 = "GoogleTest"
texts.CREDITS7_6 = "librsvg"

texts.CREDITS_THANKS = "Danke fürs Spielen!"
texts.CREDITS_THANKS_3 = "(c) Quillfern und das Maz-Team"
