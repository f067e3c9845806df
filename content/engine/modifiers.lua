-- engine/modifiers.lua: runs once the engine's classes exist. Named
-- animation descriptions that scenes and dialogs hand to their nodes.

animations = animations or {}

-- Fades a node in from transparent.
animations.fadeIn = { alpha = 1, duration = 400, style = "easeOut" }
-- Fades a node out.
animations.fadeOut = { alpha = 0, duration = 300, style = "easeIn" }
-- A slow bob up and down that never ends: twice 600 ms along a short path.
animations.bob = { dy = -12, duration = 600, style = "easeInOut" }
