-- engine/sprites.lua: runs once the engine's classes exist. Script-side
-- helpers shared by the sprite descriptions of scenes and dialogs.

-- A description of a sprite showing a resource image, placed at x, y.
function spriteAt(image, x, y, extra)
    local description = { class = "Sprite", image = image, x = x, y = y }
    if type(extra) == "table" then
        for key, value in pairs(extra) do description[key] = value end
    end
    return description
end

-- A description of a label with a text from the texts table.
function labelAt(textId, font, x, y, extra)
    local description = { class = "Label", textId = textId, font = font, x = x, y = y }
    if type(extra) == "table" then
        for key, value in pairs(extra) do description[key] = value end
    end
    return description
end
