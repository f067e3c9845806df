-- The sore spot game (id "sorespot"): hold the button and move the
-- magnifying glass over the patient's back; a spot shows while it is under
-- the lens and is found once it stayed there for the scan. The picture is
-- centred on the frame, as the glass is held within its half extents; the
-- checkboxes of the spots stand above it. The pictures are drawn by
-- content/tools/minigame_pictures/sorespot.py.
local section = ":sore_spot_minigame"

local function shapes(spots)
    local list = {
        { image = "patient_back" .. section, anchor = "center", x = 0, y = 0, width = 1600, height = 820,
          isBackground = true, visible = true },
    }
    for index, at in ipairs(spots) do
        table.insert(list, { isButton = true, name = "sore_spot_" .. index, image = "sore_spot" .. section,
                             anchor = "center", x = at[1], y = at[2], width = 70, height = 70, fireOnDown = true })
    end
    return list
end

SoreSpot = {
    heartPoints = 10,
    hideCursor = false,
    -- The lens is the 150 square 65 in from the glass's corner, as drawn.
    MagnifyingGlassScale = 1,
    offset_mag = 65,
    MagnifyingGlass = { class = "Sprite", name = "magnifying_glass", image = "magnifying_glass" .. section,
                        anchor = "center", x = 560, y = 250, width = 300, height = 300 },
    variations = {
        { difficulty = "easy", hearts = { 30000, 20000, 10000 }, scan_duration = 1.0,
          shapes = shapes({ { -160, -120 }, { 180, 150 } }) },
        { difficulty = "medium", hearts = { 28000, 18000, 9000 }, scan_duration = 0.8,
          shapes = shapes({ { -230, -210 }, { 110, 30 }, { 250, 280 } }) },
        { difficulty = "hard", hearts = { 26000, 17000, 8000 }, scan_duration = 0.6,
          shapes = shapes({ { -270, -260 }, { 210, -160 }, { -110, 120 }, { 160, 300 } }) },
    },
}
