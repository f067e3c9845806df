-- The story before the second episode's first shift: the ward reopens
-- after its first week, with the room's items the player decorates.
-- Made by content/tools/make_story_parts.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.isGamePlayLevel = false
levelDesc.triggers = {}
levelDesc.storyAnimations = {
    preShift = wardDays.greeting({ x = 941.5, y = 902 }, function(walk)
        addStorySpeech(addStorySpeech(walk, hero, "STORY_WARD_SECOND_WEEK"), hero, "STORY_WARD_CHOICE_ASK")
    end, wardDays.storyOpening(2, "ward_second_week")),
    flowers = wardDays.storyBranch({ x = 909.5, y = 830 }, "STORY_WARD_FLOWERS"),
    cabinet = wardDays.storyBranch({ x = 1299.5, y = 830 }, "STORY_WARD_CABINET"),
}
-- Told, the player chooses how the week begins; she plays the chosen
-- branch, and then walks out and the shift's next part comes.
levelDesc.onShiftStartEnd = function(level)
    level:shiftPendingFinish()
    wardDays.offerChoice(level, "STORY_CHOICE_FLOWERS", "flowers", "STORY_CHOICE_CABINET", "cabinet", "STORY_WARD_CHOICE_ASK")
end

-- The room's items stand in the ward; the game gives each the look the
-- player chose in the room.
local wardX = 189.5
for _, item in ipairs({
    { class = "Object", name = "s1", image = "s1_p1_c1:metagame", shadowResource = "s1_p1_shadow:metagame",
      x = wardX + 660, y = 150, children = { { class = "Sprite", name = "s1_glint", image = "room_glint:metagame" } } },
    { class = "Object", name = "s2", image = "s2_basic:metagame", shadowResource = "s2_basic_shadow:metagame",
      x = wardX + 860, y = 190 },
    { class = "Object", name = "s3", image = "s3_locked:metagame", shadowResource = "s3_p1_shadow:metagame",
      x = wardX + 1845, y = 600 },
    { class = "Object", name = "s4", image = "s4_p1_c1:metagame", shadowResource = "s4_p1_shadow:metagame",
      x = wardX + 200, y = 1270 },
    { class = "Object", name = "s5", image = "s5_p1_c1:metagame", shadowResource = "s5_p1_shadow:metagame",
      x = wardX + 1000, y = 1250 },
    { class = "Object", name = "s6", image = "s6_basic:metagame", shadowResource = "s6_basic_shadow:metagame",
      x = wardX + 1250, y = 60 },
}) do
    table.insert(levelDesc.objects, item)
end
