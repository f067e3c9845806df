#!/usr/bin/env python3
"""Writes the ward's further days, each a variation of the first or the
second day: the same ward, other patients (how many, how large, which
places they come for and how soon), other products to order and other
durations.

Writes, for every day below, into content/script/:
  levels/<name>.lua: runs the day it varies (levels/ward_day1.lua or
    levels/ward_day2.lua), then changes its level description;
  animations/<name>_animations.lua: Velmira's animations, as on the day
    it varies.
The names are the ones the episode list (script/Episodes.lua) gives; a
name holding "challenge" makes a challenge day, "daily" and "challenge" a
daily challenge, which its own hook gives the challenge bar. A day that
greets the player as the day it varies does says its own "greeting" (a
text id), so that no two days open with the same words. A day's
"games" send named groups for a minigame of their own (beside the games the
day it varies orders: the first day's Bandaid, the second day's lungs and
blood pressure at the beds, laser and splinter at the examination table);
between them the second episode's days order all twelve. Run it again after
a change here and commit what it made.
"""

import os

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "script")

FIRST_DAY, SECOND_DAY = "ward_day1", "ward_day2"


def spawns(*groups):
    """Spawn triggers of the first day's kind: (delay ms, size, children),
    and True after them for a group whose children come first."""
    triggers = []
    for i, (delay, size, children, *led) in enumerate(groups):
        entry = {"trigger": "spawn", "delay": delay, "group": "group%d" % (i + 1), "size": size, "children": children}
        if led and led[0]:
            entry["childrenFirst"] = True
        triggers.append(entry)
    return triggers


def places(*groups):
    """Spawn triggers of the second day's kind: (delay ms, place, extras); a
    bed's patients are bed groups."""
    triggers = []
    for i, (delay, place, extras) in enumerate(groups):
        entry = {"trigger": "spawn", "delay": delay, "group": "%s%d" % (place, i + 1), "place": place}
        if place == "bed":
            entry["class"] = "BedCustomerGroup"
        entry.update(extras)
        triggers.append(entry)
    return triggers


CARER = {"class": "CarerCustomerGroup", "orderSize": 1}
GESTURE = {"class": "GestureCustomerGroup"}
# The untidy child plays with the second day's own game once treated.
UNTIDY = {"class": "UntidyCustomerGroup", "child": True, "playsWith": "#restock2"}
NAMED = {"class": "CrimeSceneMarkerCustomerGroup"}
CHILD = {"child": True}

# A day whose tray breaks: the challenge bar shows the rule, and the level's
# timed "challenge" trigger goes to the challenge, which breaks the tray.
TRAY_BREAK_HOOK = """
-- The challenge bar shows the shift's rule; the timed "challenge" trigger
-- breaks the heroine's tray.
levelDesc.hasEventBar = true
local fireBeforeBreak = levelDesc.fireTrigger
levelDesc.fireTrigger = function(level, name, entry)
    if name == "challenge" then
        level:handleTrigger("challenge", entry or {})
        return
    end
    fireBeforeBreak(level, name, entry)
end
"""


DAYS = [
    {
        "name": "ward_challenge_1",
        "base": FIRST_DAY,
        "about": "The ward's first challenge: the first day's ward, with more patients. Eleven\n"
                 "groups, most of them three strong, come one every 9 s (the first two sooner)\n"
                 "and lose a heart every 8 s; the ward closes 25 s after the last, 110 s into\n"
                 "the shift. Six groups are led by a child, three of them among the first\n"
                 "four, so that a first challenge asks no more than serving children first.",
        "values": {"closeDelay": 25000, "moodDropTime": 8000},
        "triggers": spawns((1000, 3, 1, True), (2500, 3, 0), (9000, 2, 1, True), (9000, 3, 2, True), (9000, 3, 0),
                           (9000, 2, 0), (9000, 3, 1, True), (9000, 3, 0), (9000, 2, 1, True), (9000, 3, 1, True),
                           (9000, 3, 0)),
    },
    {
        "name": "ward_day3",
        "base": FIRST_DAY,
        "greeting": "STORY_WARD_DAY3",
        "about": "The ward's third day: a hot day. Patients ask for iced water only; the\n"
                 "dispenser refills in 2 s, a glass melts on the tray after 8 s.\n"
                 "Nine small groups, many of them children, come one every 9 s (the first two\n"
                 "together) and think and eat quicker; the ward closes 25 s after the last,\n"
                 "92 s into the shift.",
        "values": {"closeDelay": 25000, "thinkTime": 2000, "eatTime": 3000},
        "ordered": ["#water"],
        "stations": {"water_dispenser": {"prepareDuration": 2000}},
        "products": {"#water": {"meltDuration": 8000}},
        "triggers": spawns((1500, 1, 1), (2000, 2, 1), (9000, 1, 0), (9000, 2, 2), (9000, 2, 0), (9000, 1, 1),
                           (9000, 2, 1), (9000, 1, 0), (9000, 2, 2)),
    },
    {
        "name": "ward_day4",
        "base": SECOND_DAY,
        "greeting": "STORY_WARD_DAY4",
        "about": "The ward's fourth day: the second day's ward without the inspector and the\n"
                 "late patients. Patients come for the beds, the examination table, the\n"
                 "waiting room, the board of pictures and the nursery, five at the start and\n"
                 "then one every 12 s, and lose a heart every 4 s; the ward closes 25 s after\n"
                 "the last, 117 s into the shift.",
        "values": {"closeDelay": 25000, "moodDropTime": 4000},
        "triggers": places((1500, "bed", {}), (1500, "nursery", CARER), (1500, "examination", {}),
                           (1500, "gesture", GESTURE), (2000, "bed", CHILD), (12000, "waitzone", {}),
                           (12000, "examination", CHILD), (12000, "bed", {}), (12000, "waitzone", CHILD),
                           (12000, "bed", {}), (12000, "gesture", GESTURE), (12000, "waitzone", {})),
    },
    {
        "name": "ward_daily_challenge_1",
        "base": FIRST_DAY,
        "about": "The ward's first daily challenge: a short shift of 60 s in the first day's\n"
                 "ward, where seven pairs, one every 6 s (the first two together), ask for\n"
                 "pills, and water with them; the tray breaks as the fourth comes in.",
        "values": {"closeDelay": 23000},
        "ordered": ["#pill", "#water"],
        "triggers": (lambda groups: groups[:3] + [{"trigger": "challenge", "delay": 6000}] +
                     [dict(groups[3], delay=0)] + groups[4:])(spawns((1200, 2, 0), (2000, 2, 0), *[(6000, 2, 0)] * 5)),
        "hook": TRAY_BREAK_HOOK,
    },
    {
        "name": "ward_day5",
        "base": FIRST_DAY,
        "greeting": "STORY_WARD_DAY5",
        "about": "The ward's fifth day: families at lunchtime. Twelve groups, mostly three\n"
                 "strong with children, come one every 8.5 s (the first two together), eat\n"
                 "for 5 s and tip 5 for the remedy; the ward closes 25 s after the last,\n"
                 "114 s into the shift.",
        "values": {"closeDelay": 25000, "eatTime": 5000},
        "products": {"#water#pill": {"productTip": 5}},
        "triggers": spawns((1500, 3, 2), (2000, 3, 1), (8500, 2, 1), (8500, 3, 2), (8500, 1, 0), (8500, 3, 1),
                           (8500, 2, 1), (8500, 3, 2), (8500, 2, 0), (8500, 3, 1), (8500, 1, 1), (8500, 3, 2)),
        "games": {"group2": "germmatch", "group6": "vitamin"},
    },
    {
        "name": "ward_day6",
        "base": SECOND_DAY,
        "greeting": "STORY_WARD_DAY6",
        "about": "The ward's sixth day: beds and the examination table all day, the inspector\n"
                 "twice and the untidy child once, five in the first 18 s, a few seconds\n"
                 "apart, so that she reaches each bed in time, and then one every 12 s;\n"
                 "patients lose a heart every 3.5 s and the ward closes 25 s after the last,\n"
                 "137 s into the shift.",
        "values": {"closeDelay": 25000, "moodDropTime": 3500},
        "triggers": places((1500, "bed", {}), (3000, "examination", {}), (3000, "zq", {}),
                           (4000, "playroom", UNTIDY), (6000, "bed", CHILD), (10000, "examination", {}),
                           (12000, "bed", {}), (12000, "zq", CHILD), (12000, "examination", CHILD),
                           (12000, "bed", {}), (12000, "examination", {}), (12000, "bed", CHILD),
                           (12000, "examination", {})),
        # Once the ward is busy, a photo moment floats over the beds.
        "photoMoment": True,
    },
    {
        "name": "ward_day7",
        "base": FIRST_DAY,
        "greeting": "STORY_WARD_DAY7",
        "about": "The ward's seventh day: a day of pills. Patients ask for pills only; the\n"
                 "cabinet holds five and refills in 2 s. Ten groups come, one every 8 s (the\n"
                 "first two together); the ward closes 25 s after the last, 93 s into the\n"
                 "shift. An order shows for 7 s, then hides behind a question mark until\n"
                 "its patient loses a heart, which shows it again: on a day of pills only,\n"
                 "what is hidden is how many.",
        "values": {"closeDelay": 25000},
        "menuShownMs": 7000,
        "ordered": ["#pill"],
        "stations": {"pill_cabinet": {"initialMaxStock": 5, "prepareDuration": 2000}},
        "triggers": spawns((1500, 2, 0), (2000, 1, 0), (8000, 2, 1), (8000, 3, 1), (8000, 1, 0), (8000, 2, 0),
                           (8000, 2, 1), (8000, 3, 0), (8000, 1, 1), (8000, 2, 0)),
        "games": {"group4": "sorespot", "group8": "xray"},
    },
    {
        "name": "ward_challenge_2",
        "base": SECOND_DAY,
        "greeting": "STORY_WARD_CHALLENGE2",
        "about": "The ward's second challenge: every place of the second day at once, the\n"
                 "late patients sooner, and then a patient every 12 s; patients lose a heart\n"
                 "every 2.5 s and the ward closes 25 s after the last, 132 s into the shift.",
        "values": {"closeDelay": 25000, "moodDropTime": 2500},
        "triggers": places((1500, "bed", {}), (1500, "nursery", CARER), (1500, "playroom", UNTIDY),
                           (1500, "gesture", GESTURE), (1500, "examination", {}), (1500, "zq", {}),
                           (2000, "waitzone", CHILD), (12000, "hatch", {"orderSize": 1}),
                           (12000, "recliner", {}), (12000, "crime_scene", NAMED), (12000, "bed", {}),
                           (12000, "examination", CHILD), (12000, "waitzone", {}), (12000, "bed", CHILD),
                           (12000, "waitzone", {})),
        "games": {"bed1": "ultrasound", "examination5": "serummatch"},
    },
    {
        "name": "ward_event_1",
        "base": FIRST_DAY,
        "greeting": "STORY_WARD_OPEN_DAY",
        "about": "The ward's open day: patients come alone, one after another, to see the\n"
                 "ward; fourteen of them, one every 6 s (the first two together), each\n"
                 "thinking 4 s over the order. The ward closes 25 s after the last, 101 s\n"
                 "into the shift.",
        "values": {"closeDelay": 25000, "thinkTime": 4000},
        "triggers": spawns((1500, 1, 0), (2000, 1, 1), *[(6000, 1, 0), (6000, 1, 1)] * 6),
        "games": {"group5": "yoga"},
        "extra": "EVENT_END_HOOK",
    },
    {
        "name": "ward_daily_challenge_2",
        "base": SECOND_DAY,
        "greeting": "STORY_WARD_DAILY2",
        "about": "The ward's second daily challenge: a short shift of about a minute in\n"
                 "the second day's ward, its beds and its waiting room only, a patient every\n"
                 "9 s (the first two together).",
        "values": {"closeDelay": 24000},
        "triggers": places((1500, "bed", {}), (2000, "waitzone", {}), (9000, "bed", CHILD),
                           (9000, "waitzone", CHILD), (9000, "bed", {}), (9000, "waitzone", {})),
        "extra": "BAR_HOOK",
    },
]


def lua_value(value, indent):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return repr(value)
    if isinstance(value, str):
        return '"%s"' % value.replace("\\", "\\\\").replace('"', '\\"')
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "{ " + ", ".join(lua_value(v, indent) for v in value) + " }"
        inner = indent + "    "
        return "{\n" + "".join(inner + lua_value(v, inner) + ",\n" for v in value) + indent + "}"
    if isinstance(value, dict):
        return "{ " + ", ".join("%s = %s" % (lua_key(k), lua_value(v, indent)) for k, v in value.items()) + " }"
    raise TypeError(value)


def lua_key(key):
    return key if key.isidentifier() else "[%s]" % lua_value(key, "")


def comment(text):
    return "".join("-- " + line + "\n" for line in text.split("\n"))


# A challenge day shows the challenge bar; its rule hears of the serves from
# the patients themselves.
CHALLENGE_HOOK = """
-- The challenge bar shows the shift's rule.
levelDesc.hasEventBar = true
"""


# A challenge or daily day made from the first day has no greeting of that
# day's: she walks in to her spot and the shift starts.
QUIET_START = """
-- She walks in without the first day's greeting, and the shift starts.
levelDesc.storyAnimations.preShift = levelDesc.storyAnimations.walkIn
"""


# A day whose challenge the rule judges by itself shows its bar.
BAR_HOOK = """
-- The challenge bar shows the shift's rule (script/Episodes.lua).
levelDesc.hasEventBar = true
"""

# The open day's breakdowns. Its rule (script/Episodes.lua) breaks the
# stations and asks the level script, through the trigger "showEventItem",
# to show each one's broken self; Velmira mends it with a click, the script
# tells the rule how many are mended and calls the broken item's
# onEventHide, which puts the station back.
EVENT_HOOK = BAR_HOOK + """
-- Each station that may break has its broken self on its spot, hidden
-- until the rule breaks the station.
local mendWorkTime, mendGoal, mended = 1500, 3, 0
for _, name in ipairs({ "water_dispenser", "pill_cabinet" }) do
    for _, object in ipairs(levelDesc.objects) do
        if object.name == name then
            levelDesc.objects[#levelDesc.objects + 1] = { class = "Object", name = name .. "_break",
                image = (object.baseAnimation or name) .. "_break:level", x = object.x, y = object.y,
                workPos = object.workPos,
                visible = false, clickable = false }
            break
        end
    end
end

-- Three stations to mend, the bar sparkling at each.
local startedBeforeEvent = levelDesc.onShiftStartEnd
levelDesc.onShiftStartEnd = function(level)
    if startedBeforeEvent then startedBeforeEvent(level) end
    if level.challengeManager then level.challengeManager:setupEventChallenge(mendGoal, true) end
end

-- A broken station shows itself, lit, waiting for her click.
local firedBeforeEvent = levelDesc.fireTrigger
levelDesc.fireTrigger = function(level, name, entry)
    if name ~= "showEventItem" then return firedBeforeEvent(level, name, entry) end
    local broken = entry and entry.name and level:getObject(entry.name)
    if not broken then return end
    broken.visible = true
    broken.clickable = true
    broken.doHighlight = true
end

-- A click on a shown broken station sends her to mend it, in turn with her
-- other errands: then it goes, the rule hears of it and the station comes
-- back.
local clickedBeforeEvent = levelDesc.onClick
levelDesc.onClick = function(level, object)
    if not (object and object.onEventHide and object.visible and hero and taskSystem) then
        return clickedBeforeEvent(level, object)
    end
    return wardDays.queueErrand("mend", function() return object.visible end, function(animation)
        local walk = animation:add({ class = "WalkToTask", actor = hero, target = object, isScripted = true,
                                     playDefaultOnFinish = true })
        local work = walk:add({ class = "WorkTask", actor = hero, target = object, duration = mendWorkTime,
                                isScripted = true })
        return work:add({ class = "LuaTask", actor = hero, isScripted = true, start = function(task)
            object.visible = false
            mended = mended + 1
            if level.challengeManager then level.challengeManager:onEventProgress(mended / mendGoal) end
            object.onEventHide()
        end })
    end)
end
"""

# The open day is the story's last shift: once Velmira has walked out after
# it, the end card shows ("endgame"); going on from it starts the end
# credits over the ward, and their end leads back to the map (the level's
# own triggers "credits" and "credits_end").
STORY_END_HOOK = """
-- The story's last shift: after the walk out, the end card and the end
-- credits, then the map.
local walkOutBeforeTheEnd = levelDesc.createPostShiftAnimation
levelDesc.createPostShiftAnimation = function(level)
    level.shiftPendingFinish = function(self) self:handleTrigger("endgame", {}) end
    walkOutBeforeTheEnd(level)
end
"""

HOOKS = {"BAR_HOOK": BAR_HOOK, "EVENT_HOOK": EVENT_HOOK, "EVENT_END_HOOK": EVENT_HOOK + STORY_END_HOOK}


def level_script(day):
    lines = [comment(day["about"]),
             "-- Made by content/tools/make_ward_days.py from %s; run it again after a\n"
             "-- change there.\n" % day["base"],
             'dofile("script/levels/%s.lua")\n' % day["base"],
             "\n"]
    if "greeting" in day:
        lines.append("levelDesc.greeting = %s\n" % lua_value(day["greeting"], ""))
    for key, value in day["values"].items():
        lines.append("levelDesc.values.%s = %s\n" % (key, lua_value(value, "")))
    if "menuShownMs" in day:
        lines.append("levelDesc.showMenuForShortTimeDuration = %d\n" % day["menuShownMs"])
    if "ordered" in day:
        lines.append("levelDesc.orderedProducts = %s\n" % lua_value(day["ordered"], ""))
    for product, settings in day.get("products", {}).items():
        for key, value in settings.items():
            lines.append("levelDesc.productSettings[%s].%s = %s\n"
                         % (lua_value(product, ""), key, lua_value(value, "")))
    if "stations" in day:
        lines.append("for _, object in ipairs(levelDesc.objects) do\n")
        for name, settings in day["stations"].items():
            lines.append('    if object.name == "%s" then\n' % name)
            for key, value in settings.items():
                lines.append("        object.%s = %s\n" % (key, lua_value(value, "")))
            lines.append("    end\n")
        lines.append("end\n")
    games = day.get("games", {})
    for group, game in games.items():
        if not any(entry.get("group") == group for entry in day["triggers"]):
            raise ValueError("%s: no group %s for %s" % (day["name"], group, game))
    triggers = [dict(entry, game="#" + games[entry["group"]]) if entry.get("group") in games else entry
                for entry in day["triggers"]]
    if games:
        lines.append("-- The day's own minigames, each ordered by the group named for it below.\n")
    for game in dict.fromkeys(games.values()):
        lines.append('table.insert(levelDesc.minigames, "%s")\n' % game)
        lines.append('levelDesc.%s = { "easy", "hard" }\n' % game)
    lines.append("levelDesc.triggers = %s\n" % lua_value(triggers, ""))
    if "challenge" in day["name"] and "daily" not in day["name"]:
        lines.append(CHALLENGE_HOOK)
    if day["base"] == FIRST_DAY and ("challenge" in day["name"] or "daily" in day["name"]):
        lines.append(QUIET_START)
    if "hook" in day:
        lines.append(day["hook"])
    if "extra" in day:
        lines.append(HOOKS[day["extra"]])
    if day.get("photoMoment"):
        lines.append('dofile("script/levels/ward_photo_moment.lua")\n')
    return "".join(lines)


def animations_script(name, base, tool="make_ward_days.py"):
    """Velmira's animations for a level built on `base`: the same two loops
    on every day and story part."""
    return (comment("Velmira's animations on %s, as on %s: standing and breathing, and\n"
                    "walking on the spot. Made by content/tools/%s." % (name, base, tool))
            + "animationsDesc = {\n"
              '    { animation = "idle", cycles = -1, frameTime = 400 },\n'
              '    { animation = "walk", cycles = -1, frameTime = 120 },\n'
              "}\n")


def main():
    for day in DAYS:
        with open(os.path.join(SCRIPT, "levels", day["name"] + ".lua"), "w") as out:
            out.write(level_script(day))
        with open(os.path.join(SCRIPT, "animations", day["name"] + "_animations.lua"), "w") as out:
            out.write(animations_script(day["name"], day["base"]))


if __name__ == "__main__":
    main()
