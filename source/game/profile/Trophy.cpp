/*
 * Turns a trophy's state into the status number of the profile's upgrade of the same name: above 1
 * is achieved, exactly 3 is seen.
 */
#include "source/game/profile/Trophy.h"

#include "source/game/profile/Player.h"

bool Trophy::IsAchieved(Player& profile) const { return profile.GetUpgradeStatus(m_Name) > 1; }

bool Trophy::IsSeen(Player& profile) const { return profile.GetUpgradeStatus(m_Name) == 3; }

void Trophy::SetAchieved(Player& profile, bool achieved) const {
    if (achieved)
        profile.AddUpgrade(m_Name);
    else
        profile.SetUpgradeStatus(m_Name, 0);
}

void Trophy::SetSeen(Player& profile, bool seen) const { profile.SetUpgradeStatus(m_Name, seen ? 3 : 2); }
