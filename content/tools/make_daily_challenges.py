#!/usr/bin/env python3
"""Writes content/script/DailyChallenges.lua: the demo's daily challenges,
the heroes that play them and when a challenge is replaced.

One challenge per daily shift of the episode list (script/Episodes.lua):
the first episode's sixth shift (levels/ward_daily_challenge_1.lua),
offered from the start, and the second episode's sixth
(levels/ward_daily_challenge_2.lua), offered once the first episode's fifth
shift is won. Two heroes: Velmira
in her own teal scrubs, and Quenby in the plum scrubs of the ward's
cleaner (content/tools/make_heroine.py draws both), offered once the
ward's first challenge is won and never sent to the first daily ward. The
level's hero stays the node "velmirra"; a daily level dresses it in the
hero's look. The daily challenge's card shows the pictures named here
(content/tools/make_daily_dialog.py draws them). A new challenge comes
every day at 10:00 local time. Run it
again after a change here and commit what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "script", "DailyChallenges.lua")

SETTINGS = [
    ("forceHour", "true", "a new challenge every day at the hour below"),
    ("startOnlyWithDialog", "false", "a challenge also starts while the daily dialog is closed"),
    ("availabilityTime", "86400", "seconds a challenge lasts when the hour is not forced"),
    ("timeForNewHour", "10", "local time at which the day's challenge changes"),
    ("timeForNewMinute", "0", None),
    ("localNotificationScheduleDays", "3", "kept for reminders; the demo sends none"),
]

CHALLENGES = [
    {"chId": "ward_daily_1", "episodeId": 1, "shiftId": 6,
     "availableWhenCompleteEpisodeId": 0, "availableWhenCompleteShiftId": 0,
     "unavailableWhenCompleteEpisodeId": 0, "unavailableWhenCompleteShiftId": 0,
     "chImageId": "daily_rule_pills", "locationImageId": "daily_place_ward", "descriptionTextId": "CHALLENGE1_6"},
    {"chId": "ward_daily_2", "episodeId": 2, "shiftId": 6,
     "availableWhenCompleteEpisodeId": 1, "availableWhenCompleteShiftId": 5,
     "unavailableWhenCompleteEpisodeId": 0, "unavailableWhenCompleteShiftId": 0,
     "chImageId": "daily_rule_beds", "locationImageId": "daily_place_ward", "descriptionTextId": "CHALLENGE2_6"},
]

HEROES = [
    {"heroId": "velmirra", "availableWhenCompleteEpisodeId": 0, "availableWhenCompleteShiftId": 0,
     "baseAnimation": "heroine", "sectionAnimation": "level", "heroImageId": "daily_hero_velmirra",
     "unavailableForChallenges": []},
    {"heroId": "quenby", "availableWhenCompleteEpisodeId": 1, "availableWhenCompleteShiftId": 2,
     "baseAnimation": "cleaner", "sectionAnimation": "level", "heroImageId": "daily_hero_quenby",
     "unavailableForChallenges": ["ward_daily_1"]},
]


def lua_value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, str):
        return '"%s"' % value.replace("\\", "\\\\").replace('"', '\\"')
    if isinstance(value, list):
        return "{ " + ", ".join(lua_value(v) for v in value) + " }" if value else "{}"
    raise TypeError(value)


def entries(name, rows):
    lines = ["%s = {\n" % name]
    for row in rows:
        lines.append("    {\n")
        lines.extend("        %s = %s,\n" % (key, lua_value(value)) for key, value in row.items())
        lines.append("    },\n")
    lines.append("}\n")
    return "".join(lines)


def script():
    lines = ["-- The daily challenges, their heroes and when a challenge is replaced.\n",
             "-- Made by content/tools/make_daily_challenges.py; run it again after a\n",
             "-- change there.\n"]
    for key, value, about in SETTINGS:
        lines.append("%s = %s%s\n" % (key, value, "  -- " + about if about else ""))
    lines.append("\n")
    lines.append(entries("dailychallenges", CHALLENGES))
    lines.append("\n")
    lines.append(entries("heroes", HEROES))
    return "".join(lines)


def main():
    with open(OUT, "w") as out:
        out.write(script())


if __name__ == "__main__":
    main()
