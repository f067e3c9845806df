-- The texts of the demo, by text id.
texts = texts or {}
texts.GAME_TITLE = "Maz"
texts.SPLASH_TITLE = "Maz: a day at the hospital"
texts.SPLASH_HINT = "The shift starts soon"
texts.DIGIT_GROUPING_SYMBOL = ","
texts.FRACTION_SYMBOL = "."
texts.ENGINE_ERROR_HEADER = "Something went wrong"
texts.ENGINE_ERROR_OK = "OK"
texts.SPLASH_TO_MAP = "To the map"
texts.MAP_TO_LEVEL = "To the ward"
