-- The decoratable room: its items and what each can show. A level played in
-- the room has an object of each item's name; the room gives it the look the
-- player chose (pictures in the section "metagame", made by
-- content/tools/make_metagame.py).
--
-- An item "sN" has products "sN_pK", each in colours "sN_pK_cJ". A product
-- that costs nothing is the player's from the start and shows its first
-- colour; otherwise the item shows its plain look "sN_basic" when it has one,
-- or "sN_locked" until the day it waits for (visibleAfterRoom: the episode,
-- visibleAfterDay: its n-th day that is no challenge) is completed. A free
-- item (isFree) is never sold and stays out of the room until its day.

-- Only the objects are read: the class marks the room's items.
levelDesc = {
    objects = {
        { name = "s1", object = { class = "DiamondUnlockable", name = "s1" } },
        { name = "s2", object = { class = "DiamondUnlockable", name = "s2" } },
        { name = "s3", object = { class = "DiamondUnlockable", name = "s3" } },
        { name = "s4", object = { class = "DiamondUnlockable", name = "s4" } },
        { name = "s5", object = { class = "DiamondUnlockable", name = "s5" } },
        { name = "s6", object = { class = "DiamondUnlockable", name = "s6" } },
    },
}

metagameObjects = {
    -- The flower stand comes with the room, in its teal vase; its twinkle
    -- rises over the flowers.
    s1 = {
        visibleAfterRoom = 1, visibleAfterDay = 1,
        products = {
            { productName = "s1_p1", price = 0, reaction = "", particleX = 56, particleY = -12,
              colors = { "s1_p1_c1", "s1_p1_c2" } },
        },
    },
    -- The armchair: plain until the player has it upholstered.
    s2 = {
        visibleAfterRoom = 1, visibleAfterDay = 2,
        products = {
            { productName = "s2_p1", price = 3, reaction = "", particleX = 96, particleY = 20,
              colors = { "s2_p1_c1", "s2_p1_c2" } },
        },
    },
    -- The bookshelf waits under its dust sheet for the second week's third
    -- day.
    s3 = {
        visibleAfterRoom = 2, visibleAfterDay = 3,
        products = {
            { productName = "s3_p1", price = 5, reaction = "", particleX = 80, particleY = 20,
              colors = { "s3_p1_c1", "s3_p1_c2" } },
        },
    },
    -- The fish tank is a gift: it appears once the second week's first day
    -- is done.
    s4 = {
        visibleAfterRoom = 2, visibleAfterDay = 1, isFree = true,
        products = {
            { productName = "s4_p1", price = 0, reaction = "", particleX = 90, particleY = 10,
              colors = { "s4_p1_c1" } },
        },
    },
    -- The rug: round or long, each in two colours; the room shows none
    -- until one is bought, and the round one makes the room's twinkle hop
    -- when it arrives. It is the first place to decorate, open once the
    -- first day is done, the round one within the first challenge's reward.
    s5 = {
        visibleAfterRoom = 1, visibleAfterDay = 1,
        products = {
            { productName = "s5_p1", price = 2, reaction = "s5_arrives", particleX = 160, particleY = -20,
              colors = { "s5_p1_c1", "s5_p1_c2" } },
            { productName = "s5_p2", price = 4, reaction = "", particleX = 210, particleY = -20,
              colors = { "s5_p2_c1", "s5_p2_c2" } },
        },
    },
    -- The picture frame hangs empty until the first week's third day is
    -- done; then a seascape or green hills go in it.
    s6 = {
        visibleAfterRoom = 1, visibleAfterDay = 3,
        products = {
            { productName = "s6_p1", price = 3, reaction = "", particleX = 100, particleY = -10,
              colors = { "s6_p1_c1", "s6_p1_c2" } },
        },
    },
}
