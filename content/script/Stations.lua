-- What every station and seat of the game answers, whatever the level.
--
-- An ingredient button reports each change of its state: it is hidden while
-- inactive, shows its refilling frame (1) while it prepares or decays and its
-- ready frame (0) while it is available, and writes the change to the log.
local buttonClass = getClass("IngredientButton")
if buttonClass then
    local function report(button, state, frame, automatic)
        if frame then button:setFrame(frame) end
        -- A new button becomes available before its description names it.
        if button.name == "" then return end
        print(string.format("IngredientButton %s: %s (%s)", tostring(button.name), state,
                            automatic and "timed" or "scripted"))
    end
    function buttonClass:onDeactivate(automatic) report(self, "inactive", nil, automatic) end
    function buttonClass:onStartPreparing(automatic) report(self, "prepare", 1, automatic) end
    function buttonClass:onBecomeAvailable(automatic) report(self, "available", 0, automatic) end
    function buttonClass:onDecay(automatic) report(self, "decay", 1, automatic) end
    -- No status bar stands beside the buttons yet.
    function buttonClass:updateStatusObjects(fraction) end
end

-- A table asks its class's base whether a character may work there; the
-- tables themselves turn nobody away. Its patients eat with a spoon, seated
-- as they are (a table may name another pose). When the heroine works at a
-- table where patients sit, to hand over what they asked for or only to
-- hear it, she takes notes for as long as her work there lasts (two passes
-- of her two frames, the ward's 800 ms), then stands as before; the ward's
-- levels call takeNotes when a work starts.
local tableClass = getClass("Table")
if tableClass then
    tableClass.super = { allowWork = function(base, character) return true end }
    tableClass.consumeAnimationPrefix = "eat"
    function tableClass:takeNotes(task)
        local worker = task and task.actor
        if not worker or worker ~= hero or not self.group then return end
        worker:playAnimation({ animation = "take_notes", cycles = 2, frameTime = 200, whenFinished = "default" })
    end
end
