-- The story before the ward's first day: Velmira arrives and says what
-- the ward is about.
-- Made by content/tools/make_story_parts.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.isGamePlayLevel = false
levelDesc.triggers = {}
levelDesc.storyAnimations = {
    preShift = wardDays.greeting({ x = 1551.5, y = 1024 }, function(walk)
        addStorySpeech(walk, hero, "STORY_WARD_ARRIVAL")
    end, wardDays.storyOpening(1)),
}
-- Told, the part is over: she walks out and the shift's next part comes.
levelDesc.onShiftStartEnd = function(level) level:shiftPendingFinish() end
