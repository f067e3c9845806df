-- What the ward's station shop sells (the group "ward", the layout id of
-- the ward's first day), in the order the shop lays it out. A purchase
-- adds "_upgrade" to the object's look: the pictures are drawn by
-- content/tools/make_ward_upgrades.py. A price tag sits tagx, tagy from the
-- centre of the item's button.
ShopUpgrades = ShopUpgrades or {}
ShopUpgrades.ward = {
    -- A plain station: one purchase, a cabinet with more shelves.
    { object = "pill_cabinet", price = 150, title = "UPGRADE_CABINET", description = "UPGRADE_CABINET_TEXT",
      tagx = 48, tagy = 150 },
    -- Three purchases, each a bigger jug; the second and third cost more.
    { object = "water_dispenser", upgrade_depth = 3, price = 200, title = "UPGRADE_DISPENSER",
      description = "UPGRADE_DISPENSER_TEXT", tagx = 28, tagy = 140,
      upgrade2 = { title = "UPGRADE_DISPENSER_MORE", description = "UPGRADE_DISPENSER_MORE_TEXT", price = 350 } },
    -- The potted plant calms the ward once bought.
    { object = "plant", price = 100, title = "UPGRADE_PLANT", description = "UPGRADE_PLANT_TEXT",
      tagx = 45, tagy = 170, mirror = true },
    -- The clock shows only once bought; the screen follows it and takes
    -- its place.
    { object = "wall_clock", price = 60, title = "UPGRADE_CLOCK", description = "UPGRADE_CLOCK_TEXT",
      tagx = 32, tagy = 80, invisible = true, upgrade = "wall_screen" },
    { object = "wall_screen", price = 250, title = "UPGRADE_SCREEN", description = "UPGRADE_SCREEN_TEXT",
      tagx = 52, tagy = 80, invisible = true },
}
