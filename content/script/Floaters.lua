-- The floaters: the short texts that rise over the ward when money, tips
-- and bonuses come in, by the id the game asks for, and the text size of a
-- money floater, which grows with the amount.
--
-- A floater's text names what came in; its "bonus" label counts up the
-- amounts ("%s"), and its "extraText" label shows one more number (a
-- combo's length, the hearts gained). Each floater plays the next of its
-- "sounds" as the floaters of one payment follow each other; only money
-- goes to the score, the register's count of groups does not.

-- Gold letters with a brown outline for money, a green set for tips and a
-- pink one for hearts; a floater showing 0 turns grey.
local gold = { { r = 1.0, g = 0.84, b = 0.25 }, { r = 0.36, g = 0.2, b = 0.05 } }
local green = { { r = 0.55, g = 0.95, b = 0.45 }, { r = 0.07, g = 0.3, b = 0.1 } }
local pink = { { r = 1.0, g = 0.55, b = 0.7 }, { r = 0.45, g = 0.05, b = 0.2 } }
local white = { { r = 1.0, g = 1.0, b = 1.0 }, { r = 0.15, g = 0.2, b = 0.3 } }
local font = "main_stroke_font:fonts"
local coins = { "coin_1:sound", "coin_2:sound", "coin_3:sound" }

-- Not a phone: coins leave a trail and burst as they go.
isPhone = false

-- A coin that jumps from a floater into the score bar: it leaves in a puff
-- of stars, grows, flies an arc 120 to 220 units high for 700 ms trailing
-- dust and shrinks as it lands, when the score counts the amount up. The
-- floater's trail index picks the trail ("tailEffects"), a fixed "tailEffect"
-- wins over it.
local function coinJump(trail)
    return { image = "floater_coin:gamescene", startEffect = "deliver_bonus_start", tailEffect = trail,
             tailEffects = { "coin_trail" }, delay = 300,
             setup = { minHeight = 120, maxHeight = 220, duration = 700, scaleUpDuration = 150,
                       scaleDownDuration = 250, startScale = 0.8, midScale = 2.0, endScale = 0.9,
                       theFrameTime = 60 } }
end

-- The text size of a money floater by its amount: small change stays small,
-- a large payment stands out.
local moneySizes = { { 0, 52 }, { 20, 64 }, { 60, 80 } }

floaters = {
    zeroFloaterColor = { { r = 0.75, g = 0.75, b = 0.75 }, { r = 0.25, g = 0.25, b = 0.25 } },

    -- A payment: the money, the patients' tip for their mood, the tips of
    -- what they ordered, and the count of groups a collection at the
    -- register served.
    -- Money and tips jump into the score as coins.
    checkout = { textId = "FLOATER_MONEY", font = font, textSize = 60, fontColor = gold, textSizes = moneySizes,
                 bonus = { textId = "FLOATER_BONUS" }, sounds = coins, coinJump = coinJump() },
    moodTip = { textId = "FLOATER_MOOD_TIP", font = font, textSize = 48, fontColor = green,
                textSizes = { { 0, 44 }, { 10, 52 }, { 30, 64 } }, bonus = { textId = "FLOATER_BONUS" },
                sounds = coins, coinJump = coinJump("tip_trail") },
    checkoutChoiceTip = { textId = "FLOATER_PRODUCT_TIP", font = font, textSize = 44, fontColor = green,
                          bonus = { textId = "FLOATER_BONUS" }, sounds = coins, coinJump = coinJump("tip_trail") },
    -- A table cleaned in a row with others, its bonus counting up.
    cleanTip = { textId = "FLOATER_CLEAN_TIP", font = font, textSize = 48, fontColor = green,
                 bonus = { textId = "FLOATER_BONUS" }, sounds = coins, coinJump = coinJump("tip_trail") },
    register = { textId = "FLOATER_REGISTER", font = font, textSize = 56, fontColor = white, target = "count",
                 bonus = { textId = "FLOATER_REGISTER_COUNT" }, sounds = coins },

    -- The bonuses of one delivery: a whole order at once, served before the
    -- patients' patience for a quick service ran out, and several orders in
    -- a row (its length beside it). Each goes to the score as money does:
    -- the score bar shows a floater's amount only once its coin has landed.
    fullOrder = { textId = "FLOATER_FULL_ORDER", font = font, textSize = 52, fontColor = gold, lineHeight = 60,
                  bonus = { textId = "FLOATER_BONUS" }, sounds = coins, coinJump = coinJump() },
    quickBonus = { textId = "FLOATER_QUICK_BONUS", font = font, textSize = 52, fontColor = pink, sounds = coins,
                   coinJump = coinJump("tip_trail") },
    -- What she brought to a floor marker, with its points.
    dolven_request = { textId = "FLOATER_MARKER", font = font, textSize = 52, fontColor = gold,
                       extraText = { textId = "FLOATER_BONUS", rightDisplacement = true }, sounds = coins },
    deliverCombo = { textId = "FLOATER_COMBO", font = font, textSize = 52, fontColor = gold, lineHeight = 60,
                     extraText = { textId = "FLOATER_COMBO_LENGTH" }, bonus = { textId = "FLOATER_BONUS" },
                     sounds = coins, coinJump = coinJump() },

    -- Hearts a group gained, with their count beside them, and the score of
    -- a treatment game.
    addHearts = { textId = "FLOATER_HEARTS", font = font, textSize = 48, fontColor = pink,
                  extraText = { textId = "FLOATER_HEARTS_COUNT", rightDisplacement = true } },
    minigame = { textId = "FLOATER_MINIGAME", font = font, textSize = 56, fontColor = gold,
                 extraText = { textId = "FLOATER_BONUS", rightDisplacement = true }, sounds = coins },

    -- A waiting group sent to a table soon after it arrived, over its main
    -- patient (the game sets the text and the place).
    quickAssign = { font = font, textSize = 48, fontColor = green, align = "center", sounds = coins },

    -- Any text by its id ("textId" is set by the caller), centred.
    generic = { font = font, textSize = 48, fontColor = white, align = "center" },

    -- A coin a script throws from a point: it jumps in an arc, trailing
    -- sparkles, and the text of its sound's index rises above where it
    -- left.
    wishFountainCoin = {
        texts = { "FLOATER_COIN", "FLOATER_COIN", "FLOATER_COIN" },
        floaterXDisplacement = 0,
        floaterYDisplacement = -60,
        sounds = coins,
        tailEffectIdx = 1,
        coinJump = { image = "floater_coin:gamescene", startEffect = "coin_shower", tailEffects = { "fairy_dust" },
                     setup = { theFrameTime = 60 } },
    },
}

-- The value of a list of { amount, value } points in rising order of
-- amount for an amount: on the straight line between the two points around
-- it, the first or the last point's value beyond them. Nil for anything but
-- such a list and a number.
function getInterpolatedEmbedValueByValue(points, amount)
    if type(points) ~= "table" or type(amount) ~= "number" or #points == 0 then return nil end
    for _, point in ipairs(points) do
        if type(point) ~= "table" or type(point[1]) ~= "number" or type(point[2]) ~= "number" then return nil end
    end
    if amount <= points[1][1] then return points[1][2] end
    for i = 2, #points do
        local low, high = points[i - 1], points[i]
        -- Past the previous point, so high lies above low here.
        if amount <= high[1] then return low[2] + (high[2] - low[2]) * (amount - low[1]) / (high[1] - low[1]) end
    end
    return points[#points][2]
end
