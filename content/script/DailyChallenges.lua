-- The daily challenges, their heroes and when a challenge is replaced.
-- Made by content/tools/make_daily_challenges.py; run it again after a
-- change there.
forceHour = true  -- a new challenge every day at the hour below
startOnlyWithDialog = false  -- a challenge also starts while the daily dialog is closed
availabilityTime = 86400  -- seconds a challenge lasts when the hour is not forced
timeForNewHour = 10  -- local time at which the day's challenge changes
timeForNewMinute = 0
localNotificationScheduleDays = 3  -- kept for reminders; the demo sends none

dailychallenges = {
    {
        chId = "ward_daily_1",
        episodeId = 1,
        shiftId = 6,
        availableWhenCompleteEpisodeId = 0,
        availableWhenCompleteShiftId = 0,
        unavailableWhenCompleteEpisodeId = 0,
        unavailableWhenCompleteShiftId = 0,
        chImageId = "daily_rule_pills",
        locationImageId = "daily_place_ward",
        descriptionTextId = "CHALLENGE1_6",
    },
    {
        chId = "ward_daily_2",
        episodeId = 2,
        shiftId = 6,
        availableWhenCompleteEpisodeId = 1,
        availableWhenCompleteShiftId = 5,
        unavailableWhenCompleteEpisodeId = 0,
        unavailableWhenCompleteShiftId = 0,
        chImageId = "daily_rule_beds",
        locationImageId = "daily_place_ward",
        descriptionTextId = "CHALLENGE2_6",
    },
}

heroes = {
    {
        heroId = "velmirra",
        availableWhenCompleteEpisodeId = 0,
        availableWhenCompleteShiftId = 0,
        baseAnimation = "heroine",
        sectionAnimation = "level",
        heroImageId = "daily_hero_velmirra",
        unavailableForChallenges = {},
    },
    {
        heroId = "quenby",
        availableWhenCompleteEpisodeId = 1,
        availableWhenCompleteShiftId = 2,
        baseAnimation = "cleaner",
        sectionAnimation = "level",
        heroImageId = "daily_hero_quenby",
        unavailableForChallenges = { "ward_daily_1" },
    },
}
