#!/usr/bin/env python3
"""Writes the story parts that open a shift: a level in which Velmirra only
tells the player something and then walks out, after which the shift's
gameplay part is built in the same scene.

Writes, for every part below, into content/script/:
  levels/<name>.lua: runs the ward's first day for its ward, then makes it a
    story level: no patients, no gameplay, a story that walks her to her
    spot and lets her speak, and the shift's end as soon as it starts;
  animations/<name>_animations.lua: Velmirra's animations, as on that day.
The names are the ones the episode list (script/Episodes.lua) gives with
`story = true`. Run it again after a change here and commit what it made.
"""

import os

from make_ward_days import animations_script

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "script")

BASE = "ward_day1"

# The ward's own position of her spot, shifted as the first day shifts it.
WARD_X = 189.5
SPOT = {"x": WARD_X + 1362, "y": 1024}

PARTS = [
    {
        "name": "ward_arrival_story",
        "about": "The story before the ward's first day: Velmirra arrives and says what\n"
                 "the ward is about.",
        "text": "STORY_WARD_ARRIVAL",
    },
    {
        "name": "ward_episode2_story",
        "about": "The story before the second episode's first shift: the ward reopens\n"
                 "after its first week.",
        "text": "STORY_WARD_SECOND_WEEK",
    },
]


def level_script(part):
    return (
        "".join("-- " + line + "\n" for line in part["about"].split("\n"))
        + "-- Made by content/tools/make_story_parts.py from %s; run it again after a\n"
          "-- change there.\n" % BASE
        + 'dofile("script/levels/%s.lua")\n' % BASE
        + "\n"
          "levelDesc.isGamePlayLevel = false\n"
          "levelDesc.triggers = {}\n"
          "levelDesc.storyAnimations = {\n"
          "    preShift = wardDays.greeting({ x = %s, y = %s }, function(walk)\n"
          '        addStorySpeech(walk, hero, "%s")\n'
          "    end),\n"
          "}\n"
          "-- Told, the part is over: she walks out and the shift's next part comes.\n"
          "levelDesc.onShiftStartEnd = function(level) level:shiftPendingFinish() end\n"
        % (repr(SPOT["x"]), repr(SPOT["y"]), part["text"])
    )


def main():
    for part in PARTS:
        with open(os.path.join(SCRIPT, "levels", part["name"] + ".lua"), "w") as out:
            out.write(level_script(part))
        with open(os.path.join(SCRIPT, "animations", part["name"] + "_animations.lua"), "w") as out:
            out.write(animations_script(part["name"], BASE, "make_story_parts.py"))


if __name__ == "__main__":
    main()
