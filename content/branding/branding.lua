-- Distribution settings of the demo build. This file lies loose beside the
-- content: it is read before any pack is mounted.
useSteam = false
saveDataLocalOnly = true
onlineGameName = "maz"
onlinePartnerName = ""
