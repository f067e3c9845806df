-- The demo's resource list: every picture, font, sound and music stream by
-- name and section. The game is laid out for a screen 2048 x 1536 units
-- large; most pictures were drawn for one of 1024 x 768 and say so (see
-- the end of this file), so each is drawn at twice its pixel size.
resourceList = {
    builtForWidth = 2048,
    builtForHeight = 1536,
    { class = "Image", id = "splash_background", file = "art/splash_background.png", sections = "splash" },
    { class = "Image", id = "nurse_walk", file = "art/nurse_walk.png", sections = "splash", frames = 4, cols = 4 },
    { class = "Image", id = "dialog_panel", file = "art/dialog_panel.png", sections = "default" },
    { class = "Image", id = "button", file = "art/button.png", sections = "default", frames = 3, cols = 3 },
    { class = "Font", id = "main_font", file = "fonts/main.lua", sections = "fonts", sizes = "48,96" },
    { class = "Sound", id = "click", file = "sounds/click.ogg", sections = "default" },
    { class = "Sound", id = "pop", file = "sounds/pop.ogg", sections = "default" },
    -- The game's dialogs: a sign for their questions, a sound as they pop in
    -- and one as they fade out (content/tools/make_sounds.sh).
    { class = "Image", id = "dialog_warning", file = "art/dialog_warning.png", sections = "default" },
    -- The tutorial hints' arrow and panel (content/tools/make_hint_arrow.py).
    { class = "Image", id = "hint_arrow", file = "art/hint_arrow.png", sections = "default" },
    { class = "Image", id = "hint_panel", file = "art/hint_panel.png", sections = "default", createdWidth = 2048 },
    { class = "Sound", id = "dialog_show", file = "sounds/dialog_show.ogg", sections = "default" },
    { class = "Sound", id = "dialog_hide", file = "sounds/dialog_hide.ogg", sections = "default" },
    { class = "Stream", id = "menu_loop", file = "music/menu_loop.ogg", sections = "default" },
}

-- The sections each scene's bundle keeps loaded.
sectionsMapping = {
    bundle_splash = { "splash", "default", "fonts" },
}

-- The particle effects, drawn by the effect writer (content/tools/make_effects.sh).
table.insert(resourceList, { class = "Pyro", id = "effects", file = "effects/particles.pyro", sections = "particles" })

-- The ward level: its floor, props and working objects with their stock
-- counter, and the unlock effect's burst and outlined caption font.
for _, entry in ipairs({
    { class = "Image", id = "level_floor", file = "art/level_floor.png", sections = "level" },
    { class = "Image", id = "prop_bed", file = "art/prop_bed.png", sections = "level" },
    { class = "Image", id = "prop_plant", file = "art/prop_plant.png", sections = "level" },
    { class = "Image", id = "prop_desk", file = "art/prop_desk.png", sections = "level" },
    -- The two stations: ready (frame 0) and being refilled (frame 1).
    { class = "Image", id = "water_dispenser", file = "art/ward/water_dispenser.png", sections = "level",
      frames = 2, cols = 2 },
    -- The upgrade shop's water cooler, which takes the dispenser's place.
    { class = "Image", id = "water_cooler", file = "art/ward/water_cooler.png", sections = "level",
      frames = 2, cols = 2 },
    { class = "Image", id = "pill_cabinet", file = "art/ward/pill_cabinet.png", sections = "level",
      frames = 2, cols = 2 },
    -- The same two broken down, shown on the open day until mended.
    { class = "Image", id = "water_dispenser_break", file = "art/ward/water_dispenser_break.png", sections = "level" },
    { class = "Image", id = "water_cooler_break", file = "art/ward/water_cooler_break.png", sections = "level" },
    { class = "Image", id = "pill_cabinet_break", file = "art/ward/pill_cabinet_break.png", sections = "level" },
    -- The seats: tables, chairs, and the plate, the glass and the pill cup
    -- in the level's own section ("demo"), where a table looks for them.
    { class = "Image", id = "table", file = "art/seating/table.png", sections = "level" },
    { class = "Image", id = "chair", file = "art/seating/chair.png", sections = "level" },
    { class = "Image", id = "plate_right", file = "art/seating/plate_right.png", sections = "demo",
      frames = 2, cols = 2 },
    { class = "Image", id = "glass_right", file = "art/seating/glass_right.png", sections = "demo",
      frames = 2, cols = 2 },
    { class = "Image", id = "pill_cup_right", file = "art/seating/pill_cup_right.png", sections = "demo",
      frames = 2, cols = 2 },
    { class = "Image", id = "desk_lamp", file = "art/ward/desk_lamp.png", sections = "level" },
    { class = "Image", id = "desk_papers", file = "art/ward/desk_papers.png", sections = "level" },
    { class = "Image", id = "desk_phone", file = "art/ward/desk_phone.png", sections = "level" },
    -- The pay counter, its register at rest and ringing (two frames), and
    -- the bag shown in front of a paying patient.
    { class = "Image", id = "counter", file = "art/ward/counter.png", sections = "level" },
    { class = "Image", id = "register_idle", file = "art/ward/register_idle.png", sections = "level" },
    { class = "Image", id = "register", file = "art/ward/register.png", sections = "level", frames = 2, cols = 2 },
    { class = "Image", id = "bag", file = "art/ward/bag.png", sections = "level" },
    -- The floor markers of the second day.
    { class = "Image", id = "marker_a", file = "art/ward/marker_a.png", sections = "level" },
    { class = "Image", id = "marker_b", file = "art/ward/marker_b.png", sections = "level" },
    -- The teddy left on the second day's floor, and the lens shown over it.
    { class = "Image", id = "teddy", file = "art/ward/teddy.png", sections = "level" },
    { class = "Image", id = "lens_cursor", file = "art/ward/lens_cursor.png", sections = "level" },
    -- The visiting inspector and the judge who rules on what she asks for.
    { class = "Image", id = "inspector", file = "art/ward/inspector.png", sections = "level" },
    { class = "Image", id = "judge", file = "art/ward/judge.png", sections = "level" },
    -- The second day's board of pictures, and the balloon of its patient's gesture.
    { class = "Image", id = "gesture_board", file = "art/ward/gesture_board.png", sections = "level" },
    { class = "Image", id = "gesture_sign", file = "art/ward/gesture_sign.png", sections = "level" },
    -- The second day's nursery: the changing table, the cradles with their
    -- babies, and the carer waiting beside it.
    { class = "Image", id = "changing_table", file = "art/ward/changing_table.png", sections = "level" },
    { class = "Image", id = "cradle", file = "art/ward/cradle.png", sections = "level" },
    { class = "Image", id = "baby", file = "art/ward/baby.png", sections = "level" },
    { class = "Image", id = "carer", file = "art/ward/carer.png", sections = "level" },
    -- A bed's patient lying down, laid over the bed.
    { class = "Image", id = "bed_patient", file = "art/ward/bed_patient.png", sections = "level" },
    -- The second day's pharmacy hatch, recliner, wheelchair and fourth marker.
    { class = "Image", id = "hatch", file = "art/ward/hatch.png", sections = "level" },
    { class = "Image", id = "recliner", file = "art/ward/recliner.png", sections = "level" },
    -- The second day's examination couch.
    { class = "Image", id = "exam_couch", file = "art/ward/exam_couch.png", sections = "level" },
    { class = "Image", id = "drip_stand", file = "art/ward/drip_stand.png", sections = "level" },
    { class = "Image", id = "drip_stand_drip", file = "art/ward/drip_stand_drip.png", sections = "level",
      frames = 2, cols = 2 },
    { class = "Image", id = "wheelchair", file = "art/ward/wheelchair.png", sections = "level" },
    { class = "Image", id = "marker_c", file = "art/ward/marker_c.png", sections = "level" },
    -- The recording frame of the second day's greeting, under the names the
    -- recording effect asks for.
    { class = "Image", id = "live_square_back", file = "art/ward/live_square_back.png",
      sections = "gamescene_ui_compressed" },
    { class = "Image", id = "live_square", file = "art/ward/live_square.png", sections = "gamescene_ui_compressed" },
    { class = "Image", id = "live_text", file = "art/ward/live_text.png", sections = "ui" },
    { class = "Image", id = "live_text_live_text", file = "art/ward/live_text_live_text.png", sections = "ui",
      frames = 2, cols = 2 },
    -- The stock counter over an object: one frame per stock value, 0 to 5.
    { class = "Image", id = "item_count", file = "art/ward/item_count.png", sections = "gamescene",
      frames = 6, cols = 6 },
    { class = "Image", id = "unlock_animaton", file = "art/unlock_animaton.png", sections = "gamescene",
      frames = 4, cols = 4 },
    { class = "Font", id = "main_stroke_font", file = "fonts/main.lua", sections = "fonts", sizes = "80",
      outline = 6 },
}) do
    table.insert(resourceList, entry)
end

-- The heroine: per facing (left is right mirrored) an idle strip of two
-- frames and a walk strip of four, the tray she holds drawn over each as a
-- layer, her work at a patient ("take_notes", two frames, her hands on her
-- notepad, no tray) and a shadow per facing; the "!" over her head in the
-- game scene's section.
for _, facing in ipairs({ "down", "up", "right" }) do
    for _, pose in ipairs({ { "idle", 2 }, { "walk", 4 } }) do
        local name = "heroine_" .. facing .. "_" .. pose[1]
        table.insert(resourceList, { class = "Image", id = name, file = "art/heroine/" .. name .. ".png",
                                     sections = "level", frames = pose[2], cols = pose[2] })
        table.insert(resourceList, { class = "Image", id = name .. "_tray=layer",
                                     file = "art/heroine/" .. name .. "_tray.png", sections = "level",
                                     frames = pose[2], cols = pose[2] })
    end
    local notes = "heroine_" .. facing .. "_take_notes"
    table.insert(resourceList, { class = "Image", id = notes, file = "art/heroine/" .. notes .. ".png",
                                 sections = "level", frames = 2, cols = 2 })
    local shadow = "heroine_" .. facing .. "_shadow"
    table.insert(resourceList, { class = "Image", id = shadow, file = "art/heroine/" .. shadow .. ".png",
                                 sections = "level" })
end
table.insert(resourceList, { class = "Image", id = "exclamation", file = "art/heroine/exclamation.png",
                             sections = "gamescene", frames = 2, cols = 2 })

-- The ward's cleaner (content/tools/make_heroine.py): per facing an idle
-- strip of two frames, a walk strip of four, a wiping "clean" strip of four
-- and a shadow.
for _, facing in ipairs({ "down", "up", "right" }) do
    for _, pose in ipairs({ { "idle", 2 }, { "walk", 4 }, { "clean", 4 } }) do
        local name = "cleaner_" .. facing .. "_" .. pose[1]
        table.insert(resourceList, { class = "Image", id = name, file = "art/heroine/" .. name .. ".png",
                                     sections = "level", frames = pose[2], cols = pose[2] })
    end
    local shadow = "cleaner_" .. facing .. "_shadow"
    table.insert(resourceList, { class = "Image", id = shadow, file = "art/heroine/" .. shadow .. ".png",
                                 sections = "level" })
end

-- The mood hearts over a group (content/tools/make_hearts.py): a heart kept,
-- red or golden, the outline of the draining heart and its red or golden
-- filling, and the big heart that rises over a cheered group.
for _, name in ipairs({ "mood_heart_little", "mood_heart_little_golden", "mood_heart_empty", "mood_heart",
                        "mood_heart_golden", "big_heart" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/hearts/" .. name .. ".png",
                                 sections = "gamescene" })
end

-- The ward's products (content/tools/make_products.py): per product the icon
-- the tray and the balloons show and its picture, in the level's icon
-- section, the level's "resourceSection" followed by "_icons". A product's
-- name spells its ingredients, each with a leading "#" ("#water#pill"), so
-- its picture "product" + name also tells which products a shift can offer.
-- The iced water melts in four frames. The tray lays its products out on
-- slots fixed in the game's own units, so these pictures and the tray's
-- were drawn in those units, at their full size.
for _, product in ipairs({ { "#water", "water" }, { "#pill", "pill" }, { "#water#pill", "water_pill" } }) do
    for _, kind in ipairs({ "icon", "product" }) do
        table.insert(resourceList, { class = "Image", id = kind .. product[1],
                                     file = "art/products/" .. kind .. "_" .. product[2] .. ".png",
                                     sections = "demo_icons", createdWidth = 2048 })
    end
end
table.insert(resourceList, { class = "Image", id = "product#water_decay", file = "art/products/product_water_decay.png",
                             sections = "demo_icons", frames = 4, cols = 4, createdWidth = 2048 })
-- The speech and order balloons (content/tools/make_balloons.py), drawn in
-- the game's own units: the body, a nine-slice panel whose borders the
-- balloons read from here; the tips under it, by length, a clear one and a
-- trail of bubbles, and the order balloon's tips by kind of order; the
-- order balloon's badge of orders to come (one to five), its icons and the
-- purse of a patient ready to pay, in the level's icon section.
table.insert(resourceList, { class = "Image", id = "balloon", file = "art/balloons/balloon.png", sections = "gamescene",
                             createdWidth = 2048, borderLeft = 40, borderTop = 40, borderRight = 40,
                             borderBottom = 40 })
for _, name in ipairs({ "balloon_pointer1", "balloon_pointer2", "balloon_pointer3", "balloon_pointer_clear",
                        "balloon_bubble", "balloon_pointer_general", "balloon_pointer_gesture",
                        "balloon_pointer_minigame", "double_heart", "questionmark", "order_truncate" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/balloons/" .. name .. ".png",
                                 sections = "gamescene", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "treatment_count", file = "art/balloons/treatment_count.png",
                             sections = "gamescene", frames = 5, cols = 5, createdWidth = 2048 })
table.insert(resourceList, { class = "Image", id = "pay_icon", file = "art/balloons/pay_icon.png",
                             sections = "demo_icons", createdWidth = 2048 })
-- The puff a product taken off the tray by a click leaves, and the tray at
-- the bottom of the screen with one to five slots.
table.insert(resourceList, { class = "Image", id = "delete", file = "art/products/delete.png", sections = "gamescene",
                             frames = 4, cols = 4, createdWidth = 2048 })
for slots = 1, 5 do
    table.insert(resourceList, { class = "Image", id = "tray" .. slots, file = "art/tray/tray" .. slots .. ".png",
                                 sections = "widebar", createdWidth = 2048 })
end

-- The tray's sounds (content/tools/make_sounds.sh): a product thrown onto it
-- and landing, one taken off, a full tray, and a product melting away.
for _, name in ipairs({ "food_to_tray", "food_on_tray", "remove_item_from_tray", "tray_is_full", "pour_juice",
                        "corra_negative_effect_customer" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end

-- The patients' mood (content/tools/make_sounds.sh): a heart gained, a group
-- growing annoyed and angry, a group cheered; and the cleaner's scrubbing.
for _, name in ipairs({ "gain_1heart", "customer_becomes_annoyed", "customer_becomes_angry", "customer_happy",
                        "cleaning_loop" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end

-- The patients (content/tools/make_patients.py), an adult and a child, in
-- the level's section: per facing (left is right mirrored) and pose a strip
-- of frames with a neutral face, and the same with each mood's face. A
-- patient's picture is named by its look ("patient_adult"), its facing, its
-- animation and its mood, in any order the character finds: the animation
-- may name a mood pose ("idle_happy", "sit_dead"), the mood layer adds the
-- word of moodAppearances ("happy"), and a standing patient without an
-- animation shows the look and the facing alone. Seen from behind every
-- face is the same.
do
    local poses = { idle = 2, walk = 4, sit = 1, eat = 2 }
    -- The mood words and the pose suffix each one's mood poses carry.
    local faces = { angry = "dead", annoyed = "sick", happy = "happy", ecstatic = "happy" }
    local suffixFace = { dead = "angry", sick = "annoyed", happy = "happy" }
    local added = {}
    local function add(id, kind, facing, pose, face)
        if added[id] then return end
        added[id] = true
        if facing == "up" then face = "normal" end
        table.insert(resourceList, { class = "Image", id = id, sections = "level", frames = poses[pose],
                                     cols = poses[pose],
                                     file = "art/patients/" .. kind .. "_" .. facing .. "_" .. pose .. "_" .. face ..
                                         ".png" })
    end
    for _, kind in ipairs({ "adult", "child" }) do
        for _, facing in ipairs({ "down", "up", "right" }) do
            local look = "patient_" .. kind .. "_" .. facing
            for pose in pairs(poses) do
                add(look .. "_" .. pose, kind, facing, pose, "normal")
                for face, suffix in pairs(faces) do
                    add(look .. "_" .. pose .. "_" .. face, kind, facing, pose, face)
                    if pose ~= "walk" then
                        add(look .. "_" .. pose .. "_" .. suffix, kind, facing, pose, suffixFace[suffix])
                        add(look .. "_" .. pose .. "_" .. suffix .. "_" .. face, kind, facing, pose, face)
                    end
                end
            end
            add(look, kind, facing, "idle", "normal")
            for face in pairs(faces) do add(look .. "_" .. face, kind, facing, "idle", face) end
        end
    end
end

-- Serving (content/tools/make_sounds.sh, make_floaters.py): the order
-- balloon's pop, the patients' eating loop, the floaters' coins that climb
-- a step with each floater of a payment, and the coin a floater throws,
-- turning over in four frames.
for _, name in ipairs({ "balloon_pops_up", "customer_eating_1_loop", "coin_1", "coin_2", "coin_3" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end
table.insert(resourceList, { class = "Image", id = "floater_coin", file = "art/floaters/floater_coin.png",
                             sections = "gamescene", frames = 4, cols = 4 })
-- The sparkle of a burst around a counter or a queue, flaring and fading in
-- four frames; asked for by its bare name.
table.insert(resourceList, { class = "Image", id = "sparkle", file = "art/floaters/sparkle.png",
                             sections = "gamescene", frames = 4, cols = 4 })

-- The shift's head-up display, its story widgets and the level-done
-- dialog's stars (content/tools/make_hud.py), drawn for a 1024-wide screen:
-- the band along the bottom, the menu button, the score bar with its star
-- marks, the clock (its dial, the part of the day gone by with the mask
-- that reveals it clockwise, and its hand with the hand's shadow), the
-- skip button and the story's speech balloon.
for _, entry in ipairs({
    { id = "hud_bar" },
    { id = "hud_menu", frames = 3, cols = 3 },
    { id = "score_bar_back" },
    { id = "score_bar" },
    { id = "star1", frames = 3, cols = 3 },
    { id = "level_done_star", frames = 3, cols = 3 },
    { id = "clock_frame" },
    { id = "clock_passed" },
    { id = "clock_pointer" },
    { id = "clock_pointer_shadow" },
    { id = "skip_story", frames = 3, cols = 3 },
    { id = "story_balloon" },
}) do
    entry.class = "Image"
    entry.file = "art/hud/" .. entry.id .. ".png"
    entry.sections = "gamescene"
    table.insert(resourceList, entry)
end
table.insert(resourceList, { class = "Mask", id = "clock_mask", alphaMask = "art/hud/clock_mask.png",
                             sections = "gamescene" })
-- The challenge bar (content/tools/make_challenge_bar.py): its panel and
-- circle, the empty and the filled progress ring with the two fill masks
-- (the alert's and the normal one), the step marks, the outcome marks and
-- the alert sign with its glow; and each challenge shift's icon, in the
-- section of its episode's room.
for _, id in ipairs({ "challenge_panel", "challenge_circle", "challenge_gutter", "challenge_ring",
                      "challenge_bracket", "challenge_bracket_full", "challenge_checkmark", "challenge_lost",
                      "alert", "alert_glow" }) do
    table.insert(resourceList, { class = "Image", id = id, file = "art/challenge/" .. id .. ".png",
                                 sections = "gamescene", createdWidth = 1024 })
end
for _, id in ipairs({ "challenge_fill", "challenge_fill_red" }) do
    table.insert(resourceList, { class = "Mask", id = id, alphaMask = "art/challenge/" .. id .. ".png",
                                 sections = "gamescene" })
end
for _, id in ipairs({ "challenge-icon2", "challenge-icon4", "challenge-icon5", "challenge-icon6" }) do
    table.insert(resourceList, { class = "Image", id = id, file = "art/challenge/" .. id .. "_ward.png",
                                 sections = "ward", createdWidth = 1024 })
end
-- Their sounds (content/tools/make_sounds.sh): a chime per star reached,
-- the start of a story and the end of a shift.
for _, name in ipairs({ "1star_score_reached", "2star_score_reached", "3star_score_reached", "ingamestorystarts",
                        "level_done" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end
-- The map's coin for each star a day celebrates, "coin1" to "coin3": the
-- serving coins' steps, under the names the map asks for.
for i = 1, 3 do
    table.insert(resourceList, { class = "Sound", id = "coin" .. i, file = "sounds/coin_" .. i .. ".ogg",
                                 sections = "sound" })
end

-- The ward's scenery on rails (content/tools/make_rails.py): the raccoon
-- standing, walking and stealing a glass, a bird flapping and gliding, and
-- the window the birds fly past.
for _, entry in ipairs({
    { "raccoon_idle", 2 }, { "raccoon_walk", 4 }, { "raccoon_steal", 2 }, { "bird_flap", 2 }, { "bird_glide", 2 },
    { "ward_window", 1 },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/rails/" .. entry[1] .. ".png",
                                 sections = "level", frames = entry[2], cols = entry[2] })
end

-- The first day's scenery (content/tools/make_scenery.py): the street's
-- three layers behind the wide window and its frame, the sliding door
-- opening and closing, the fern standing and swaying, the animals let in
-- one by one standing and walking, and the spotlight's frame.
for _, entry in ipairs({
    { "street_sky", 1 }, { "street_houses", 1 }, { "street_front", 1 }, { "street_window", 1 },
    { "door_open", 4 }, { "door_close", 4 }, { "fern", 1 }, { "fern_sway", 4 },
    { "cat_idle", 2 }, { "cat_walk", 4 }, { "mouse_idle", 2 }, { "mouse_walk", 4 },
    { "duckling_idle", 2 }, { "duckling_walk", 4 }, { "focus_spot", 1 },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/scenery/" .. entry[1] .. ".png",
                                 sections = "level", frames = entry[2], cols = entry[2] })
end
-- Their sounds (content/tools/make_sounds.sh): the door sliding open and
-- shut, and notes being taken.
for _, name in ipairs({ "lab_door_open", "lab_door_close", "take_notes" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end
-- The shift's music: a level plays "MUSIC_" and its music's name ("GAME")
-- with its mood added, and the bare name when no track has its mood. The
-- calm loop is the ward's everyday music, the tense one its rush.
for _, entry in ipairs({ { "MUSIC_GAME", "calm_loop" }, { "MUSIC_GAME_calm", "calm_loop" },
                         { "MUSIC_GAME_tense", "tense_loop" } }) do
    table.insert(resourceList, { class = "Stream", id = entry[1], file = "music/" .. entry[2] .. ".ogg",
                                 sections = "music" })
end

-- The episode map and the level start card (content/tools/make_map.py),
-- drawn at the map's own units (2048 wide): the pages, the days with their
-- stars, diamonds, glows, rings, locks and marks, the surprise boxes, pins,
-- clouds and the shop, the map's buttons and daily clock, and the card's
-- stars, rewards, rows and marks. The shop's coin is in "ui", the abilities
-- button in "map_ui".
for _, entry in ipairs({
    { id = "map_bg1" }, { id = "map_bg2" }, { id = "day_base" }, { id = "day_event_base" },
    { id = "day_challenge_base" }, { id = "day_star" }, { id = "day_diamond" }, { id = "day_diamond_challenge" },
    { id = "day_glow" }, { id = "day_challenge_glow" }, { id = "day_available_overlay" },
    { id = "day_event_available_overlay" }, { id = "day_challenge_available_overlay" }, { id = "day_lock" },
    { id = "day_mouse" }, { id = "surprisebox" }, { id = "surprisebox_open" },
    { id = "icon_questionmark" }, { id = "map_pin" }, { id = "map_cloud" }, { id = "button_shop" },
    { id = "fullshop_flag" }, { id = "map_trophy" }, { id = "map_metagame" }, { id = "map_menu" },
    { id = "map_arrow" }, { id = "daily_clock" }, { id = "daily_clock_passed" }, { id = "daily_pointer" },
    { id = "daily_pointer_little" }, { id = "little_diamond" }, { id = "ls_star" }, { id = "ls_star_empty" },
    { id = "ls_coin" }, { id = "ls_diamond" }, { id = "ls_diamond_empty" }, { id = "ls_plus" }, { id = "ls_box" },
    { id = "ls_row" }, { id = "ls_mouse" }, { id = "ls_reward" },
    { id = "rotating_coin", sections = "ui", frames = 8, cols = 8 },
    { id = "button_abilities", sections = "map_ui" },
}) do
    entry.class = "Image"
    entry.file = "art/map/" .. entry.id .. ".png"
    entry.sections = entry.sections or "map_scene"
    entry.createdWidth = 2048
    table.insert(resourceList, entry)
end
-- The map's button to the story room, where the decoration book opens.
table.insert(resourceList, { class = "Image", id = "map_storyroom", file = "art/map/map_storyroom.png",
                             sections = "map_scene", createdWidth = 2048 })
-- The decoratable room's items (content/tools/make_metagame.py), drawn at
-- the game's own units: each product's colours, the plain and the locked
-- looks, the shadows under them, and the twinkle over a decorated item.
for _, name in ipairs({ "s1_p1_c1", "s1_p1_c2", "s1_p1_shadow", "s2_basic", "s2_basic_shadow", "s2_p1_c1",
                        "s2_p1_c2", "s2_p1_shadow", "s3_locked", "s3_p1_c1", "s3_p1_c2", "s3_p1_shadow", "s4_p1_c1",
                        "s4_p1_shadow", "s5_p1_c1", "s5_p1_c2", "s5_p1_shadow", "s5_p2_c1", "s5_p2_c2",
                        "s5_p2_shadow", "s6_basic", "s6_basic_shadow", "s6_p1_c1", "s6_p1_c2", "s6_p1_shadow",
                        "room_wall", "room_glint" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/metagame/" .. name .. ".png",
                                 sections = "metagame", createdWidth = 2048 })
end
-- The room's decoration menu (the same script): each colour's icon, the
-- colour buttons' paint drops, the slots' and products' parts, the arrows,
-- the camera and the screenshot's logo.
for _, name in ipairs({ "icon_s1_p1_c1", "icon_s1_p1_c2", "icon_s2_p1_c1", "icon_s2_p1_c2", "icon_s3_p1_c1",
                        "icon_s3_p1_c2", "icon_s4_p1_c1", "icon_s5_p1_c1", "icon_s5_p1_c2", "icon_s5_p2_c1",
                        "icon_s5_p2_c2", "icon_s6_p1_c1", "icon_s6_p1_c2", "icon_c1", "icon_c2", "slot_frame",
                        "slot_locked_bg", "slot_new", "slot_edit", "slot_edit_icon", "slot_plate", "slot_lock",
                        "product_circle", "product_highlight", "price_tag", "color_highlight", "menu_bar",
                        "arrow_left", "arrow_right", "camera", "room_logo" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/metagame_ui/" .. name .. ".png",
                                 sections = "metagame_ui", createdWidth = 2048 })
end
-- The decoration book of the story room (content/tools/make_book.py): each
-- decoration's looks on sale, under the pointer, bought and in the
-- after-buying window, the pages' walls, and the padlock over a decoration
-- still locked.
for _, name in ipairs({ "deco_lamp", "deco_rug", "deco_clock", "deco_picture", "deco_fern" }) do
    for _, look in ipairs({ "_focus", "_highlight", "", "_full" }) do
        table.insert(resourceList, { class = "Image", id = name .. look, file = "art/book/" .. name .. look .. ".png",
                                     sections = "book", createdWidth = 2048 })
    end
end
for _, name in ipairs({ "book_wall1", "book_wall2" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/book/" .. name .. ".png", sections = "book",
                                 createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "lockerimage", file = "art/book/lockerimage.png",
                             sections = "shared", createdWidth = 2048, frames = 2, cols = 2 })
-- The padlock of a newly unlocked decoration springing open.
table.insert(resourceList, { class = "Sound", id = "meta_unlock_object", file = "sounds/meta_unlock_object.ogg",
                             sections = "sound" })
-- A page turned in the book, a decoration bought from it.
for _, name in ipairs({ "meta_turn_page", "meta_added" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end
-- The front end (content/tools/make_front_end.py): the title screen over the
-- map, the side menu's bar, the greyed add button, the
-- player list's names with the chosen one's frame and the settings' check
-- boxes.
for _, entry in ipairs({
    { "overlay_background", "front_end" }, { "overlay_heroine", "front_end" }, { "overlay_logo", "front_end" },
    { "side_bar", "front_end", 2048 }, { "player_frame", "front_end" },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/front_end/" .. entry[1] .. ".png",
                                 sections = entry[2], createdWidth = entry[3] })
end
for _, entry in ipairs({ { "player_slot", "front_end", 3 }, { "language_globe", "front_end", 3 },
                         { "settings_check", "front_end", 8 } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/front_end/" .. entry[1] .. ".png",
                                 sections = entry[2], frames = entry[3], cols = entry[3] })
end
-- The language choice (content/tools/make_language.py): a bubble per
-- language (normal, highlighted, pressed) and the frame of the chosen one.
-- The choice opens over any scene, so they are always there.
for _, code in ipairs({ "en", "de" }) do
    table.insert(resourceList, { class = "Image", id = "language_" .. code, file = "art/language/language_" .. code ..
                                 ".png", sections = "default", frames = 3, cols = 3 })
end
table.insert(resourceList, { class = "Image", id = "language_selection", file = "art/language/language_selection.png",
                             sections = "default" })
-- The minigames (content/tools/make_minigames.py), drawn at the game's own
-- units: the frame with the patients' portraits for its name tag, the
-- Bandaid game and the abilities screen; and their
-- sounds (content/tools/make_sounds.sh), named with and without a section,
-- as the frame and the games ask for them.
for _, entry in ipairs({
    { "minigame_panel" }, { "timebar" }, { "timebar_fill", 4 }, { "heart", 2 }, { "timebar_heart", 2 },
    { "checkbox", 2 }, { "right_mark" }, { "wrong_mark" }, { "ID_tagDefault" }, { "tutorial_button" },
    { "bandaid_tutorial" }, { "patient_adult_" }, { "patient_child_" },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/minigames/" .. entry[1] .. ".png",
                                 sections = "minigames", frames = entry[2], cols = entry[2], createdWidth = 2048 })
end
-- The order balloon's icon of a patient who comes for the Bandaid game.
table.insert(resourceList, { class = "Image", id = "icon#bandaid", file = "art/bandaid/icon_bandaid.png",
                             sections = "demo_icons", createdWidth = 2048 })
-- The order balloon's icons of the other minigames a patient may come for
-- (content/tools/make_order_icons.py; the laser, removal, serum and sore
-- spot games draw their own beside their pictures).
for _, id in ipairs({ "bloodpressure", "germmatch", "lung", "ultrasound", "vitamin", "xray", "yoga" }) do
    table.insert(resourceList, { class = "Image", id = "icon#" .. id, file = "art/order_icons/icon_" .. id .. ".png",
                                 sections = "demo_icons", createdWidth = 2048 })
end
-- The step "character" of a patient who asks for Velmira by name at a floor
-- marker (an order names it "#character"): the notes she takes there.
table.insert(resourceList, { class = "Image", id = "icon#character", file = "art/order_icons/icon_character.png",
                             sections = "demo_icons", createdWidth = 2048 })
-- What the inspector asks for that only the judge answers ("#ruling"): his
-- gavel, nothing the ward's stations make.
table.insert(resourceList, { class = "Image", id = "icon#ruling", file = "art/order_icons/icon_ruling.png",
                             sections = "demo_icons", createdWidth = 2048 })
table.insert(resourceList, { class = "Image", id = "for_movie", file = "art/minigames/for_movie.png",
                             sections = "room1", createdWidth = 2048 })
-- The germ game (content/tools/minigame_pictures/germmatch.py): five kinds
-- of germ, their dish and the counters' plate, and its tutorial page.
for _, name in ipairs({ "germ0", "germ1", "germ2", "germ3", "germ4", "germ_dish", "germ_plate" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/germmatch/" .. name .. ".png",
                                 sections = "germ_match_minigame", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "germmatch_tutorial", file = "art/minigames/germmatch_tutorial.png",
                             sections = "minigames", createdWidth = 2048 })
for _, entry in ipairs({ { "background" }, { "knee" }, { "bandaids1", 2 }, { "bandaids2", 2 }, { "shadow", 2 },
                         { "scratch", 2 }, { "plaster_box" } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/bandaid/" .. entry[1] .. ".png",
                                 sections = "bandaid_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
-- The Ultrasound and Vitamin games (content/tools/minigame_pictures/), their
-- tutorial pages beside the frame's, and the heartbeat the scan finds.
for _, entry in ipairs({ { "ultrasound_tutorial" }, { "vitamin_tutorial" } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/minigames/" .. entry[1] .. ".png",
                                 sections = "minigames", createdWidth = 2048 })
end
for _, entry in ipairs({ { "ultrasound_screen" }, { "scanner" }, { "baby" }, { "fetus_heart", 3 },
                         { "viewport", 2 }, { "radar" }, { "heartbeat", 4 }, { "heartbeat_static", 2 } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/ultrasound/" .. entry[1] .. ".png",
                                 sections = "ultrasound_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
local vitaminPictures = { "vitamin_table", "cresc_arrow", "desc_arrow", "vitamin_tray", "vitamin_slot_filled",
                          "vitamin_check" }
for number = 1, 12 do table.insert(vitaminPictures, "vitamin_" .. number) end
for _, name in ipairs(vitaminPictures) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/vitamin/" .. name .. ".png",
                                 sections = "vitamin_minigame", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Sound", id = "fetus_heartbeat", file = "sounds/fetus_heartbeat.ogg",
                             sections = "sound|default" })
local abilityPictures = { "abilities_panel", "ability_bar", "star", "plus_button", "abilities_close",
                          "gold_plate" }
for _, member in ipairs({ "dolven", "quib", "quenby", "holbrin" }) do
    table.insert(abilityPictures, member .. "_tab_open")
    table.insert(abilityPictures, member .. "_tab_closed")
end
for _, name in ipairs(abilityPictures) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/abilities/" .. name .. ".png",
                                 sections = "abilities", createdWidth = 2048 })
end
for _, name in ipairs({ "mini-game_pop-up", "pick_up_bandaid", "place_bandaid", "minigame_correct",
                        "minigame_incorrect", "minigame_successful", "minigame_unsuccessful" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg",
                                 sections = "sound|default" })
end
-- The Laser and Removal games (content/tools/minigame_pictures/laser.py and
-- removal.py): their play fields, tutorial pages and order icons, and the
-- laser's lock-on sound.
for _, entry in ipairs({ { "arm" }, { "keypad" }, { "tattoo", 2 }, { "head" }, { "glass" }, { "red_target" },
                         { "green_target" }, { "slider_bar" }, { "slider" }, { "led" }, { "green_light" } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/laser/" .. entry[1] .. ".png",
                                 sections = "laser_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
for _, entry in ipairs({ { "palm" }, { "splinter_h" }, { "splinter_v" }, { "arrow", 3 } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/removal/" .. entry[1] .. ".png",
                                 sections = "removal_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
for _, game in ipairs({ "laser", "removal" }) do
    table.insert(resourceList, { class = "Image", id = game .. "_tutorial",
                                 file = "art/minigames/" .. game .. "_tutorial.png", sections = "minigames",
                                 createdWidth = 2048 })
    table.insert(resourceList, { class = "Image", id = "icon#" .. game, file = "art/" .. game .. "/icon_" .. game .. ".png",
                                 sections = "demo_icons", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Sound", id = "tap_laser", file = "sounds/tap_laser.ogg", sections = "sound|default" })
-- The serum game and the sore spot game (content/tools/minigame_pictures/),
-- with their tutorial pages, their order balloons' icons and the vials' shake.
local serumPictures = { "vial_shadow", "syringe_back", "syringe_front", "serum", "green_mark", "serum_backdrop",
                        "lab_table" }
for _, colour in ipairs({ "blue", "yellow", "purple", "orange", "red", "green" }) do
    table.insert(serumPictures, "vial_" .. colour)
    table.insert(serumPictures, colour .. "_sign")
end
for _, name in ipairs(serumPictures) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/serummatch/" .. name .. ".png",
                                 sections = "serum_match_minigame", createdWidth = 2048 })
end
for _, name in ipairs({ "patient_back", "sore_spot", "magnifying_glass" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/sorespot/" .. name .. ".png",
                                 sections = "sore_spot_minigame", createdWidth = 2048 })
end
for _, game in ipairs({ "serummatch", "sorespot" }) do
    table.insert(resourceList, { class = "Image", id = game .. "_tutorial", file = "art/minigames/" .. game ..
                                 "_tutorial.png", sections = "minigames", createdWidth = 2048 })
    table.insert(resourceList, { class = "Image", id = "icon#" .. game, file = "art/" .. game .. "/icon_" .. game ..
                                 ".png", sections = "demo_icons", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Sound", id = "shake_vials", file = "sounds/shake_vials.ogg",
                             sections = "sound|default" })

-- The X-ray game (content/tools/minigame_pictures/xray.py): the two films
-- and the bones, each of two frames (out of place, set); its tutorial page;
-- its sounds.
for _, entry in ipairs({ { "film_hand" }, { "film_leg" }, { "radius", 2 }, { "ulna", 2 }, { "metacarpal", 2 },
                         { "phalanx", 2 }, { "femur", 2 }, { "patella", 2 }, { "tibia", 2 }, { "fibula", 2 } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/xray/" .. entry[1] .. ".png",
                                 sections = "xray_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "xray_tutorial", file = "art/minigames/xray_tutorial.png",
                             sections = "minigames", createdWidth = 2048 })
-- The Yoga game (content/tools/minigame_pictures/yoga.py): the heroine's and
-- the guide's parts, each a strip of its poses (heads and arms four, legs
-- three), the guide's parts once more in their "ok" look, the torsos and the
-- mat; its tutorial page; its sound.
local yogaPictures = { { "velmirra_torso" }, { "guide_torso" }, { "mat" } }
for _, figure in ipairs({ "velmirra", "guide", "guide_ok" }) do
    for _, part in ipairs({ { "head", 4 }, { "arm_left", 4 }, { "arm_right", 4 }, { "leg_left", 3 },
                            { "leg_right", 3 } }) do
        table.insert(yogaPictures, { figure .. "_" .. part[1], part[2] })
    end
end
for _, entry in ipairs(yogaPictures) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/yoga/" .. entry[1] .. ".png",
                                 sections = "yoga_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "yoga_tutorial", file = "art/minigames/yoga_tutorial.png",
                             sections = "minigames", createdWidth = 2048 })
for _, name in ipairs({ "pick_up_bone", "place_bone", "yoga_position" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg",
                                 sections = "sound|default" })
end
-- The blood pressure and listening games (content/tools/minigame_pictures):
-- their pictures, tutorial pages and sounds.
for _, entry in ipairs({ { "cuff", 4 }, { "pump" }, { "gauge" }, { "needle" }, { "lamp", 3 }, { "keypad" },
                         { "clipboard" } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/bloodpressure/" .. entry[1] .. ".png",
                                 sections = "bloodpressure_minigame", frames = entry[2], cols = entry[2],
                                 createdWidth = 2048 })
end
for _, name in ipairs({ "chest", "spot", "circle" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/lung/" .. name .. ".png",
                                 sections = "lung_minigame", createdWidth = 2048 })
end
for _, name in ipairs({ "bloodpressure_tutorial", "lung_tutorial" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/minigames/" .. name .. ".png",
                                 sections = "minigames", createdWidth = 2048 })
end
for _, name in ipairs({ "pump_pressed", "needle_twitch", "pressure_release", "stethescope_noise" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg",
                                 sections = "sound|default" })
end

-- The story's cut-scenes (content/tools/make_cinematics.py), drawn at the
-- game's own units: the hall and what moves in it, its door opened, the
-- tutorial steps' pointer, rail and trolley and the skip control (the black of the
-- letterbox bars is "for_movie" above); the cut-scenes' music
-- (content/tools/make_sounds.sh).
for _, name in ipairs({ "cine_ward_bg", "cine_ward_bg_blurint", "cine_ward_bg_blur", "cine_sun", "cine_nurse",
                        "cine_door_open", "cine_plant", "cine_pointer", "cine_pointer_hand", "cine_track",
                        "cine_trolley", "cine_arrow", "cine_skip" }) do
    -- The hall's blurred copies are drawn at half and a quarter of its size
    -- (make_cinematics.py) and shown at the hall's.
    local createdWidth = ({ cine_ward_bg_blurint = 1024, cine_ward_bg_blur = 512 })[name] or 2048
    table.insert(resourceList, { class = "Image", id = name, file = "art/cinematics/" .. name .. ".png",
                                 sections = "cine_ward", createdWidth = createdWidth })
end
table.insert(resourceList, { class = "Stream", id = "story_loop", file = "music/story_loop.ogg", sections = "music" })
-- The episode map's music (content/tools/make_sounds.sh): its own loop, and
-- in the second episode's room a warmer one.
for _, entry in ipairs({ { "MUSIC_main", "map_loop" }, { "MUSIC_main_room2", "map_room2_loop" } }) do
    table.insert(resourceList, { class = "Stream", id = entry[1], file = "music/" .. entry[2] .. ".ogg",
                                 sections = "music" })
end

-- Every other picture was drawn for a screen 1024 pixels wide. This stays
-- the last part of the file, so that it reaches every picture above.
for _, entry in ipairs(resourceList) do
    if entry.class == "Image" and entry.createdWidth == nil then entry.createdWidth = 1024 end
end


-- The cards around a shift (content/tools/make_cards.py), drawn at the
-- game's own units: the result card, the shift-closed notice, the episode
-- title card, and the trophy and product popups with the buttons, panels
-- and icons the code asks for by their own names.
for _, name in ipairs({ "card_back", "card_header", "card_window", "card_bar_back", "card_bar", "card_star_empty",
                        "card_star_glow", "card_counter", "coin_little", "card_check", "card_check_empty",
                        "card_mouse", "card_mouse_empty", "card_heroine_0", "card_heroine_1", "card_heroine_2",
                        "card_heroine_3", "card_heroine_failed", "episode_back" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/cards/" .. name .. ".png", sections = "cards",
                                 createdWidth = 2048 })
end
for _, entry in ipairs({
    { "card_star", "card_star", "cards", 2 },
    { "card_close", "card_close", "cards", 3 },
    -- The ui section's button: the cards' and the player list's.
    { "button", "button_ui", "ui", 3 },
    { "button_green", "button_green_ui", "ui", 3 },
    { "button_green_out", "button_green_out", "ui", 3 },
    { "trophee_prompt", "trophy_prompt", "ui", 1 },
    { "hint_trophy_popup", "product_prompt", "ui", 1 },
    { "diamond_little", "diamond_little", "shift_start_ui", 1 },
    { "diamond_empty_little", "diamond_empty_little", "shift_start_ui", 1 },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/cards/" .. entry[2] .. ".png",
                                 sections = entry[3], frames = entry[4], cols = entry[4], createdWidth = 2048 })
end
for n = 1, 18 do
    table.insert(resourceList, { class = "Image", id = "trophy_icon_" .. n, file = "art/cards/trophy_icon_" .. n .. ".png",
                                 sections = "trophies_ui", createdWidth = 2048 })
end
-- The daily challenge's card (content/tools/make_daily_dialog.py), drawn at
-- the game's own units: the pictures' frame, the heroes, the place and the
-- rules the daily challenges name (script/DailyChallenges.lua), the
-- countdown's dial with its hands and the mask that uncovers the time gone
-- by. Its diamonds still to be won are the cards' "diamond_empty_little".
for _, name in ipairs({ "daily_tile", "daily_hero_velmirra", "daily_hero_quenby", "daily_place_ward",
                        "daily_rule_pills", "daily_rule_beds", "daily_clock_face", "daily_clock_passed",
                        "daily_hand", "daily_hand_little" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/daily/" .. name .. ".png",
                                 sections = "daily_dialog", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Mask", id = "daily_clock_mask", alphaMask = "art/daily/daily_clock_mask.png",
                             sections = "daily_dialog" })
-- Their sounds: the closing jingle, a lost shift, the end of the count, the
-- found mouse and a trophy.
for _, name in ipairs({ "day_end", "level_failed", "money_count", "mouse_found", "trophy_unlocked" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end

-- The trophy room (content/tools/make_trophy_room.py), drawn at the game's
-- own units: the room, the lock of each trophy not yet won, the shine behind
-- the chosen one, the information box with its mark and the room's buttons;
-- the game-services button with the won trophies' icons. Its sound plays as
-- the room opens and as each new trophy appears.
for _, name in ipairs({ "trophy_room_bg", "trophy_shine", "trophy_text_box", "trophy_info_icon", "trophy_back",
                        "trophy_share" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/trophy_room/" .. name .. ".png",
                                 sections = "trophy_scene", createdWidth = 2048 })
end
for n = 1, 18 do
    table.insert(resourceList, { class = "Image", id = "trophy_icon_lock_" .. n,
                                 file = "art/trophy_room/trophy_icon_lock_" .. n .. ".png", sections = "trophy_scene",
                                 createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "button_gamecenter", file = "art/trophy_room/button_gamecenter.png",
                             sections = "trophies_ui", createdWidth = 2048 })
table.insert(resourceList, { class = "Sound", id = "trophy_popup", file = "sounds/trophy_popup.ogg", sections = "sound" })
-- The photos of the story's choices (content/tools/make_story_choice.py),
-- each named after the text id of the option it shows, in small letters.
for _, name in ipairs({ "story_choice_flowers", "story_choice_cabinet" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/story_choice/" .. name .. ".png",
                                 sections = "story_choice", createdWidth = 2048 })
end

-- The upgrade shop (content/tools/make_shop.py), drawn at the game's own
-- units: the room, its stations, tags and back button; the tag's coin and
-- the owned upgrade's tick are in "ui". Each room's upgrades show their
-- station as their preview in the item dialog ("room<N>_shop"). The coin
-- landing on a bought upgrade's tag chimes.
for _, name in ipairs({ "shop_room_bg", "shop_tag", "shop_back", "shop_hud_box", "shop_station_1", "shop_station_2",
                        "shop_station_3", "shop_station_4", "shop_station_5", "shop_station_6", "shop_station_7",
                        "shop_station_8" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/shop/" .. name .. ".png", sections = "shop",
                                 createdWidth = 2048 })
end
for _, name in ipairs({ "icon_coin", "checkbox_full" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/shop/" .. name .. ".png", sections = "ui",
                                 createdWidth = 2048 })
end
for room = 1, 2 do
    for n = 1, 8 do
        table.insert(resourceList, { class = "Image", id = "room" .. room .. "_shop" .. n .. "_preview",
                                     file = "art/shop/shop_station_" .. n .. ".png", sections = "room" .. room .. "_shop",
                                     createdWidth = 2048 })
    end
end
table.insert(resourceList, { class = "Sound", id = "buy_an_upgrade", file = "sounds/buy_an_upgrade.ogg",
                             sections = "sound" })
-- The ward's station shop (content/tools/make_ward_upgrades.py): the bought
-- looks of what it sells, one "_upgrade" per purchase (the stations in their
-- two frames), the wall clock and screen, each item's focus outline, the
-- price tag (affordable, too dear) and the sound of a purchase. They are
-- drawn at the size of the looks they replace, for a screen 1024 wide.
for _, entry in ipairs({
    { "pill_cabinet_upgrade", 2 }, { "water_dispenser_upgrade", 2 }, { "water_dispenser_upgrade_upgrade", 2 },
    { "water_dispenser_upgrade_upgrade_upgrade", 2 }, { "water_cooler_upgrade", 2 },
    { "water_cooler_upgrade_upgrade", 2 }, { "water_cooler_upgrade_upgrade_upgrade", 2 }, { "prop_plant_upgrade", 1 }, { "wall_clock", 1 },
    { "wall_clock_upgrade", 1 }, { "wall_screen", 1 }, { "wall_screen_upgrade", 1 }, { "pill_cabinet_focus", 1 },
    { "water_dispenser_focus", 1 }, { "plant_focus", 1 }, { "wall_clock_focus", 1 }, { "wall_screen_focus", 1 },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/ward_upgrades/" .. entry[1] .. ".png",
                                 sections = "level", frames = entry[2], cols = entry[2], createdWidth = 1024 })
end
table.insert(resourceList, { class = "Image", id = "upgrade_label", file = "art/ward_upgrades/upgrade_label.png",
                             sections = "shared", frames = 2, cols = 2, createdWidth = 1024 })
-- A purchase sounds the shop's "buy_an_upgrade" (above).

-- The choice before a shift and the photo moments
-- (content/tools/make_preshift.py, content/tools/make_sounds.sh):
-- the ward's tea trolley in its two looks, the pictures of its choices and
-- the icons of what a choice gives; the moment's floating camera, its gold
-- glow for the perfect moment and its timer bar; their sounds; the frame of
-- the screenshot preview.
for _, entry in ipairs({
    { "tea_trolley", "level", 1 }, { "tea_trolley_green", "level", 1 },
    { "tea-a", "ward_choices", 1 }, { "tea-b", "ward_choices", 1 },
    { "icon-calm", "shop", 1 }, { "icon-speed", "shop", 1 },
    { "floater", "moments", 1 }, { "perfect", "moments", 2 },
    { "floater_bar", "moments", 1 }, { "floater_bar_fill", "moments", 1 },
    { "photo_frame", "default", 1 },
}) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/preshift/" .. entry[1] .. ".png",
                                 sections = entry[2], frames = entry[3], cols = entry[3] })
end
for _, name in ipairs({ "rest_6_grab_present", "map_unlock_days", "for_memories_sparkles_loop",
                        "for_memories_photoflash" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "sound" })
end

-- The help pages, the staff's files and the more-games page
-- (content/tools/make_help_pages.py), drawn at the game's own units: the
-- pictures of the how-to-play list, named by their place in it ("1:help"
-- to "4:help"), and its scroll bar's knob; the staff's photos
-- ("character0:ui" to "character3:ui", in the order of the abilities
-- screen's tabs), their buttons, the open file and the abilities screen's
-- button to the files; the more-games picture.
for n = 1, 4 do
    table.insert(resourceList, { class = "Image", id = tostring(n), file = "art/help/page" .. n .. ".png",
                                 sections = "help", createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "scroll_knob", file = "art/help/scroll_knob.png", sections = "help",
                             frames = 3, cols = 3, createdWidth = 2048 })
for index = 0, 3 do
    table.insert(resourceList, { class = "Image", id = "character" .. index,
                                 file = "art/cast/character" .. index .. ".png", sections = "ui", createdWidth = 2048 })
end
for _, entry in ipairs({ { "cast_button_dolven", 3 }, { "cast_button_quib", 3 }, { "cast_button_quenby", 3 },
                         { "cast_button_holbrin", 3 }, { "cast_files", 3 }, { "cast_folder", 1 } }) do
    table.insert(resourceList, { class = "Image", id = entry[1], file = "art/cast/" .. entry[1] .. ".png",
                                 sections = "cast", frames = entry[2], cols = entry[2], createdWidth = 2048 })
end
-- The staff's row: its arrows and its dots, in a section of their own that
-- loads only when the files open.
for _, name in ipairs({ "cast_arrow_left", "cast_arrow_right", "cast_dot" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/cast/" .. name .. ".png",
                                 sections = "cast_row", frames = 3, cols = 3, createdWidth = 2048 })
end
table.insert(resourceList, { class = "Image", id = "more_games_card", file = "art/front_end/more_games_card.png",
                             sections = "front_end", createdWidth = 2048 })
-- The side menu's sounds as it pauses the game and lets it go on, and the
-- sound slider's clicks (content/tools/make_sounds.sh).
for _, name in ipairs({ "pause", "unpause", "slider_1", "slider_2", "slider_3" }) do
    table.insert(resourceList, { class = "Sound", id = name, file = "sounds/" .. name .. ".ogg", sections = "default" })
end
-- The end of the story and the credits' band (content/tools/make_end_game.py).
for _, name in ipairs({ "end_picture", "end_side_left", "end_side_right", "end_marquee", "end_panel",
                        "credits_back" }) do
    table.insert(resourceList, { class = "Image", id = name, file = "art/ending/" .. name .. ".png",
                                 sections = "front_end" })
end
-- The surprise boxes' windows and the card of our other game
-- (content/tools/make_boxes.py): the windows' frame, close button and the
-- opened box on the map; the card in its own section, by the game's name.
table.insert(resourceList, { class = "Image", id = "surprisebox_frame", file = "art/boxes/surprisebox_frame.png",
                             sections = "map_scene", createdWidth = 2048 })
table.insert(resourceList, { class = "Image", id = "button_close", file = "art/boxes/button_close.png",
                             sections = "map_scene", frames = 3, cols = 3, createdWidth = 2048 })
table.insert(resourceList, { class = "Image", id = "box_gift", file = "art/boxes/box_gift.png",
                             sections = "map_scene", createdWidth = 2048 })
table.insert(resourceList, { class = "Image", id = "muffin_morning", file = "art/boxes/muffin_morning.png",
                             sections = "cross_promotion", createdWidth = 2048 })
