#!/usr/bin/env python3
"""Writes the map's episode pages, content/script/rooms/map<N>.lua.

Each page is 2048 x 1536 map units: its background ("background_<N>"), a
day button per regular shift along the path (the episode list gives five
regular shifts to each episode, its daily shift last), two pins between
each day and the next ("pin_<day>_<k>"), two clouds, the shop's stall
(replaced by the map with its turning coin), two surprise boxes, and the
flag the stall flies once all eight of the room's upgrades are bought
("fullshop_flag"). The map reads `levelDesc.objects`, each entry's `object`
a description made by class. Run it again after a change here and commit
what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "script", "rooms")

# The days' places along the path of the page's picture.
DAYS = [(260, 1020), (640, 1060), (1000, 860), (1380, 640), (1780, 760)]
EPISODES = 2
# The event shifts' days (content/script/Episodes.lua: the second episode's
# fifth shift), whose playable face is the event day's.
EVENT_DAYS = {(2, 5)}


def lua(value, indent=""):
    if isinstance(value, dict):
        inner = ", ".join(f"{k} = {lua(v)}" for k, v in value.items())
        return "{ " + inner + " }"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return '"' + value + '"'
    return str(value)


def page(episode):
    objects = [{"class": "SpriteExt", "name": f"background_{episode}", "image": f"map_bg{episode}:map_scene",
                "x": 0, "y": 0}]
    for day, (x, y) in enumerate(DAYS, start=1):
        description = {"class": "DaySprite", "name": f"day_{day}", "setupId": "day_button", "indexId": day,
                       "episodeId": episode, "x": x, "y": y}
        if (episode, day) in EVENT_DAYS:
            description["availableImage"] = "day_event_available_overlay:map_scene"
        objects.append(description)
        if day < len(DAYS):
            nx, ny = DAYS[day]
            for k in (1, 2):
                px = x + (nx - x) * k / 3
                py = y + (ny - y) * k / 3
                objects.append({"class": "SpriteExt", "name": f"pin_{day}_{k}", "image": "map_pin:map_scene",
                                "x": round(px), "y": round(py), "anchor": "center"})
    objects += [
        {"class": "SpriteExt", "name": "cloud_1", "image": "map_cloud:map_scene", "x": 120, "y": 100},
        {"class": "SpriteExt", "name": "cloud_2", "image": "map_cloud:map_scene", "x": 1500, "y": 140},
        {"class": "Button", "name": "button_shop", "image": "button_shop:map_scene", "x": 1780, "y": 1250},
        {"class": "SpriteExt", "name": "fullshop_flag", "image": "fullshop_flag:map_scene", "x": 1860, "y": 1080},
    ]
    for index, (x, y) in enumerate([(460, 1300), (1200, 420)], start=1):
        objects.append({"class": "SurpriseBoxSprite", "name": f"surprisebox_{index}", "episodeId": episode,
                        "indexId": index, "x": x, "y": y, "anchor": "center",
                        "openImage": "surprisebox_open:map_scene",
                        "dialogClosed": "surprisebox_closed", "dialogAvailable": "surprisebox_available",
                        "dialogSpent": "surprisebox_spent"})
    lines = [f"-- Episode {episode}'s page of the map (content/tools/make_map_pages.py).",
             "levelDesc = {", "    objects = {"]
    lines += [f"        {{ object = {lua(o)} }}," for o in objects]
    lines += ["    },", "}", ""]
    return "\n".join(lines)


def main():
    os.makedirs(OUT, exist_ok=True)
    for episode in range(1, EPISODES + 1):
        with open(os.path.join(OUT, f"map{episode}.lua"), "w", encoding="utf-8") as out:
            out.write(page(episode))


if __name__ == "__main__":
    main()
