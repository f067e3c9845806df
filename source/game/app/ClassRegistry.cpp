/*
 * Builds the table that links class names, as strings, to the factories that create those classes,
 * and feeds it to the object factory at start-up. A row is made by PlainRow or SharedRow, with the
 * factory type as template argument, and carries a name and a registration function.
 * RegisterGameClasses walks the table from top to bottom and calls that function with the caller's
 * KX::ObjectFactory. It keeps no state of its own, so what is registered depends on the table
 * alone. The engine's own classes have to be registered first, because the Button row is meant to
 * replace one of them.
 */
#include "source/game/app/ClassRegistry.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "source/cm/actors/CallTask.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/ComplexTask.h"
#include "source/cm/actors/DirectionTask.h"
#include "source/cm/actors/FlyToTask.h"
#include "source/cm/actors/LuaTask.h"
#include "source/cm/actors/NavigateToTask.h"
#include "source/cm/actors/ParentingTask.h"
#include "source/cm/actors/PlayAnimationTask.h"
#include "source/cm/actors/QueueTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/TasksAnimation.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/feedback/BalloonDialog.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/Timer.h"
#include "source/cm/level/TriggerSystem.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/objects/QueueStation.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/objects/Station.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/cm/paths/Grid.h"
#include "source/dialogs/AbilitiesDialog.h"
#include "source/dialogs/CastDialog.h"
#include "source/dialogs/CreditsDialog.h"
#include "source/dialogs/CrossPromotionDialog.h"
#include "source/dialogs/DailyDialog.h"
#include "source/dialogs/EndGameDialog.h"
#include "source/dialogs/EpisodeDialog.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HowToPlayDialog.h"
#include "source/dialogs/LanguageDialog.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/dialogs/LevelStartDialog.h"
#include "source/dialogs/LoadingDialog.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/MazDialog.h"
#include "source/dialogs/MenuDialog.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/dialogs/NameInputDialog.h"
#include "source/dialogs/NoDiamondsDialog.h"
#include "source/dialogs/PlayerSelectDialog.h"
#include "source/dialogs/ProductChooser.h"
#include "source/dialogs/ProductUnlockedDialog.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/dialogs/SettingsDialog.h"
#include "source/dialogs/ShiftClosedDialog.h"
#include "source/dialogs/ShopItemDialog.h"
#include "source/dialogs/SurpriseBoxDialog.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/challenges/rules/checkout/CheckoutInTheEdgeChallenge.h"
#include "source/game/challenges/rules/checkout/ComboOnlyScoresChallenge.h"
#include "source/game/challenges/rules/checkout/CombosChainsBonusesChallenge.h"
#include "source/game/challenges/rules/checkout/DontCheckoutOnlyOneChallenge.h"
#include "source/game/challenges/rules/checkout/GetTipsChallenge.h"
#include "source/game/challenges/rules/checkout/MakeXChainCombosChallenge.h"
#include "source/game/challenges/rules/checkout/MakeXCheckoutCombosChallenge.h"
#include "source/game/challenges/rules/checkout/MinimumMoodForScoreChallenge.h"
#include "source/game/challenges/rules/checkout/NeedMoodToPayChallenge.h"
#include "source/game/challenges/rules/checkout/QuickBonusesChallenge.h"
#include "source/game/challenges/rules/checkout/QuickBonusesInaRowChallenge.h"
#include "source/game/challenges/rules/checkout/ScoreChallenge.h"
#include "source/game/challenges/rules/checkout/TipOnlyScoresChallenge.h"
#include "source/game/challenges/rules/checkout/TripleCombosChallenge.h"
#include "source/game/challenges/rules/conduct/AlternateTableAndCounterChallenge.h"
#include "source/game/challenges/rules/conduct/DontServeCategoryToCustomerTypeChallenge.h"
#include "source/game/challenges/rules/conduct/FirstComeFirstServeChallenge.h"
#include "source/game/challenges/rules/conduct/VIPChallenge.h"
#include "source/game/challenges/rules/events/BreakingAppliancesChallenge.h"
#include "source/game/challenges/rules/events/BreakingTablesChallenge.h"
#include "source/game/challenges/rules/events/EventChallenge.h"
#include "source/game/challenges/rules/flow/CustomerWavesChallenge.h"
#include "source/game/challenges/rules/flow/EntertainTotalChallenge.h"
#include "source/game/challenges/rules/flow/EntertainerFrenzyChallenge.h"
#include "source/game/challenges/rules/flow/KeepAllCustomersHappyChallenge.h"
#include "source/game/challenges/rules/flow/LimitedQueueLinesChallenge.h"
#include "source/game/challenges/rules/flow/MaxCustomersAtCounterChallenge.h"
#include "source/game/challenges/rules/flow/NoOneShouldLeaveAngry.h"
#include "source/game/challenges/rules/flow/StartMoodChallenge.h"
#include "source/game/challenges/rules/mice/CatchMiceChallenge.h"
#include "source/game/challenges/rules/mice/CleanXTablesInARowChallenge.h"
#include "source/game/challenges/rules/mice/FirstMouseFoundChallenge.h"
#include "source/game/challenges/rules/mice/KeepTablesCleanChallenge.h"
#include "source/game/challenges/rules/movement/DontDoAnythingForSecondsChallenge.h"
#include "source/game/challenges/rules/movement/DontStandStill.h"
#include "source/game/challenges/rules/movement/DontTravelDistanceChallenge.h"
#include "source/game/challenges/rules/movement/EarlyStarScoreChallenge.h"
#include "source/game/challenges/rules/movement/GetFirstStarInFirstHalfOfTheDayChallenge.h"
#include "source/game/challenges/rules/movement/HeroWalkSpeedChallenge.h"
#include "source/game/challenges/rules/movement/TiredHeroWalkingChallenge.h"
#include "source/game/challenges/rules/movement/TravelDistanceChallenge.h"
#include "source/game/challenges/rules/products/AlwaysUseTool.h"
#include "source/game/challenges/rules/products/CreateProductOfCategoryChallenge.h"
#include "source/game/challenges/rules/products/DontLetProductsMelt.h"
#include "source/game/challenges/rules/products/DontMakeXSameProductsInARow.h"
#include "source/game/challenges/rules/products/FreshProductsChallenge.h"
#include "source/game/challenges/rules/products/MakeAllProductsChallenge.h"
#include "source/game/challenges/rules/products/MakeNumProductsOfCategoryChallenge.h"
#include "source/game/challenges/rules/products/MakeXSameProductsInARowChallenge.h"
#include "source/game/challenges/rules/products/NoDecayOfCategoryChallenge.h"
#include "source/game/challenges/rules/products/OnlyOnePrepareOfIngredients.h"
#include "source/game/challenges/rules/serving/AssistDifferentCustomersChallenge.h"
#include "source/game/challenges/rules/serving/OnlyTablesGiveScore.h"
#include "source/game/challenges/rules/serving/ServeAngryTotalChallenge.h"
#include "source/game/challenges/rules/serving/ServeCustomerOfTypeChallenge.h"
#include "source/game/challenges/rules/serving/ServeCustomerOfTypeInaRowChallenge.h"
#include "source/game/challenges/rules/serving/ServeEcstaticEachTypeChallenge.h"
#include "source/game/challenges/rules/serving/ServeEcstaticTablesChallenge.h"
#include "source/game/challenges/rules/serving/ServeEcstaticTotalChallenge.h"
#include "source/game/challenges/rules/serving/ServeFullOrderOnlyChallenge.h"
#include "source/game/challenges/rules/serving/ServeProductOfCategoryChallenge.h"
#include "source/game/challenges/rules/serving/ServeTwoTablesFromSingleTrayChallenge.h"
#include "source/game/challenges/rules/stock/FullyStockedChallenge.h"
#include "source/game/challenges/rules/stock/MinimumStockChallenge.h"
#include "source/game/challenges/rules/stock/NoMistakesChallenge.h"
#include "source/game/challenges/rules/stock/OrderOnlyProductCategoriesChallenge.h"
#include "source/game/challenges/rules/stock/OrderOnlyStockProductsChallenge.h"
#include "source/game/challenges/rules/stock/RestockProductsChallenge.h"
#include "source/game/challenges/rules/stock/RestockWithinTime.h"
#include "source/game/challenges/rules/timed/AllYouCanEatPartyChallenge.h"
#include "source/game/challenges/rules/timed/CustomersChangeOrdersChallenge.h"
#include "source/game/challenges/rules/timed/DeliverXProductsAlreadyOnTrayChallenge.h"
#include "source/game/challenges/rules/timed/DontServeForSecondsChallenge.h"
#include "source/game/challenges/rules/timed/FullOrderOnTrayBeforeOrderChallenge.h"
#include "source/game/challenges/rules/timed/ServeCustomersInAMinuteChallenge.h"
#include "source/game/challenges/rules/timed/ServeNextCustomerWithinSeconds.h"
#include "source/game/challenges/rules/tray/BlockedTraySlotsChallenge.h"
#include "source/game/challenges/rules/tray/BrokenTrayChallenge.h"
#include "source/game/challenges/rules/tray/LimitedTrayChallenge.h"
#include "source/game/challenges/rules/tray/MysteryTrayChallenge.h"
#include "source/game/challenges/rules/tray/NrOfCategoryOnTrayChallenge.h"
#include "source/game/challenges/rules/tray/ProductsFallFromTrayChallenge.h"
#include "source/game/challenges/rules/tray/ServeFullTraysChallenge.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/hints/Hints.h"
#include "source/game/metagame/MetagameBuyDialog.h"
#include "source/game/metagame/MetagameMenu.h"
#include "source/game/metagame/Moment.h"
#include "source/game/metagame/OptionChooseDialog.h"
#include "source/game/metagame/UpgradeBuyDialog.h"
#include "source/game/metagame/UpgradeMenu.h"
#include "source/game/patients/BedCustomerGroup.h"
#include "source/game/patients/CarerCustomerGroup.h"
#include "source/game/patients/CrimeSceneMarkerCustomerGroup.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/GestureCustomerGroup.h"
#include "source/game/patients/UntidyCustomerGroup.h"
#include "source/game/places/Bed.h"
#include "source/game/places/BedQueue.h"
#include "source/game/places/Chair.h"
#include "source/game/places/Counter.h"
#include "source/game/places/CrimeSceneMarker.h"
#include "source/game/places/CrimeSceneMarkerQueue.h"
#include "source/game/places/FishingBoat.h"
#include "source/game/places/OrderingQueue.h"
#include "source/game/places/SpecialStationTable.h"
#include "source/game/places/SpecialStationWait.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableQueue.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/products/IngredientButton.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Step.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/GameStatistics.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/scenery/AnimatedObject.h"
#include "source/game/scenery/EventObject.h"
#include "source/game/scenery/FetchObject.h"
#include "source/game/scenery/InteractableObject.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/scenery/OnRailsObject.h"
#include "source/game/scenery/OnRailsObjectSelector.h"
#include "source/game/scenery/OnRailsTransition.h"
#include "source/game/scenery/OnRailsWaypoint.h"
#include "source/game/scenery/ParallaxLayer.h"
#include "source/game/scenery/ParallaxObject.h"
#include "source/game/scenery/Room.h"
#include "source/game/scenery/SenzorDoor.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/DropperObject.h"
#include "source/game/staff/EntertainTask.h"
#include "source/game/staff/ExitAllCharactersTask.h"
#include "source/game/staff/ExitTask.h"
#include "source/game/staff/FollowCharacter.h"
#include "source/game/staff/Hero.h"
#include "source/game/staff/Judge.h"
#include "source/game/staff/StationaryCharacter.h"
#include "source/game/staff/ZQ.h"
#include "source/game/story/Focus9Slice.h"
#include "source/game/story/PlayCinematicTask.h"
#include "source/game/story/RecordingFXTask.h"
#include "source/game/story/ZoomTask.h"
#include "source/minigames/Bandaid.h"
#include "source/minigames/BloodPressure.h"
#include "source/minigames/GermMatch.h"
#include "source/minigames/Laser.h"
#include "source/minigames/Lung.h"
#include "source/minigames/Minigame.h"
#include "source/minigames/Removal.h"
#include "source/minigames/SerumMatch.h"
#include "source/minigames/SoreSpot.h"
#include "source/minigames/Ultrasound.h"
#include "source/minigames/Vitamin.h"
#include "source/minigames/XRay.h"
#include "source/minigames/Yoga.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/GameScene.h"
#include "source/scenes/LoadingScene.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/MazScene.h"
#include "source/scenes/MetagameScene.h"
#include "source/scenes/ShopScene.h"
#include "source/scenes/SplashScene.h"
#include "source/scenes/SurpriseBoxSprite.h"
#include "source/scenes/SwipeSpriteLight.h"
#include "source/scenes/TrophyScene.h"
#include "source/scenes/VTMetagameScene.h"
#include "source/utils/SwipeSprite.h"
#include "source/utils/TypeLabel.h"

// The string is what the factory gets as the class name, and the compiler doesn't compare it with
// the template argument: renaming a C++ class leaves the old string in force until it is edited
// here. The array's size is fixed by kClassRegistrationCount, so a new row needs that count raised
// too. With one row too many the array doesn't compile; with one too few it does, and the last
// element is left value-initialized. Row order is registration order. PlainRow and SharedRow
// aren't interchangeable: the groups are marked by the comments inside, and node classes appear
// both before and after the shared ones.
const std::array<ClassRegistration, kClassRegistrationCount> kClassRegistry = {{
    // Node classes.
    PlainRow<TrophyScene::TrophySceneFactory>("TrophyScene"),
    PlainRow<MetagameScene::MetagameSceneFactory>("MetagameScene"),
    PlainRow<VTMetagameScene::VTMetagameSceneFactory>("VTMetagameScene"),
    PlainRow<LoadingScene::LoadingSceneFactory>("LoadingScene"),
    PlainRow<SplashScene::SplashSceneFactory>("SplashScene"),
    PlainRow<MapOverlay::MapOverlayFactory>("MapOverlay"),
    PlainRow<GameScene::GameSceneFactory>("GameScene"),
    PlainRow<ShopScene::ShopSceneFactory>("ShopScene"),
    PlainRow<MapScene::MapSceneFactory>("MapScene"),
    PlainRow<DaySprite::DaySpriteFactory>("DaySprite"),
    PlainRow<SurpriseBoxSprite::SurpriseBoxSpriteFactory>("SurpriseBoxSprite"),
    PlainRow<MazScene::MazSceneFactory>("MazScene"),
    PlainRow<MazDialog::MazDialogFactory>("MazDialog"),
    PlainRow<CreditsDialog::CreditsDialogFactory>("CreditsDialog"),
    PlainRow<EndGameDialog::EndGameDialogFactory>("EndGameDialog"),
    PlainRow<LoadingDialog::LoadingDialogFactory>("LoadingDialog"),
    PlainRow<MenuDialog::MenuDialogFactory>("MenuDialog"),
    PlainRow<SettingsDialog::SettingsDialogFactory>("SettingsDialog"),
    PlainRow<YesNoDialog::YesNoDialogFactory>("YesNoDialog"),
    PlainRow<ShiftClosedDialog::ShiftClosedDialogFactory>("ShiftClosedDialog"),
    PlainRow<EpisodeDialog::EpisodeDialogFactory>("EpisodeDialog"),
    PlainRow<HintDialog::HintDialogFactory>("HintDialog"),
    PlainRow<BalloonDialog::BalloonDialogFactory>("BalloonDialog"),
    PlainRow<HowToPlayDialog::HowToPlayDialogFactory>("HowToPlayDialog"),
    PlainRow<CastDialog::CastDialogFactory>("CastDialog"),
    PlainRow<ShopItemDialog::ShopItemDialogFactory>("ShopItemDialog"),
    PlainRow<NoDiamondsDialog::NoDiamondsDialogFactory>("NoDiamondsDialog"),
    PlainRow<LevelStartDialog::LevelStartDialogFactory>("LevelStartDialog"),
    PlainRow<ProductChooser::ProductChooserFactory>("ProductChooser"),
    PlainRow<LevelDoneDialog::LevelDoneDialogFactory>("LevelDoneDialog"),
    PlainRow<ScreenshotPreviewDialog::ScreenshotPreviewDialogFactory>("ScreenshotPreviewDialog"),
    PlainRow<SurpriseBoxDialog::SurpriseBoxDialogFactory>("SurpriseBoxDialog"),
    PlainRow<TypeLabel::TypeLabelFactory>("TypeLabel"),
    PlainRow<SwipeSprite::SwipeSpriteFactory>("SwipeSprite"),
    PlainRow<SwipeSpriteLight::SwipeSpriteLightFactory>("SwipeSpriteLight"),
    // The engine registered its button already; this registration replaces it.
    PlainRow<KX::Button::ButtonFactory>("Button"),
    PlainRow<OptionChooseDialog::OptionChooseDialogFactory>("OptionChooseDialog"),
    PlainRow<MazCharacter::MazCharacterFactory>("MazCharacter"),
    PlainRow<OnRailsObject::OnRailsObjectFactory>("OnRailsObject"),
    PlainRow<OnRailsObjectSelector::OnRailsObjectSelectorFactory>("OnRailsObjectSelector"),
    PlainRow<OnRailsWaypoint::OnRailsWaypointFactory>("OnRailsWaypoint"),
    PlainRow<OnRailsTransition::OnRailsTransitionFactory>("OnRailsTransition"),
    PlainRow<FollowCharacter::FollowCharacterFactory>("FollowCharacter"),
    PlainRow<DailyDialog::DailyDialogFactory>("DailyDialog"),
    PlainRow<NameInputDialog::NameInputDialogFactory>("NameInputDialog"),
    PlainRow<PlayerSelectDialog::PlayerSelectDialogFactory>("PlayerSelectDialog"),
    PlainRow<ProductUnlockedDialog::ProductUnlockedDialogFactory>("ProductUnlockedDialog"),
    PlainRow<WaitSpot::WaitSpotFactory>("WaitSpot"),
    PlainRow<InteractableObject::InteractableObjectFactory>("InteractableObject"),
    PlainRow<AnimatedObject::AnimatedObjectFactory>("AnimatedObject"),
    PlainRow<SenzorDoor::SenzorDoorFactory>("SenzorDoor"),
    PlainRow<MetagameBuyDialog::MetagameBuyDialogFactory>("MetagameBuyDialog"),
    PlainRow<LanguageDialog::LanguageDialogFactory>("LanguageDialog"),
    PlainRow<CrossPromotionDialog::CrossPromotionDialogFactory>("CrossPromotionDialog"),
    PlainRow<AbilitiesDialog::AbilitiesDialogFactory>("AbilitiesDialog"),
    // Shared classes.
    SharedRow<EpisodesConfig::EpisodesConfigFactory>("EpisodesConfig"),
    SharedRow<MazPlayer::MazPlayerFactory>("MazPlayer"),
    SharedRow<Task::TaskFactory>("Task"),
    SharedRow<CallTask::CallTaskFactory>("CallTask"),
    SharedRow<ComplexTask::ComplexTaskFactory>("ComplexTask"),
    SharedRow<ParentingTask::ParentingTaskFactory>("ParentingTask"),
    SharedRow<LuaTask::LuaTaskFactory>("LuaTask"),
    SharedRow<TasksAnimation::TasksAnimationFactory>("TasksAnimation"),
    SharedRow<WalkToTask::WalkToTaskFactory>("WalkToTask"),
    SharedRow<FlyToTask::FlyToTaskFactory>("FlyToTask"),
    SharedRow<NavigateToTask::NavigateToTaskFactory>("NavigateToTask"),
    SharedRow<DirectionTask::DirectionTaskFactory>("DirectionTask"),
    SharedRow<PlayAnimationTask::PlayAnimationTaskFactory>("PlayAnimationTask"),
    SharedRow<WorkTask::WorkTaskFactory>("WorkTask"),
    SharedRow<QueueTask::QueueTaskFactory>("QueueTask"),
    SharedRow<ExitTask::ExitTaskFactory>("ExitTask"),
    SharedRow<EntertainTask::EntertainTaskFactory>("EntertainTask"),
    SharedRow<ExitAllCharactersTask::ExitAllCharactersTaskFactory>("ExitAllCharactersTask"),
    SharedRow<ZoomTask::ZoomTaskFactory>("ZoomTask"),
    SharedRow<PlayCinematicTask::PlayCinematicTaskFactory>("PlayCinematicTask"),
    SharedRow<SetZoomTask::SetZoomTaskFactory>("SetZoomTask"),
    SharedRow<RemoveZoomTask::RemoveZoomTaskFactory>("RemoveZoomTask"),
    SharedRow<RecordingFXTask::RecordingFXTaskFactory>("RecordingFXTask"),
    SharedRow<Queue::QueueFactory>("Queue"),
    SharedRow<QueuePosition::QueuePositionFactory>("QueuePosition"),
    SharedRow<Order::OrderFactory>("Order"),
    SharedRow<Step::StepFactory>("Step"),
    SharedRow<Timer::TimerFactory>("Timer"),
    SharedRow<Animation::AnimationFactory>("Animation"),
    SharedRow<Event::EventFactory>("Event"),
    SharedRow<MazTrophyManager::MazTrophyManagerFactory>("MazTrophyManager"),
    SharedRow<MazDailyChallengesManager::MazDailyChallengesManagerFactory>("MazDailyChallengesManager"),
    SharedRow<GameStatistics::GameStatisticsFactory>("GameStatistics"),
    SharedRow<ChallengeManager::ChallengeManagerFactory>("ChallengeManager"),
    SharedRow<Challenge::ChallengeFactory>("Challenge"),
    SharedRow<BonusManager::BonusManagerFactory>("BonusManager"),
    SharedRow<NrOfCategoryOnTrayChallenge::NrOfCategoryOnTrayChallengeFactory>("NrOfCategoryOnTrayChallenge"),
    SharedRow<DontMakeXSameProductsInARow::DontMakeXSameProductsInARowFactory>("DontMakeXSameProductsInARow"),
    SharedRow<MakeXSameProductsInARowChallenge::MakeXSameProductsInARowChallengeFactory>(
        "MakeXSameProductsInARowChallenge"),
    SharedRow<ServeFullTraysChallenge::ServeFullTraysChallengeFactory>("ServeFullTraysChallenge"),
    SharedRow<ServeTwoTablesFromSingleTrayChallenge::ServeTwoTablesFromSingleTrayChallengeFactory>(
        "ServeTwoTablesFromSingleTrayChallenge"),
    SharedRow<CleanXTablesInARowChallenge::CleanXTablesInARowChallengeFactory>("CleanXTablesInARowChallenge"),
    SharedRow<TravelDistanceChallenge::TravelDistanceChallengeFactory>("TravelDistanceChallenge"),
    SharedRow<DontTravelDistanceChallenge::DontTravelDistanceChallengeFactory>("DontTravelDistanceChallenge"),
    SharedRow<NeedMoodToPayChallenge::NeedMoodToPayChallengeFactory>("NeedMoodToPayChallenge"),
    SharedRow<EventChallenge::EventChallengeFactory>("EventChallenge"),
    SharedRow<ScoreChallenge::ScoreChallengeFactory>("ScoreChallenge"),
    SharedRow<OnlyTablesGiveScore::OnlyTablesGiveScoreFactory>("OnlyTablesGiveScore"),
    SharedRow<FirstMouseFoundChallenge::FirstMouseFoundChallengeFactory>("FirstMouseFoundChallenge"),
    SharedRow<LimitedTrayChallenge::LimitedTrayChallengeFactory>("LimitedTrayChallenge"),
    SharedRow<ServeAngryTotalChallenge::ServeAngryTotalChallengeFactory>("ServeAngryTotalChallenge"),
    SharedRow<KeepAllCustomersHappyChallenge::KeepAllCustomersHappyChallengeFactory>("KeepAllCustomersHappyChallenge"),
    SharedRow<ServeCustomersInAMinuteChallenge::ServeCustomersInAMinuteChallengeFactory>(
        "ServeCustomersInAMinuteChallenge"),
    SharedRow<ServeFullOrderOnlyChallenge::ServeFullOrderOnlyChallengeFactory>("ServeFullOrderOnlyChallenge"),
    SharedRow<DontServeForSecondsChallenge::DontServeForSecondsChallengeFactory>("DontServeForSecondsChallenge"),
    SharedRow<DontDoAnythingForSecondsChallenge::DontDoAnythingForSecondsChallengeFactory>(
        "DontDoAnythingForSecondsChallenge"),
    SharedRow<DontStandStill::DontStandStillFactory>("DontStandStill"),
    SharedRow<GetFirstStarInFirstHalfOfTheDayChallenge::GetFirstStarInFirstHalfOfTheDayChallengeFactory>(
        "GetFirstStarInFirstHalfOfTheDayChallenge"),
    SharedRow<RestockProductsChallenge::RestockProductsChallengeFactory>("RestockProductsChallenge"),
    SharedRow<RestockWithinTime::RestockWithinTimeFactory>("RestockWithinTime"),
    SharedRow<FullOrderOnTrayBeforeOrderChallenge::FullOrderOnTrayBeforeOrderChallengeFactory>(
        "FullOrderOnTrayBeforeOrderChallenge"),
    SharedRow<QuickBonusesChallenge::QuickBonusesChallengeFactory>("QuickBonusesChallenge"),
    SharedRow<QuickBonusesInaRowChallenge::QuickBonusesInaRowChallengeFactory>("QuickBonusesInaRowChallenge"),
    SharedRow<CombosChainsBonusesChallenge::CombosChainsBonusesChallengeFactory>("CombosChainsBonusesChallenge"),
    SharedRow<TripleCombosChallenge::TripleCombosChallengeFactory>("TripleCombosChallenge"),
    SharedRow<ServeCustomerOfTypeChallenge::ServeCustomerOfTypeChallengeFactory>("ServeCustomerOfTypeChallenge"),
    SharedRow<ServeCustomerOfTypeInaRowChallenge::ServeCustomerOfTypeInaRowChallengeFactory>(
        "ServeCustomerOfTypeInaRowChallenge"),
    SharedRow<ServeEcstaticTotalChallenge::ServeEcstaticTotalChallengeFactory>("ServeEcstaticTotalChallenge"),
    SharedRow<ServeEcstaticTablesChallenge::ServeEcstaticTablesChallengeFactory>("ServeEcstaticTablesChallenge"),
    SharedRow<ServeEcstaticEachTypeChallenge::ServeEcstaticEachTypeChallengeFactory>("ServeEcstaticEachTypeChallenge"),
    SharedRow<ServeProductOfCategoryChallenge::ServeProductOfCategoryChallengeFactory>(
        "ServeProductOfCategoryChallenge"),
    SharedRow<CreateProductOfCategoryChallenge::CreateProductOfCategoryChallengeFactory>(
        "CreateProductOfCategoryChallenge"),
    SharedRow<MaxCustomersAtCounterChallenge::MaxCustomersAtCounterChallengeFactory>("MaxCustomersAtCounterChallenge"),
    SharedRow<DontServeCategoryToCustomerTypeChallenge::DontServeCategoryToCustomerTypeChallengeFactory>(
        "DontServeCategoryToCustomerTypeChallenge"),
    SharedRow<GetTipsChallenge::GetTipsChallengeFactory>("GetTipsChallenge"),
    SharedRow<MinimumStockChallenge::MinimumStockChallengeFactory>("MinimumStockChallenge"),
    SharedRow<FullyStockedChallenge::FullyStockedChallengeFactory>("FullyStockedChallenge"),
    SharedRow<NoDecayOfCategoryChallenge::NoDecayOfCategoryChallengeFactory>("NoDecayOfCategoryChallenge"),
    SharedRow<EntertainTotalChallenge::EntertainTotalChallengeFactory>("EntertainTotalChallenge"),
    SharedRow<MakeNumProductsOfCategoryChallenge::MakeNumProductsOfCategoryChallengeFactory>(
        "MakeNumProductsOfCategoryChallenge"),
    SharedRow<MakeAllProductsChallenge::MakeAllProductsChallengeFactory>("MakeAllProductsChallenge"),
    SharedRow<StartMoodChallenge::StartMoodChallengeFactory>("StartMoodChallenge"),
    SharedRow<OrderOnlyProductCategoriesChallenge::OrderOnlyProductCategoriesChallengeFactory>(
        "OrderOnlyProductCategoriesChallenge"),
    SharedRow<CatchMiceChallenge::CatchMiceChallengeFactory>("CatchMiceChallenge"),
    SharedRow<VIPChallenge::VIPChallengeFactory>("VIPChallenge"),
    SharedRow<BrokenTrayChallenge::BrokenTrayChallengeFactory>("BrokenTrayChallenge"),
    SharedRow<ProductsFallFromTrayChallenge::ProductsFallFromTrayChallengeFactory>("ProductsFallFromTrayChallenge"),
    SharedRow<EntertainerFrenzyChallenge::EntertainerFrenzyChallengeFactory>("EntertainerFrenzyChallenge"),
    SharedRow<AllYouCanEatPartyChallenge::AllYouCanEatPartyChallengeFactory>("AllYouCanEatPartyChallenge"),
    SharedRow<FirstComeFirstServeChallenge::FirstComeFirstServeChallengeFactory>("FirstComeFirstServeChallenge"),
    SharedRow<BreakingTablesChallenge::BreakingTablesChallengeFactory>("BreakingTablesChallenge"),
    SharedRow<BreakingAppliancesChallenge::BreakingAppliancesChallengeFactory>("BreakingAppliancesChallenge"),
    SharedRow<CustomerWavesChallenge::CustomerWavesChallengeFactory>("CustomerWavesChallenge"),
    SharedRow<TiredHeroWalkingChallenge::TiredHeroWalkingChallengeFactory>("TiredHeroWalkingChallenge"),
    SharedRow<ComboOnlyScoresChallenge::ComboOnlyScoresChallengeFactory>("ComboOnlyScoresChallenge"),
    SharedRow<OrderOnlyStockProductsChallenge::OrderOnlyStockProductsChallengeFactory>(
        "OrderOnlyStockProductsChallenge"),
    SharedRow<NoMistakesChallenge::NoMistakesChallengeFactory>("NoMistakesChallenge"),
    SharedRow<HeroWalkSpeedChallenge::HeroWalkSpeedChallengeFactory>("HeroWalkSpeedChallenge"),
    SharedRow<LimitedQueueLinesChallenge::LimitedQueueLinesChallengeFactory>("LimitedQueueLinesChallenge"),
    SharedRow<FreshProductsChallenge::FreshProductsChallengeFactory>("FreshProductsChallenge"),
    SharedRow<AlternateTableAndCounterChallenge::AlternateTableAndCounterChallengeFactory>(
        "AlternateTableAndCounterChallenge"),
    SharedRow<KeepTablesCleanChallenge::KeepTablesCleanChallengeFactory>("KeepTablesCleanChallenge"),
    SharedRow<MinimumMoodForScoreChallenge::MinimumMoodForScoreChallengeFactory>("MinimumMoodForScoreChallenge"),
    SharedRow<EarlyStarScoreChallenge::EarlyStarScoreChallengeFactory>("EarlyStarScoreChallenge"),
    SharedRow<ServeNextCustomerWithinSeconds::ServeNextCustomerWithinSecondsFactory>("ServeNextCustomerWithinSeconds"),
    SharedRow<DontLetProductsMelt::DontLetProductsMeltFactory>("DontLetProductsMelt"),
    SharedRow<OnlyOnePrepareOfIngredients::OnlyOnePrepareOfIngredientsFactory>("OnlyOnePrepareOfIngredients"),
    SharedRow<AlwaysUseTool::AlwaysUseToolFactory>("AlwaysUseTool"),
    SharedRow<TipOnlyScoresChallenge::TipOnlyScoresChallengeFactory>("TipOnlyScoresChallenge"),
    SharedRow<MakeXCheckoutCombosChallenge::MakeXCheckoutCombosChallengeFactory>("MakeXCheckoutCombosChallenge"),
    SharedRow<DontCheckoutOnlyOneChallenge::DontCheckoutOnlyOneChallengeFactory>("DontCheckoutOnlyOneChallenge"),
    SharedRow<NoOneShouldLeaveAngry::NoOneShouldLeaveAngryFactory>("NoOneShouldLeaveAngry"),
    SharedRow<MakeXChainCombosChallenge::MakeXChainCombosChallengeFactory>("MakeXChainCombosChallenge"),
    SharedRow<BlockedTraySlotsChallenge::BlockedTraySlotsChallengeFactory>("BlockedTraySlotsChallenge"),
    SharedRow<MysteryTrayChallenge::MysteryTrayChallengeFactory>("MysteryTrayChallenge"),
    SharedRow<CustomersChangeOrdersChallenge::CustomersChangeOrdersChallengeFactory>("CustomersChangeOrdersChallenge"),
    SharedRow<DeliverXProductsAlreadyOnTrayChallenge::DeliverXProductsAlreadyOnTrayChallengeFactory>(
        "DeliverXProductsAlreadyOnTrayChallenge"),
    SharedRow<CheckoutInTheEdgeChallenge::CheckoutInTheEdgeChallengeFactory>("CheckoutInTheEdgeChallenge"),
    SharedRow<AssistDifferentCustomersChallenge::AssistDifferentCustomersChallengeFactory>(
        "AssistDifferentCustomersChallenge"),
    // Node classes.
    PlainRow<SpriteExt::SpriteExtFactory>("SpriteExt"),
    PlainRow<Object::ObjectFactory>("Object"),
    PlainRow<Character::CharacterFactory>("Character"),
    PlainRow<Customer::CustomerFactory>("Customer"),
    PlainRow<StationaryCharacter::StationaryCharacterFactory>("StationaryCharacter"),
    PlainRow<CustomerGroup::CustomerGroupFactory>("CustomerGroup"),
    PlainRow<Station::StationFactory>("Station"),
    PlainRow<QueueStation::QueueStationFactory>("QueueStation"),
    PlainRow<Counter::CounterFactory>("Counter"),
    PlainRow<OrderingQueue::OrderingQueueFactory>("OrderingQueue"),
    PlainRow<TableQueue::TableQueueFactory>("TableQueue"),
    PlainRow<EventObject::EventObjectFactory>("EventObject"),
    PlainRow<Table::TableFactory>("Table"),
    PlainRow<Chair::ChairFactory>("Chair"),
    PlainRow<IngredientButton::IngredientButtonFactory>("IngredientButton"),
    PlainRow<Hero::HeroFactory>("Hero"),
    PlainRow<Judge::JudgeFactory>("Judge"),
    PlainRow<ZQ::ZQFactory>("ZQ"),
    PlainRow<Grid::GridFactory>("Grid"),
    PlainRow<Level::LevelFactory>("Level"),
    PlainRow<MazLevel::MazLevelFactory>("MazLevel"),
    PlainRow<FishingBoat::FishingBoatFactory>("FishingBoat"),
    PlainRow<Area::AreaFactory>("Area"),
    PlainRow<Room::RoomFactory>("Room"),
    PlainRow<TaskSystem::TaskSystemFactory>("TaskSystem"),
    PlainRow<TriggerSystem::TriggerSystemFactory>("TriggerSystem"),
    PlainRow<ChallengeBar::ChallengeBarFactory>("ChallengeBar"),
    PlainRow<ThresholdSprite::ThresholdSpriteFactory>("ThresholdSprite"),
    PlainRow<IngredientButton::IngredientButtonFactory>("IngredientButton"),
    PlainRow<Hints::HintsFactory>("Hints"),
    PlainRow<Tray::TrayFactory>("Tray"),
    PlainRow<OrderBalloon::OrderBalloonFactory>("OrderBalloon"),
    PlainRow<Object::ObjectFactory>("Object"),
    PlainRow<ParallaxObject::ParallaxObjectFactory>("ParallaxObject"),
    PlainRow<ParallaxLayer::ParallaxLayerFactory>("ParallaxLayer"),
    PlainRow<Moment::MomentFactory>("Moment"),
    PlainRow<Minigame::MinigameFactory>("Minigame"),
    PlainRow<Focus9Slice::Focus9SliceFactory>("Focus9Slice"),
    PlainRow<KX::BorderSprite::BorderSpriteFactory>("BorderSprite"),
    PlainRow<BedCustomerGroup::BedCustomerGroupFactory>("BedCustomerGroup"),
    PlainRow<BedQueue::BedQueueFactory>("BedQueue"),
    PlainRow<Bed::BedFactory>("Bed"),
    PlainRow<SpecialStationTable::SpecialStationTableFactory>("SpecialStationTable"),
    PlainRow<SpecialStationWait::SpecialStationWaitFactory>("SpecialStationWait"),
    PlainRow<CrimeSceneMarker::CrimeSceneMarkerFactory>("CrimeSceneMarker"),
    PlainRow<CrimeSceneMarkerCustomerGroup::CrimeSceneMarkerCustomerGroupFactory>("CrimeSceneMarkerCustomerGroup"),
    PlainRow<CrimeSceneMarkerQueue::CrimeSceneMarkerQueueFactory>("CrimeSceneMarkerQueue"),
    PlainRow<CarerCustomerGroup::CarerCustomerGroupFactory>("CarerCustomerGroup"),
    PlainRow<GestureCustomerGroup::GestureCustomerGroupFactory>("GestureCustomerGroup"),
    PlainRow<UntidyCustomerGroup::UntidyCustomerGroupFactory>("UntidyCustomerGroup"),
    PlainRow<DropperObject::DropperObjectFactory>("DropperObject"),
    PlainRow<CinematicManager::CinematicManagerFactory>("CinematicManager"),
    PlainRow<CinematicWindow::CinematicWindowFactory>("CinematicWindow"),
    PlainRow<CinematicObject::CinematicObjectFactory>("CinematicObject"),
    PlainRow<MinigameDialog::MinigameDialogFactory>("MinigameDialog"),
    PlainRow<SoreSpot::SoreSpotFactory>("SoreSpot"),
    PlainRow<BloodPressure::BloodPressureFactory>("BloodPressure"),
    PlainRow<XRay::XRayFactory>("XRay"),
    PlainRow<GermMatch::GermMatchFactory>("GermMatch"),
    PlainRow<Bandaid::BandaidFactory>("Bandaid"),
    PlainRow<Removal::RemovalFactory>("Removal"),
    PlainRow<SerumMatch::SerumMatchFactory>("SerumMatch"),
    PlainRow<Ultrasound::UltrasoundFactory>("Ultrasound"),
    PlainRow<Vitamin::VitaminFactory>("Vitamin"),
    PlainRow<Lung::LungFactory>("Lung"),
    PlainRow<Yoga::YogaFactory>("Yoga"),
    PlainRow<Laser::LaserFactory>("Laser"),
    PlainRow<MetagameMenu::MetagameMenuFactory>("MetagameMenu"),
    PlainRow<UpgradeMenu::UpgradeMenuFactory>("UpgradeMenu"),
    PlainRow<UpgradeBuyDialog::UpgradeBuyDialogFactory>("UpgradeBuyDialog"),
    PlainRow<MoodModifier::MoodModifierFactory>("MoodModifier"),
    PlainRow<FetchObject::FetchObjectFactory>("FetchObject"),
}};

// Call this once the engine has registered its classes and before anything asks the factory for
// one of the names above. If it ran before the engine, the engine's button would be registered
// after the Button row and the replacement would not hold. It works on the factory passed in and
// reports nothing back, so a caller can't tell from it how many rows were registered.
void RegisterGameClasses(KX::ObjectFactory& objects) {
    // Rows are taken by reference and in table order, which matters where a name occurs twice.
    // "Object" and "IngredientButton" each have two rows among the node classes, so each is
    // registered twice in one pass, both times with the same factory type. If the two rows of such
    // a pair were ever given different factories, their order in the table would come into play.
    for (const ClassRegistration& row : kClassRegistry) {
        // An element without a registration function is passed over, as calling an empty one would
        // fail. This is what lets the table be shorter than kClassRegistrationCount: if the count
        // were 3 and only 2 rows were written, the third element would have no function to call
        // and the loop would end after two registrations. The row's own name goes along as an
        // argument, so the function needs to know only the factory type it was made for.
        if (row.registerFactory) row.registerFactory(objects, row.name);
    }
}
