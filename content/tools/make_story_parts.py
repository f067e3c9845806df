#!/usr/bin/env python3
"""Writes the story parts that open a shift: a level in which Velmira only
tells the player something and then walks out, after which the shift's
gameplay part is built in the same scene.

Writes, for every part below, into content/script/:
  levels/<name>.lua: runs the ward's first day for its ward, then makes it a
    story level: no patients, no gameplay, a story that walks her to her
    spot and lets her speak, and the shift's end as soon as it starts; the
    story opens with the episode's title card, after the episode's cut-scene
    when the part names one (script/Cinematics.lua); a part with a choice
    asks it after her words and, once the shift has started, lets the
    player choose between two short branches in the option chooser, each
    a walk and a few words of hers (script/WardDays.lua); a
    part played in the decoratable room (its name holds "metagameroom")
    also places the room's items in the ward, which the game dresses as
    the player decorated the room (script/rooms/metagameroom.lua);
  animations/<name>_animations.lua: Velmira's animations, as on that day.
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
        "about": "The story before the ward's first day: Velmira arrives and says what\n"
                 "the ward is about.",
        "text": "STORY_WARD_ARRIVAL",
        "episode": 1,
    },
    {
        "name": "ward_metagameroom_story",
        "about": "The story before the second episode's first shift: the ward reopens\n"
                 "after its first week, with the room's items the player decorates.",
        "text": "STORY_WARD_SECOND_WEEK",
        "episode": 2,
        "cinematic": "ward_second_week",
        "room": True,
        # She speaks from the open floor between the bed and the desk, so
        # that her balloons, which open up and to the right of her, leave
        # the windows, the room's items and the staff in view.
        "spot": {"x": 752, "y": 902},
        # She asks where to begin: with the flowers the week brought, by the
        # register, or with the medicine cabinet. Each branch names its
        # story animation, the button's text, where she walks (the ward's
        # own position, on a free cell of the first day, in front of what
        # she talks about and low enough that her balloon stays off the
        # wall) and what she says.
        "choice": {
            "ask": "STORY_WARD_CHOICE_ASK",
            "branches": [
                ("flowers", "STORY_CHOICE_FLOWERS", {"x": 720, "y": 830}, "STORY_WARD_FLOWERS"),
                ("cabinet", "STORY_CHOICE_CABINET", {"x": 1110, "y": 830}, "STORY_WARD_CABINET"),
            ],
        },
    },
]

# The room's items, each an object named as its item, at the ward's own
# position (shifted as the first day shifts it): its plainest look, the
# shadow under it, and for the flower stand its twinkle as its first child,
# the node the room places over the look. The pictures are made by
# make_metagame.py.
ROOM_ITEMS = [
    ("s1", "s1_p1_c1", "s1_p1_shadow", 660, 150, "room_glint"),
    ("s2", "s2_basic", "s2_basic_shadow", 860, 190, None),
    ("s3", "s3_locked", "s3_p1_shadow", 1845, 600, None),
    ("s4", "s4_p1_c1", "s4_p1_shadow", 200, 1270, None),
    ("s5", "s5_p1_c1", "s5_p1_shadow", 1000, 1250, None),
    ("s6", "s6_basic", "s6_basic_shadow", 1250, 60, None),
]


def room_items_script():
    lines = []
    for name, look, shadow, x, y, child in ROOM_ITEMS:
        children = (', children = { { class = "Sprite", name = "%s_%s", image = "%s:metagame" } }'
                    % (name, child.split("_")[-1], child) if child else "")
        lines.append('    { class = "Object", name = "%s", image = "%s:metagame", shadowResource = "%s:metagame",\n'
                     '      x = wardX + %d, y = %d%s },\n' % (name, look, shadow, x, y, children))
    return ("-- The room's items stand in the ward; the game gives each the look the\n"
            "-- player chose in the room.\n"
            "local wardX = %s\n"
            "for _, item in ipairs({\n%s}) do\n"
            "    table.insert(levelDesc.objects, item)\n"
            "end\n" % (repr(WARD_X), "".join(lines)))


def choice_script(choice):
    branches = choice["branches"]
    return (
        "".join("    %s = wardDays.storyBranch({ x = %s, y = %s }, \"%s\"),\n"
                % (name, repr(WARD_X + spot["x"]), repr(spot["y"]), words)
                for name, _, spot, words in branches),
        "-- Told, the player chooses how the week begins; she plays the chosen\n"
        "-- branch, and then walks out and the shift's next part comes.\n"
        "levelDesc.onShiftStartEnd = function(level)\n"
        "    level:shiftPendingFinish()\n"
        "    wardDays.offerChoice(level, \"%s\", \"%s\", \"%s\", \"%s\", \"%s\")\n"
        "end\n" % (branches[0][1], branches[0][0], branches[1][1], branches[1][0], choice["ask"]),
    )


def level_script(part):
    choice = part.get("choice")
    own = part.get("spot")
    spot = {"x": WARD_X + own["x"], "y": own["y"]} if own else SPOT
    branches, ending = choice_script(choice) if choice else (
        "",
        "-- Told, the part is over: she walks out and the shift's next part comes.\n"
        "levelDesc.onShiftStartEnd = function(level) level:shiftPendingFinish() end\n")
    speech = 'addStorySpeech(walk, hero, "%s")' % part["text"]
    if choice:
        speech = 'addStorySpeech(%s, hero, "%s")' % (speech, choice["ask"])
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
          "        %s\n"
          "    end, wardDays.storyOpening(%d%s)),\n"
          "%s"
          "}\n"
          "%s"
        % (repr(spot["x"]), repr(spot["y"]), speech, part["episode"],
           ', "%s"' % part["cinematic"] if part.get("cinematic") else "", branches, ending)
        + ("\n" + room_items_script() if part.get("room") else "")
    )


def main():
    for part in PARTS:
        with open(os.path.join(SCRIPT, "levels", part["name"] + ".lua"), "w") as out:
            out.write(level_script(part))
        with open(os.path.join(SCRIPT, "animations", part["name"] + "_animations.lua"), "w") as out:
            out.write(animations_script(part["name"], BASE, "make_story_parts.py"))


if __name__ == "__main__":
    main()
