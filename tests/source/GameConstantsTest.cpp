// The game's shared texts against the values the content and the save files
// use: every reader compares with these exactly, so a changed letter breaks
// levels and dialogs silently.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "source/cm/actors/CharacterStates.h"
#include "source/dialogs/FrontEndDialogConstants.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/SeatingConstants.h"
#include "source/scenes/SceneConstants.h"

namespace {

void ExpectTexts(const std::vector<KX::utf8string>& actual, const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i].Bytes(), expected[i]) << "entry " << i;
}

TEST(GameConstants, StateNames) {
    using namespace CustomerGroupState;
    ExpectTexts({CharacterState::Idle, CharacterState::Walking, CharacterState::Leaving},
                {"idle", "walking", "leaving"});
    ExpectTexts(
        {None, Lookout, WaitingAtLookout, WalkingToTable, WaitingAtDirtyTable, OrderingMenu, Thinking, Ordering, Eating,
         LookingForCounterPositionToPay, WaitingForTableClick, WalkingToCounterFromTable, WalkingToCounter,
         InQueueAtCounter, Paying, PayingAnimation, Leaving, ZQ},
        {"None", "Lookout", "WaitingAtLookout", "WalkingToTable", "WaitingAtDirtyTable", "OrderingMenu", "Thinking",
         "Ordering", "Eating", "LookingForCounterPositionToPay", "WaitingForTableClick", "WalkingToCounterFromTable",
         "WalkingToCounter", "InQueueAtCounter", "Paying", "PayingAnimation", "Leaving", "ZQ"});
    ExpectTexts({BedCustomerGroupState::AskCleanToOrder, BedCustomerGroupState::AskCleanToPay},
                {"AskCleanToOrder", "AskCleanToPay"});
    ExpectTexts({CarerCustomerGroupState::CalmBaby, CarerCustomerGroupState::HidingGesture,
                 CarerCustomerGroupState::WalkToActionPosition, CarerCustomerGroupState::WalkToCradle},
                {"CalmBaby", "HidingGesture", "WalkToActionPosition", "WalkToCradle"});
    ExpectTexts({GestureCustomerGroupState::HidingGesture, UntidyCustomerGroupState::Playing},
                {"HidingGesture", "Playing"});
}

TEST(GameConstants, LookupTablesAndResourceNames) {
    ExpectTexts({std::begin(kFocus9SliceTypes), std::end(kFocus9SliceTypes)}, {"Focus", "Angel", "Devil", "Custom"});

    ASSERT_EQ(std::size(kHintHelperRoles), 3u);
    const char* const keys[] = {"CLEANER", "ENTERTAINER", "RESTOCKER"};
    const char* const roles[] = {"cleaner", "entertainer", "restocker"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(kHintHelperRoles[i].key, keys[i]);
        EXPECT_STREQ(kHintHelperRoles[i].role, roles[i]);
    }

    using namespace DaySpriteResource;
    ExpectTexts({Base, ChallengeBase, EventBase, AvailableOverlay, ChallengeAvailableOverlay, Glow, ChallengeGlow,
                 Diamond, Lock, Mouse, Star},
                {"day_base:map_scene", "day_challenge_base:map_scene", "day_event_base:map_scene",
                 "day_available_overlay:map_scene", "day_challenge_available_overlay:map_scene", "day_glow:map_scene",
                 "day_challenge_glow:map_scene", "day_diamond:map_scene", "day_lock:map_scene", "day_mouse:map_scene",
                 "day_star:map_scene"});
    ExpectTexts({SurpriseBoxSpriteResource::ClosedAppearance, SurpriseBoxSpriteResource::OpenAppearance,
                 SurpriseBoxDialogResource::CloseButton},
                {"surprisebox:map_scene", "surprisebox:map_scene", "button_close:map_scene"});
}

}  // namespace
