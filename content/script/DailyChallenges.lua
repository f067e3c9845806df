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
        chImageId = "pill_cabinet",
        locationImageId = "level_floor",
        descriptionTextId = "DAILY_WARD_1",
    },
    {
        chId = "ward_daily_2",
        episodeId = 2,
        shiftId = 6,
        availableWhenCompleteEpisodeId = 1,
        availableWhenCompleteShiftId = 5,
        unavailableWhenCompleteEpisodeId = 0,
        unavailableWhenCompleteShiftId = 0,
        chImageId = "prop_bed",
        locationImageId = "level_floor",
        descriptionTextId = "DAILY_WARD_2",
    },
}

heroes = {
    {
        heroId = "velmirra",
        availableWhenCompleteEpisodeId = 0,
        availableWhenCompleteShiftId = 0,
        baseAnimation = "heroine",
        sectionAnimation = "level",
        heroImageId = "heroine_down_idle",
        unavailableForChallenges = {},
    },
    {
        heroId = "quenby",
        availableWhenCompleteEpisodeId = 1,
        availableWhenCompleteShiftId = 2,
        baseAnimation = "cleaner",
        sectionAnimation = "level",
        heroImageId = "cleaner_down_idle",
        unavailableForChallenges = { "ward_daily_1" },
    },
}
