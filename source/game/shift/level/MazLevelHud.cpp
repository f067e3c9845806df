// The level's head-up display, bar and menu bar: the named elements the
// level drives later, the shift's title, the corner widgets made from
// blueprints and the tutorial spotlight. Also how the level's grid and
// areas are built.

#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/cm/paths/Grid.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/story/Focus9Slice.h"
#include "source/scenes/GameScene.h"

namespace {

// Room kept free on both sides of the shift title inside its container.
constexpr float kTitleMargin = 10.0f;
// Index i means star i + 1 here, in the thresholds and in the level's own arrays; keep all of them
// in the same order.
constexpr const char* kStarIndicators[3] = {"1star_indicator", "2star_indicator", "3star_indicator"};
constexpr const char* kStarScores[3] = {"1star_score", "2star_score", "3star_score"};

// Gives an empty string while there is no application or data manager, so titles can be composed
// without checks.
KX::utf8string Text(const KX::utf8string& id) {
    KX::Application* app = GetApp();
    KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
    return data ? data->GetText(id) : KX::utf8string();
}

KX::utf8string GroupingSeparator() { return KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")); }

// The current shift's title in the HUD and in the menu bar.
struct ShiftTitle {
    // WriteShiftTitle reads this to centre the text and leave the number label alone.
    bool daily = false;
    KX::utf8string text;
    // Unused in a daily shift: its number stays as the HUD gave it.
    KX::utf8string number;
    KX::utf8string menuText;
};

// Works out the title afresh from the player's episode and shift; the HUD and the menu bar both
// call it, so the two agree. Without a player it falls back to episode 0, shift 0.
ShiftTitle CurrentShiftTitle() {
    const Player* player = GetCurrentGamePlayer();
    EpisodesConfig* episodes = EpisodesConfig::Current();
    const int episode = player ? player->GetEpisode() : 0;
    const int shift = player ? player->GetShift() : 0;
    ShiftTitle title;
    // Daily shifts come through this branch as well, so they are told apart first and return
    // before a number is looked up.
    if (player && MazLevel::IsCurrentChallengeShift(*player)) {
        title.daily = episodes && episodes->IsDailyShift(episode, shift);
        if (title.daily) {
            title.text = Text(KX::utf8string("DAILY_TITLE"));
            title.menuText = title.text;
            return title;
        }
        const int number = episodes->ChallengeNumberOf(episode, shift);  // a challenge shift has a configuration
        title.text = Text(KX::utf8string("CHALLENGE"));
        title.number = KX::FormatGroupedInteger(number, GroupingSeparator());
        title.menuText = title.text + " " + title.number;
        return title;
    }
    title.text = Text(KX::utf8string("EPISODE"));
    // Without a configuration the number shown is 0.
    title.number = KX::IntToString(episodes ? episodes->GetLevelNumber(episode, shift) : 0);
    // The room's text id is built from the episode: episode 4 looks up "TITLE_room4". If that
    // reads "Lobby", and the title is "Episode" with number 12, the menu shows "Lobby - Episode
    // 12".
    title.menuText =
        Text(KX::utf8string("TITLE_room") + KX::IntToString(episode)) + " - " + title.text + " " + title.number;
    return title;
}

// The result may be null, for want of a data manager, a blueprint or a sprite in it, so callers
// test it before use.
KX::SmartPtr<KX::Sprite> MakeBlueprint(const char* name) {
    KX::Application* app = GetApp();
    KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
    KX::SmartPtr<KX::GameNode> node = data ? data->CreateBlueprint(KX::utf8string(name)) : nullptr;
    return KX::SmartPtrCast<KX::Sprite>(node);
}

}  // namespace

// Extends the base grid with the description's flags and then with the level's blocked cells; a
// null grid from the base is passed on as it is.
KX::SmartPtr<Grid> MazLevel::CreateGrid(const KX::LuaVar& description) {
    KX::SmartPtr<Grid> grid = Level::CreateGrid(description);
    if (grid) {
        grid->ApplyFlags(description.Get("flags"));
        grid->LockBlockedCells(m_BlockedCells);
    }
    return grid;
}

void MazLevel::CreateAreas(const KX::LuaVar& description) {
    // Remembering the count means that only areas added by this call go to the ground layer; those
    // from an earlier call are not added twice.
    const int before = m_Areas.Count();
    Level::CreateAreas(description);
    for (int i = before; i < m_Areas.Count(); ++i) {
        if (m_GroundLayer) m_GroundLayer->AddChild(m_Areas[i].Get());
    }
}

// The base call must come first, because the lookups below search for the elements it builds.
// Layout runs after the texts, corner widgets and spotlight are in place.
void MazLevel::CreateGui(const KX::LuaVar& hudDescription, const KX::LuaVar& barDescription) {
    Level::CreateGui(hudDescription, barDescription);

    m_ChallengeBar = FindChild<ChallengeBar>(KX::utf8string("challenge_bar"), true);
    SetGlobalObject("challengeBar", m_ChallengeBar.Get());
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    // The bar is found in the level before it goes to the dialog layer. Without a scene or dialog
    // layer this step is skipped and the bar is still usable through its member.
    if (m_ChallengeBar && scene && scene->GetDialogLayer()) scene->GetDialogLayer()->AddChild(m_ChallengeBar.Get());

    m_MenuButton = FindChild<KX::Button>(KX::utf8string("menu"), true);
    // Has to be set before WriteShiftTitle, which writes the shift's number into this label.
    m_EpisodeValue = FindChild<KX::Label>(KX::utf8string("episode_value"), true);
    WriteShiftTitle();

    m_ScoreText = FindChild<KX::Label>(KX::utf8string("score_text"), true);
    m_ScoreValue = FindRequiredHudElement<KX::Label>("score_value");
    if (auto* value = dynamic_cast<KX::Label*>(m_ScoreValue.Get()))
        value->SetText(KX::FormatGroupedInteger(0, GroupingSeparator()));

    const int thresholds[3] = {star1Score, star2Score, star3Score};
    // For i = 1 this pairs "2star_indicator" and "2star_score" with star2Score.
    for (int i = 0; i < 3; ++i) {
        m_StarIndicators[i] = FindChild<KX::Sprite>(KX::utf8string(kStarIndicators[i]), true);
        m_StarScoreLabels[i] = FindRequiredHudElement<KX::Label>(kStarScores[i]);
        if (auto* label = dynamic_cast<KX::Label*>(m_StarScoreLabels[i].Get()))
            label->SetText(KX::FormatGroupedInteger(thresholds[i], GroupingSeparator()));
    }

    m_ScoreBar = FindRequiredHudElement<KX::Sprite>("score_bar");
    // UpdateClock passes these clock nodes on at each update.
    m_ClockFrame = FindChild<KX::Sprite>(KX::utf8string("clock_frame"), true);
    m_ClockFramePassed = FindChild<ThresholdSprite>(KX::utf8string("clock_frame_passed"), true);
    m_ClockPointer = FindChild<KX::Sprite>(KX::utf8string("clock_pointer"), true);
    m_ClockPointerShadow = FindChild<KX::Sprite>(KX::utf8string("clock_pointer_shadow"), true);

    CreateCornerWidgets();

    // The member holds the spotlight even when layer 11 does not exist and it is added nowhere.
    m_FocusSpotlight = new Focus9Slice();
    if (LevelLayer* layer = GetLayer(11)) layer->AddChild(m_FocusSpotlight.Get());

    Layout();
    // The labels already carry their thresholds, so showing them later needs no new text.
    SetStarScoresVisible(false);
}

// Writes the title, then fits it to its container. A missing title label ends it at once; a
// missing container only skips the fitting.
void MazLevel::WriteShiftTitle() {
    auto* text = FindRequiredHudElement<KX::Label>("episode_text");
    if (!text) return;
    const ShiftTitle title = CurrentShiftTitle();
    text->SetText(title.text);
    if (title.daily) {
        // A daily title has no number beside it, so the text is centred.
        text->SetAnchorKind(KX::AnchorPoint::Center);
    } else if (auto* value = dynamic_cast<KX::Label*>(m_EpisodeValue.Get())) {
        value->SetText(title.number);
    } else {
        ReportLayoutGapOnce(KX::utf8string("the HUD has no label \"episode_value\""));
    }

    // The title shrinks to fit its container and grows back once it fits.
    KX::GameNode* container = FindRequiredHudElement<KX::GameNode>("episode_container");
    if (!container) return;
    // Back to full size before measuring, or a title shrunk earlier would stay small after a
    // shorter text replaced it.
    text->SetUniformScale(1.0f);
    const float room = container->GetWidth() - kTitleMargin;
    const float width = text->GetWidth();
    // In a container 210 wide the room is 200, so a title 250 wide is scaled to 0.8. The test for
    // a positive width prevents a division by zero when the container is narrower than the margin
    // and the text is empty.
    if (width > room && width > 0.0f) text->SetUniformScale(room / width);
}

// With all blueprints present, the order after layer 3 is skip_minigame, skip_story,
// click_to_continue_minigame, click_to_continue. Changing the order of creation changes this
// order.
void MazLevel::CreateCornerWidgets() {
    // Each is linked in directly behind layer 3, so the last one made ends
    // up first.
    const auto linkBehindHud = [this](KX::Sprite* widget) {
        // Skipping null here lets each widget be passed on without a check of its blueprint.
        if (widget && m_Layer3) KX::GameNode::InsertAfter(m_Layer3.Get(), widget);
    };
    m_ClickToContinue = MakeBlueprint("click_to_continue");
    linkBehindHud(m_ClickToContinue.Get());
    m_ClickToContinueMinigame = MakeBlueprint("click_to_continue_minigame");
    linkBehindHud(m_ClickToContinueMinigame.Get());

    m_SkipStoryButton = MakeBlueprint("skip_story");
    if (auto* skip = dynamic_cast<KX::Button*>(m_SkipStoryButton.Get())) {
        skip->SetEnabled(false);
        // The handler lives in the button's own table: it holds the level weakly.
        KX::WeakPtr<MazLevel> level(this);
        skip->GetClickHandler().BindFunction([level]() {
            // The lock keeps the level alive during the skip; once the level is gone, a click does
            // nothing.
            if (KX::SmartPtr<MazLevel> held = level.Lock()) held->SkipAnimations();
        });
        // The blueprint's own scales are kept for later use of the button.
        m_SkipButtonScale = skip->GetScale();
        m_SkipButtonDownScale = skip->GetDownScale();
    } else if (m_SkipStoryButton) {
        // A plain sprite has no down scale and gets no click handler, so only its scale is kept.
        m_SkipButtonScale = m_SkipStoryButton->GetScale();
    } else {
        ReportLayoutGapOnce(KX::utf8string("there is no blueprint \"skip_story\"; the level has no skip buttons"));
    }
    linkBehindHud(m_SkipStoryButton.Get());

    // A second instance of the same blueprint, renamed so that a search by name can tell the two
    // apart. No click handler is bound to it here.
    m_SkipMinigameButton = MakeBlueprint("skip_story");
    if (m_SkipMinigameButton) {
        if (auto* skip = dynamic_cast<KX::Button*>(m_SkipMinigameButton.Get())) skip->SetEnabled(false);
        m_SkipMinigameButton->SetName(KX::utf8string("skip_minigame"));
    }
    linkBehindHud(m_SkipMinigameButton.Get());
}

// The base builds the bar first; the title is written only if there is one. The button lookups run
// either way and may leave null links.
void MazLevel::CreateMenuBar(const KX::LuaVar& description) {
    Level::CreateMenuBar(description);
    if (m_MenuBar) {
        if (auto* title = FindRequiredHudElement<KX::Label>("episode_choice_text"))
            title->SetText(CurrentShiftTitle().menuText);
    }
    m_ChoiceContinueButton = FindChild<KX::Button>(KX::utf8string("choice_continue"), true);
    m_MapButton = FindChild<KX::Button>(KX::utf8string("map"), true);
    m_ShopButton = FindChild<KX::Button>(KX::utf8string("shop"), true);
    if (auto* map = dynamic_cast<KX::Button*>(m_MapButton.Get())) {
        // As with the skip button, a weak link keeps the handler from holding the level alive.
        KX::WeakPtr<MazLevel> level(this);
        map->GetClickHandler().BindFunction([level]() {
            if (KX::SmartPtr<MazLevel> held = level.Lock()) held->OnMapButtonClicked();
        });
    }
}

// In a scene that is not a GameScene the click has no effect.
void MazLevel::OnMapButtonClicked() {
    if (auto* scene = dynamic_cast<GameScene*>(KX::Application::GetMainActiveScene())) scene->GoToMap(0);
}
