-- The street behind the ward's wide window: the sky drifts slowly, the
-- houses across the street faster and the near pavement fastest, all to the
-- left, as if the ward rolled past. Each layer is a picture 400 units wide
-- shown twice side by side; the window shows 320 x 168 of them. The lamp
-- post on the pavement counts how often it went by.
return {
    width = 320,
    height = 168,
    layers = {
        { class = "ParallaxLayer", name = "street_sky", background = "street_sky:level", speedMultiplier = 0.15 },
        { class = "ParallaxLayer", name = "street_houses", background = "street_houses:level", y = -12,
          speedMultiplier = 0.45 },
        { class = "ParallaxLayer", name = "street_front", background = "street_front:level", y = -16,
          speedMultiplier = 1,
          trigger = function(street, layer) street.lampsPassed = (street.lampsPassed or 0) + 1 end },
    },
    init = function(street) street.lampsPassed = 0 end,
    -- The street has been rolling for a while when the shift opens.
    start = 1500,
}
