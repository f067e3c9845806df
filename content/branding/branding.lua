-- Distribution settings of the demo build. This file lies loose beside the
-- content: it is read before any pack is mounted.
useSteam = false
saveDataLocalOnly = true
onlineGameName = "maz"
onlinePartnerName = ""

-- The languages this build offers, by key, each with its texts' folder
-- (<key>.lproj). The player's choice is stored as the key.
languageNameFromLCID = { en = "en.lproj", de = "de.lproj" }

-- The splash: the studio's card (with its small print), the ward's film and
-- the title card, each picture shown this many ms.
SPLASH_DISPLAY_TIME = 800
splashScreenOrder = {
    { splashName = "studio" },
    { splashName = "ward", video = true },
    { splashName = "title" },
}

-- The pages the front end's links lead to: placeholders of our own.
redirectorURL = "https://example.org/maz/redirect"
moreGamesURL_PC = "https://example.org/maz/more-games"

-- The partners' badges beside the logo on the title screen: this build is
-- ours alone and has no partner to show.
partnerLogos = {}
