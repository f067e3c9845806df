-- When the decoratable room opens: once the shift showAfterShift of the
-- episode showAfterEpisode is completed. The map's "metagame" button reads
-- it; before that it says the room is not open yet. The room's scene itself
-- is described in script/MetagameRoom.lua.
scenes = scenes or {}
scenes.metagame = scenes.metagame or {}
scenes.metagame.showAfterEpisode = 1
scenes.metagame.showAfterShift = 2
