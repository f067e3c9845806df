/*
 * Drives the map screen, where the player scrolls between episode pages, picks a day and starts
 * its shift. OnCreate builds one page per configured episode and looks up the HUD, clock and
 * scroller, and Layout fits them to the window. Tick then keeps the clock and counters current by
 * reading the player each frame. A day click makes that day the player's current level and opens a
 * start card, and the command "start_game" later sends that same level to the game scene. Dialogs
 * are mostly created on the application's active scene, while the menu overlay belongs to the map
 * itself and takes over input while the HUD fades.
 */
#include "source/scenes/MapScene.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/Message.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/PlayerManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/dialogs/CrossPromotionDialog.h"
#include "source/dialogs/DailyDialog.h"
#include "source/dialogs/LevelStartDialog.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/hints/HintArrowDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/ShiftInfo.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/SwipeSpriteLight.h"

namespace {

constexpr const char* kLevelStart = "levelStart";
// Enter (KX::KeyCode).
constexpr int kEnterKey = 5;

// Does nothing when there is no application or no scene manager, so callers need no check of their
// own. The meaning of the two numbers depends on the target scene: StartShift passes episode and
// shift, while "trophy" and "map" get zeros.
void GoTo(const char* scene, int param1, int param2) {
    KX::Application* application = KX::Application::GetMain();
    if (KX::SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr)
        scenes->GotoScene(KX::utf8string(scene), param1, param2);
}

// The scene's level start cards on show. A card still hiding after an
// earlier click is passed over: were it taken for the card, the card on show
// would stay open beside a new one.
std::vector<KX::SmartPtr<KX::Dialog>> ShownCards(const KX::Scene& scene) {
    // The result holds its own references to the cards, so a caller can close cards while walking
    // over it without disturbing the scene's dialog list.
    std::vector<KX::SmartPtr<KX::Dialog>> shown;
    for (const KX::SmartPtr<KX::Dialog>& dialog : scene.GetDialogs())
        if (dialog->GetName() == kLevelStart && dialog->GetState() == KX::Dialog::kStateShown) shown.push_back(dialog);
    return shown;
}

// The day button behind a Lua value (its table), or null.
DaySprite* DayOf(const KX::LuaVar& value) {
    // A card without a "source" entry, or with one that is not a day button, gives null here, and
    // OnDayClick then leaves that card alone.
    DaySprite* day = nullptr;
    return value.TryToObject(day) ? day : nullptr;
}

}  // namespace

// The name has to match the one RegisterLuaClass defines, since it ties this object to that Lua
// class.
MapScene::MapScene() { BindLuaClass("MapScene"); }

MapScene::~MapScene() {
    m_LittleDiamonds.Clear();
    m_DailyClock = DailyClock();
    m_DailyDialog = nullptr;
    m_NoDiamondsDialog = nullptr;
    // The blink is cancelled before its reference is dropped. Resetting the pointer alone would
    // not stop it, because the animation tree may hold a reference of its own to a running
    // modifier.
    KX::AnimTree::CancelModifier(m_GlowBlink);
    m_GlowBlink.reset();
    m_DiamondAttention.reset();
    m_Episodes.Clear();
    m_Scroll = nullptr;
    m_MapOverlay = nullptr;
}

KX::Pointf MapScene::WindowSize() const {
    const KX::Pointf window = GameWindowUnitSize();
    // Without a window the map keeps the size it is drawn for.
    return window.x > 0.0f && window.y > 0.0f ? window : KX::Pointf(kMapWidth, kMapHeight);
}

// Episodes count from 1 and the array from 0, so episode 1 is entry 0. With 5 pages, 0 and 6 both
// give null, which callers use as the sign that there is no such page.
EpisodeSprite* MapScene::GetEpisode(int episode) const {
    if (episode < 1 || episode > m_Episodes.Count()) return nullptr;
    return m_Episodes[episode - 1].Get();
}

// ---------------------------------------------------------------------------
// Creation, show and layout

void MapScene::OnCreate() {
    MazScene::OnCreate();
    m_Scroll = KX::SmartPtr<SwipeSpriteLight>(FindRequiredChild<SwipeSpriteLight>("scroll"));
    if (m_Scroll) {
        // The scroller keeps this callback, so it captures the map weakly. A strong reference
        // would have map and scroller keep each other alive, and a plain pointer could be used
        // after the map is gone.
        KX::WeakPtr<MapScene> self(this);
        m_Scroll->SetStopChangedCallback([self](int stop, bool started) {
            if (KX::SmartPtr<MapScene> map = self.Lock()) map->OnScrollChanged(stop, started);
        });
    }
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = config ? config->GetEpisodeCount() : 0;
    // Emptied first so that creating the scene again does not append a second set of pages, which
    // would break the match between episode number and position that GetEpisode relies on.
    m_Episodes.Clear();
    for (int i = 0; i < episodes; ++i) {
        KX::SmartPtr<EpisodeSprite> page(new EpisodeSprite());
        // The tag is the episode number, counted from 1. OnDayClick reads it back to learn which
        // episode was clicked, so it has to agree with the page's place in m_Episodes.
        page->SetTag(i + 1);
        m_Episodes.PushBack(page);
        // The pages need the scroller; without it they are kept but not shown.
        if (m_Scroll) m_Scroll->AddChild(page.Get());
    }

    m_ChapterTitle = KX::SmartPtr<KX::Sprite>(FindChild<KX::Sprite>(KX::utf8string("chapterTitle"), true));
    m_HudCounterGroup = KX::SmartPtr<KX::Sprite>(FindChild<KX::Sprite>(KX::utf8string("hud_counter_group"), true));
    if (m_HudCounterGroup) {
        m_DiamondButton =
            KX::SmartPtr<KX::Button>(m_HudCounterGroup->FindChild<KX::Button>(KX::utf8string("hud_diamond"), true));
        KX::GameNode* coins = m_HudCounterGroup->FindChild(KX::utf8string("hud_coins"), true);
        if (m_DiamondButton) {
            m_DiamondLabel =
                KX::SmartPtr<KX::Label>(m_DiamondButton->FindChild<KX::Label>(KX::utf8string("label"), true));
            m_DiamondCount = KX::SmartPtr<KX::Label>(
                m_DiamondButton->FindChild<KX::Label>(KX::utf8string("hud_diamonds_label"), true));
        }
        if (coins) m_CoinsLabel = KX::SmartPtr<KX::Label>(coins->FindChild<KX::Label>(KX::utf8string("label"), true));
        m_DiamondPlusButton =
            KX::SmartPtr<KX::Button>(m_HudCounterGroup->FindChild<KX::Button>(KX::utf8string("diamond_plus"), true));
        KX::Application* application = KX::Application::GetMain();
        // Only a Lua boolean true switches playtest on. A missing global, a number or a string
        // counts as off, as does having no application.
        const KX::LuaVar playtest =
            application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string("doPlaytest"))) : KX::LuaVar();
        const bool doPlaytest = playtest.IsBoolean() && playtest.ToBoolean();
        KX::WeakPtr<MapScene> self(this);
        auto plus = [self]() {
            if (KX::SmartPtr<MapScene> map = self.Lock()) map->OnDiamondPlusClick();
        };
        if (m_DiamondPlusButton) {
            m_DiamondPlusButton->GetClickHandler().BindFunction(plus);
            m_DiamondPlusButton->SetEnabled(true);
        }
        m_DiamondIcon =
            KX::SmartPtr<KX::Button>(m_HudCounterGroup->FindChild<KX::Button>(KX::utf8string("icon"), true));
        // In playtest the icon gets no click handler here, while the plus button above keeps its
        // own. Both otherwise share one handler, so the two ways of opening the dialog behave the
        // same.
        if (m_DiamondIcon && !doPlaytest) m_DiamondIcon->GetClickHandler().BindFunction(plus);
        if (m_DiamondButton) m_DiamondButton->SetEnabled(false);
        // Fills the labels right away, so they already hold the player's amounts before the first
        // Tick.
        ShowCounters();
        m_HudCounterGroup->SetVisible(false);
    }
    m_DailyClock.seconds = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("timeS"));
    m_DailyClock.minutes = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("timeM"));
    m_DailyClock.hours = KX::SmartPtr<KX::Label>(FindRequiredChild<KX::Label>("timeH"));
    m_DailyClock.pointer = KX::SmartPtr<KX::Sprite>(FindRequiredChild<KX::Sprite>("clock_pointer"));
    m_DailyClock.pointerLittle = KX::SmartPtr<KX::Sprite>(FindRequiredChild<KX::Sprite>("clock_pointer_little"));
    m_DailyClock.passedRing = KX::SmartPtr<ThresholdSprite>(FindRequiredChild<ThresholdSprite>("clock_frame_passed"));
    // Looks for little_diamond_1 to little_diamond_3. A sprite that is not found still takes its
    // place as a null entry, so entry 0 always belongs to number 1, and code using the list has to
    // check for null.
    m_LittleDiamonds.Clear();
    for (int i = 1; i <= 3; ++i) {
        m_LittleDiamonds.PushBack(KX::SmartPtr<KX::Sprite>(
            FindChild<KX::Sprite>(KX::utf8string(("little_diamond_" + std::to_string(i)).c_str()), true)));
    }
    if (auto* abilities = FindRequiredChild<KX::Button>("abilities")) {
        KX::WeakPtr<MapScene> self(this);
        abilities->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MapScene> map = self.Lock()) map->OnAbilitiesClick();
        });
        abilities->SetEnabled(true);
        abilities->SetImage(KX::GetImageResource(KX::utf8string("button_abilities:map_ui")));
    }
}

// Places things from the current window size, so it can be run again whenever that size or the set
// of dialogs changes; both overlay methods call it too.
void MapScene::Layout() {
    MazScene::Layout();
    const KX::Pointf window = WindowSize();
    const float w = window.x;
    const float h = window.y;
    StretchToSize(w, h);
    if (m_Scroll) {
        // The scroller scales by width alone, and the height left over is shared out with a little
        // more above than below. At half of kMapWidth, s is 0.5 and y is (h - 0.5h) * 0.5 * 1.2 =
        // 0.3h, where exact centring would give 0.25h.
        const float s = w / kMapWidth;
        m_Scroll->SetUniformScale(s);
        m_Scroll->SetY((h - h * s) * 0.5f * 1.2f);
        m_Scroll->SetNeedlePosition(w * 0.5f);
    }
    auto* trophy = FindChild<KX::Sprite>(KX::utf8string("trophy"), true);
    // The trophy has to be moved before the metagame button, which is placed at the trophy's left
    // edge. Read the other way round, GetLeft would return the edge from the previous layout.
    // Without a trophy the button takes the window's right edge instead.
    if (trophy) trophy->SetLocation(w, 0.0f);
    if (auto* metagame = FindChild<KX::Sprite>(KX::utf8string("metagame"), true))
        metagame->SetLocation(trophy ? trophy->GetLeft() : w, 0.0f);
    if (auto* right = FindChild(KX::utf8string("scrollRight"), true)) right->SetX(w - 10.0f);
    if (auto* left = FindChild(KX::utf8string("scrollLeft"), true)) left->SetX(10.0f);
    if (m_HudCounterGroup) m_HudCounterGroup->SetX(w * 0.5f);
}

void MapScene::OnDeactivate() {
    // The scene's own animations end here; the map keeps listening.
    KX::Scene::OnDeactivate();
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) root->MarkChildrenDone();
}

// ---------------------------------------------------------------------------
// Frames

void MapScene::Tick(int elapsedMs) {
    MazScene::Tick(elapsedMs);
    // A value above zero is a running countdown. With 30 ms left, a 40 ms frame brings it to -10
    // and shows the markers; from then on the outer test fails, so they are shown once per
    // countdown.
    if (m_DayMarkerCountdown > 0) {
        m_DayMarkerCountdown -= elapsedMs;
        if (m_DayMarkerCountdown <= 0) ShowDayMarkers();
    }
    // Looks on the active scene rather than on this one, because that is where OnDayClick creates
    // the card. A card found there but not visible is shown again.
    if (KX::Scene* active = KX::Application::GetMainActiveScene()) {
        KX::SmartPtr<KX::Dialog> card = active->FindDialog(KX::utf8string(kLevelStart));
        if (card && !card->IsVisible()) card->Show();
    }
    UpdateDailyTimer();
    ShowCounters();
}

// Without a player the labels keep their last text. The diamond amount goes to two labels, either
// of which may be missing from the layout.
void MapScene::ShowCounters() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    // Whatever spent or gave them (a dialog over the map, a box, a room
    // left), the counters show what the player holds now.
    const KX::utf8string diamonds = KX::IntToString(player->GetDiamonds());
    const KX::utf8string coins = KX::IntToString(player->GetMoney());
    for (KX::Label* label : {m_DiamondLabel.Get(), m_DiamondCount.Get()})
        if (label) label->SetText(diamonds);
    if (m_CoinsLabel) m_CoinsLabel->SetText(coins);
}

// Points arrows at the newest unlocked shift and the one just before it. Both day buttons must
// exist on the page of the unlocked episode, otherwise neither arrow appears. With shift 4
// unlocked, "storyDay" points at day 4 and "challengeDay" at day 3.
void MapScene::ShowDayMarkers() {
    Player* player = GetCurrentGamePlayer();
    EpisodeSprite* page = player ? GetEpisode(player->GetUnlockedEpisode()) : nullptr;
    if (!page) return;
    const int shift = player->GetUnlockedShift();
    DaySprite* story = page->GetDay(shift);
    DaySprite* challenge = page->GetDay(shift - 1);
    if (!story || !challenge) return;
    struct Marker {
        DaySprite* day;
        const char* name;
        float x;
        float y;
    } const markers[] = {{challenge, "challengeDay", -90.0f, -20.0f}, {story, "storyDay", -110.0f, -30.0f}};
    for (const Marker& marker : markers)
        Hints::CreateHintArrow(KX::utf8string(marker.name), HintArrowDescription::kDown, marker.day,
                               KX::Pointf(marker.x, marker.y), true);
}

void MapScene::RemoveDayMarkers() {
    // Also stops a countdown still running, so that markers not yet shown do not turn up after the
    // player has already clicked or scrolled.
    m_DayMarkerCountdown = -1;
    // ShowDayMarkers creates the two arrows together, so finding no "storyDay" means there is
    // nothing to remove.
    if (!FindChild(KX::utf8string("storyDay"), true)) return;
    for (const char* name : {"challengeDay", "storyDay"})
        if (KX::GameNode* marker = FindChild(KX::utf8string(name), true)) marker->SetObsolete(true);
}

// Without a player or a daily challenges manager the clock keeps what it last showed.
void MapScene::UpdateDailyTimer() {
    MazPlayer* player = GetCurrentMazPlayer();
    MazDailyChallengesManager* daily = player ? player->GetDailyChallengesManager() : nullptr;
    if (daily) ShowDailyTime(daily->GetAvailabilityMs(), daily->GetTimeLeftMs());
}

void MapScene::ShowDailyTime(long long windowMs, long long leftMs) { m_DailyClock.Show(windowMs, leftMs); }

// ---------------------------------------------------------------------------
// Input and messages

bool MapScene::OnKeyDown(const KX::KeyboardMessageData& key) {
    // Enter stands in for a click. With a start card open it starts the game, but only once the
    // card is fully shown; while it is still moving the key has no effect. With no card it acts as
    // a click on the checked day. The result is false in each case, so the key is not reported as
    // handled.
    if (key.keyCode != kEnterKey) return false;
    if (KX::SmartPtr<KX::Dialog> card = FindDialog(KX::utf8string(kLevelStart))) {
        auto* start = dynamic_cast<LevelStartDialog*>(card.Get());
        if (start && card->GetState() == KX::Dialog::kStateShown) start->StartGame();
        return false;
    }
    // The checked days are gathered before any click is played, because OnDayClick changes check
    // marks and opens or closes cards. The references also keep page and day alive until their
    // turn comes.
    std::vector<std::pair<KX::SmartPtr<EpisodeSprite>, KX::SmartPtr<DaySprite>>> checked;
    for (const KX::SmartPtr<EpisodeSprite>& page : m_Episodes) {
        for (const KX::SmartPtr<DaySprite>& day : page->GetDays())
            if (day && day->IsChecked()) checked.emplace_back(page, day);
    }
    for (const auto& [page, day] : checked) OnDayClick(page.Get(), day.Get());
    return false;
}

void MapScene::OnMessage(const KX::Message& message) {
    MazScene::OnMessage(message);
    switch (message.type) {
        case kWindowActiveMessage: {
            // A map already switched away from must not refresh the scene on screen.
            if (!IsActive()) break;
            const auto active = message.GetData<KX::TemplateMessageData<bool>>();
            // Only a window becoming active asks for a refresh; the message for losing focus
            // carries false and is passed over.
            if (active && active->value) QueueRefresh();
            break;
        }
        case kMuteMessage:
        case kUnmuteMessage:
            if (KX::Application* application = KX::Application::GetMain();
                application && application->GetSoundManager())
                application->GetSoundManager()->SetMuted(message.type == kMuteMessage);
            break;
        case kPlayersLoadedMessage: ShowActivityOverlay(false); break;
        default: break;
    }
}

void MapScene::OnDayClick(EpisodeSprite* page, DaySprite* day) {
    if (!page || !day) return;
    // Keeps the clicked day alive to the end of the method, since closing cards and opening a new
    // one may run code that lets go of it.
    const KX::SmartPtr<KX::GameNode> holdDay = KX::HoldIfOwned(day);
    Player* player = GetCurrentGamePlayer();
    const int episode = page->GetTag();
    const int shift = day->GetTag();
    // A locked day opens no card and leaves the current level as it was, but the steps after this
    // block still run.
    if (player && player->IsShiftUnlocked(episode, shift)) {
        player->SetCurrentLevel(episode, shift, 1);
        for (const KX::SmartPtr<KX::Dialog>& card : ShownCards(*this)) {
            DaySprite* source = DayOf(card->GetTable().Get("source"));
            // Closes cards opened for other days. One that already belongs to this day stays, and
            // the search further down then finds it, so a second click on the same day does not
            // open a second card.
            if (source && source != day) card->Close();
        }
        KX::Scene* active = KX::Application::GetMainActiveScene();
        if (active) {
            const std::vector<KX::SmartPtr<KX::Dialog>> shown = ShownCards(*active);
            const bool open = std::any_of(shown.begin(), shown.end(), [day](const KX::SmartPtr<KX::Dialog>& card) {
                // Cards are matched by the day's Lua table, the same value stored as "source" when
                // a card is created.
                return card->GetTable().Get("source") == day->GetTable();
            });
            if (!open) {
                KX::SmartPtr<KX::Dialog> card = active->CreateDialog(KX::utf8string(kLevelStart));
                if (card) {
                    // The source is set before the card is laid out and shown, so the card can
                    // already tell its day at that point, and a later click can recognise it.
                    card->GetTable()["source"] = day->GetTable();
                    card->Layout();
                    active->ShowDialog(card);
                }
            }
        }
    }
    RemoveDayMarkers();
    // Puts the check mark on the player's current day, whichever day was clicked. If the current
    // day is shift 3 and a locked shift 5 is clicked, the level stays at 3 and day 3 is checked
    // again. After a click on an unlocked day, this is the clicked day itself.
    EpisodeSprite* current = player ? GetEpisode(player->GetEpisode()) : nullptr;
    if (DaySprite* checked = current ? current->GetDay(player->GetShift()) : nullptr) checked->SetChecked(true);
}

void MapScene::UpdateDayGlows() {
    // The blink from the previous run is cancelled first, or repeated calls would pile up blinks
    // on the same glow. The field remembers a single blink, which is enough as long as one day at
    // a time is checked.
    KX::AnimTree::CancelModifier(m_GlowBlink);
    m_GlowBlink.reset();
    for (const KX::SmartPtr<EpisodeSprite>& page : m_Episodes) {
        for (const KX::SmartPtr<DaySprite>& day : page->GetDays()) {
            KX::Sprite* glow = day ? day->GetGlow() : nullptr;
            if (!glow) continue;
            glow->SetVisible(day->IsChecked());
            if (!day->IsChecked()) continue;
            auto blink = std::make_shared<KX::ModifierBlink>(0.0f, 1.0f, kGlowBlinkMs, kGlowBlinkMs, 0, 0, -1, false,
                                                             KX::Easing());
            blink->SetClient(glow);
            m_GlowBlink = blink;
            if (GetAnimRoot()) GetAnimRoot()->Also(blink);
        }
    }
}

// Ignores both arguments and asks the scroller where it stands, so the arrow buttons follow its
// actual position. The left one hides at the first stop and the right one at the last. Any scroll
// also takes the day markers away.
void MapScene::OnScrollChanged(int, bool) {
    RemoveDayMarkers();
    if (!m_Scroll) return;
    if (auto* left = FindChild<KX::Button>(KX::utf8string("scrollLeft"), true))
        left->SetVisible(!m_Scroll->IsAtFirstStop());
    if (auto* right = FindChild<KX::Button>(KX::utf8string("scrollRight"), true))
        right->SetVisible(!m_Scroll->IsAtLastStop());
}

void MapScene::OnDiamondPlusClick() {
    KX::Scene* active = KX::Application::GetMainActiveScene();
    m_NoDiamondsDialog = active ? active->CreateDialog(KX::utf8string("no_diamonds")) : KX::SmartPtr<KX::Dialog>();
    // A dialog can only have come from an active scene, so testing the dialog covers the scene as
    // well.
    if (m_NoDiamondsDialog) active->ShowDialog(m_NoDiamondsDialog);
    KX::AnimTree::CancelModifier(m_DiamondAttention);
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal())
        tree->CancelAnimation(KX::utf8string("diamondParticles"));
    if (m_HudCounterGroup) {
        // The animation just cancelled may have stopped with the icon tilted, so the icon is set
        // upright again.
        if (auto* icon = m_HudCounterGroup->FindChild<KX::Sprite>(KX::utf8string("icon"), true))
            icon->SetRotation(0.0f);
    }
    MazPlayer* player = GetCurrentMazPlayer();
    // Opening the dialog counts as having seen the warning only when the player really has no
    // diamonds left.
    if (player && player->GetDiamonds() == 0) player->SetNoDiamondsSeen(true);
}

// Returns the number of the first promotion that is due, or -1. Entries are numbered across all
// episodes, counting only shifts that have a promotion. If shifts 1-4 and 2-2 have one and the
// player's values are {0, -1}, 1-4 is entry 0 and not waiting, while 2-2 is entry 1 and waiting,
// so 1 is returned once 2-2 is completed.
int MapScene::GetPendingCrossPromotion() const {
    MazPlayer* player = GetCurrentMazPlayer();
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!player || !config) return -1;
    const std::vector<int32_t>& values = player->GetCrossPromotion();
    int entry = 0;
    for (int episode = 1; episode <= config->GetEpisodeCount(); ++episode) {
        for (int shift = 1; shift <= config->GetShiftCount(episode); ++shift) {
            const std::shared_ptr<ShiftInfo> info = config->GetShift(episode, shift);
            if (!info || !info->HasCrossPromotion()) continue;
            // A negative value marks an entry as waiting. An entry beyond the end of the player's
            // list counts as not waiting, which also keeps the index in range.
            const bool waiting = entry < static_cast<int>(values.size()) && values[static_cast<size_t>(entry)] < 0;
            if (waiting && player->IsShiftCompleted(episode, shift)) return entry;
            // Counts shifts with a promotion whether or not they are due. Skipping one here would
            // shift the later entries against the player's values.
            ++entry;
        }
    }
    return -1;
}

void MapScene::OpenPendingCrossPromotion() {
    const int pending = GetPendingCrossPromotion();
    KX::Scene* active = KX::Application::GetMainActiveScene();
    // The HasDialog test makes repeated calls harmless while the dialog is still up.
    if (pending < 0 || !active || active->HasDialog(KX::utf8string(kCrossPromotionDialog))) return;
    KX::SmartPtr<CrossPromotionDialog> dialog =
        CreateDialogOf<CrossPromotionDialog>(active, KX::utf8string(kCrossPromotionDialog));
    if (!dialog) {
        KX_LOG_ERROR("The map cannot open the dialog \"%s\" for cross promotion %d", kCrossPromotionDialog, pending);
        return;
    }
    // Set before the dialog is shown, so it knows which entry it stands for by the time it
    // appears.
    dialog->SetGameIndex(pending);
    active->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    if (KX::PlayerManager* players = KX::PlayerManager::GetMain()) players->SavePlayers(false);
}

void MapScene::OnAbilitiesClick() {
    KX::Scene* active = KX::Application::GetMainActiveScene();
    KX::SmartPtr<KX::Dialog> dialog = active ? active->CreateDialog(KX::utf8string("abilitiesDialog")) : nullptr;
    if (dialog) active->ShowDialog(dialog);
}

// ---------------------------------------------------------------------------
// Commands

void MapScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    Player* player = GetCurrentGamePlayer();
    // A prefix test, so "start_game_in_shop" lands here too; StartShift looks at the full command
    // to tell the two apart. Commands that match no branch go on to MazScene.
    if (command.StartsWith(KX::utf8string("start_game"))) {
        StartShift(command);
    } else if (command == "trophy") {
        GoTo("trophy", 0, 0);
    } else if (command == "shop") {
        if (player) player->SetShopReturnScene(KX::utf8string("map"));
        GoTo("shop", player ? player->GetShopEpisode() : 1, 1);
    } else if (command == "metagame") {
        if (player && player->ShouldShowMetagameAfterLevel()) {
            GoTo("metagame", 0, 0);
        } else if (KX::Scene* active = KX::Application::GetMainActiveScene()) {
            const KX::utf8string id("METAGAME_LOCKED_DESC");
            KX::SmartPtr<YesNoDialog> message =
                YesNoDialog::CreateMessageDialog(id, id, KX::utf8string(), KX::utf8string("yes_no"), active, false);
            if (message) active->ShowDialog(KX::SmartPtr<KX::Dialog>(message.Get()));
        }
    } else if (command == "daily_btn") {
        OpenDailyDialog();
    } else if (command == "menu") {
        OpenMapOverlay(true);
    } else if (command == "close_overlay") {
        CloseMapOverlay();
    } else if (command == "player_changed") {
        // Both this command and "new_player" enter the map anew, but only this one leaves a mark
        // on the player that the change took place.
        if (player) player->SetPlayerChanged(true);
        GoTo("map", 0, 0);
    } else if (command == "new_player") {
        GoTo("map", 0, 0);
    } else if (command == "zoom_map_for_credits") {
        // The credits tell the map they start; the map stays as it is.
    } else {
        MazScene::HandleCommand(command, sender);
    }
}

void MapScene::StartShift(const KX::utf8string& command) {
    auto* player = GetCurrentMazPlayer();
    if (!player) {
        KX_LOG_ERROR("The map was asked to start a shift without a player; it stays");
        return;
    }
    const int episode = player->GetEpisode();
    const int shift = player->GetShift();
    // Two things lead to the shop: the command itself, or the rule below. With episode 3 and shift
    // 1 both current and newest unlocked, plain "start_game" opens the shop. Once shift 2 is
    // unlocked, replaying shift 1 goes straight to play. Episode 1 is left out of the rule.
    bool inShop = command == "start_game_in_shop";
    // The first shift of an episode just reached opens in the shop.
    if (episode > 1 && shift == 1 && player->GetUnlockedShift() == 1 && episode == player->GetUnlockedEpisode())
        inShop = true;
    KX::LuaVar properties = player->GetProperties();
    // The choice travels in the player's Lua properties, because the scene change carries only
    // episode and shift. It is written on each start, true or false, so an earlier true does not
    // linger.
    if (properties.IsTable()) properties["startInShop"] = inShop;
    player->SetLastStartedShift(episode, shift);
    // Cleared before the game begins, so a success from an earlier shift is not taken for the
    // result of this one.
    player->SetLastShiftSucceeded(false);
    GoTo("game", episode, shift);
}

// Hides the daily button through its own Lua "hide" function while the dialog is open;
// OnDailyDialogClosed calls the matching "show". A button without these functions simply stays as
// it is.
void MapScene::OpenDailyDialog() {
    KX::Sprite* daily = FindRequiredChild<KX::Sprite>("daily");
    if (daily) {
        const KX::LuaVar hide = daily->GetTable().Get("hide");
        if (hide.IsCallable()) hide.Call(daily->GetTable());
    }
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal())
        tree->CancelAllAnimations(KX::utf8string("newParticlesDaily"));
    KX::Scene* active = KX::Application::GetMainActiveScene();
    m_DailyDialog = active ? active->CreateDialog(KX::utf8string("daily_dialog")) : KX::SmartPtr<KX::Dialog>();
    if (auto* daily = dynamic_cast<DailyDialog*>(m_DailyDialog.Get())) {
        // Weak: the card may outlive the map when the scene changes.
        KX::WeakPtr<MapScene> self(this);
        daily->SetOnRemoved([self] {
            if (KX::SmartPtr<MapScene> map = self.Lock()) map->OnDailyDialogClosed();
        });
    }
    if (m_DailyDialog) active->ShowDialog(m_DailyDialog);
}

void MapScene::OnDailyDialogClosed() {
    if (KX::Sprite* daily = FindChild<KX::Sprite>(KX::utf8string("daily"), true)) {
        const KX::LuaVar show = daily->GetTable().Get("show");
        if (show.IsCallable()) show.Call(daily->GetTable());
    }
    // Runs after the button is back, since the time in the dialog may have changed what the button
    // should display.
    UpdateDailyButton();
}

std::shared_ptr<KX::Modifier> MapScene::FadeHud(const std::shared_ptr<KX::Modifier>& group,
                                                std::initializer_list<const char*> names, float alpha) {
    // The fades join the group side by side and share one duration, so the last one ends together
    // with the others and callers can hang their follow-up step on it. A name without a sprite
    // still gets a fade, just without a target. An empty list would return null, which the callers
    // do not test for, so pass at least one name.
    std::shared_ptr<KX::Modifier> last;
    for (const char* name : names) {
        auto fade = std::make_shared<KX::ModifierAlpha>(alpha, kOverlayFadeMs, false, KX::Easing(0));
        if (KX::Sprite* sprite = FindChild<KX::Sprite>(KX::utf8string(name), true)) fade->SetClient(sprite);
        group->Also(fade);
        last = fade;
    }
    return last;
}

void MapScene::OpenMapOverlay(bool animated) {
    // A menu already open is left alone. CloseMapOverlay clears this pointer, and until it does,
    // further "menu" commands have no effect.
    if (m_MapOverlay) return;
    m_MapOverlay = CreateDialog(KX::utf8string("map_overlay"));
    if (!m_MapOverlay) {
        KX_LOG_ERROR("The map has no dialog \"map_overlay\" to open as its menu");
        return;
    }
    ShowDialog(m_MapOverlay);
    Layout();
    static const char* const kHud[] = {"trophy", "trophy", "metagame", "daily"};
    auto* overlay = dynamic_cast<MapOverlay*>(m_MapOverlay.Get());
    if (!animated) {
        // Brought up while the map shows itself: at once, and its side menu without a slide.
        if (overlay) overlay->m_SkipMenuShowAnimation = true;
        for (const char* name : kHud)
            if (auto* sprite = FindChild<KX::Sprite>(KX::utf8string(name), true)) sprite->SetAlpha(0.0f);
        // This path leaves before the input switching below, as there is no fade to wait for.
        return;
    }
    // On the map's own "menu" the overlay comes up transparent and makes its
    // entrance once the map's buttons have begun to fade.
    if (overlay) {
        overlay->SetAlpha(0.0f);
        if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) {
            // Held weakly because the overlay may be closed during the delay; the intro is then
            // skipped.
            KX::WeakPtr<MapOverlay> entering(overlay);
            root->AddGroup(KX::utf8string())
                ->AtEnd(std::make_shared<KX::ModifierDelay>(kOverlayIntroDelayMs))
                ->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(overlay), [entering]() {
                    if (KX::SmartPtr<MapOverlay> shown = entering.Lock()) shown->PlayIntro();
                }));
        }
    }
    // Input is turned off while the HUD fades, so a tap cannot reach a button on its way out. The
    // end of the last fade turns the map's own input back on.
    for (KX::iInputListener* listener :
         {static_cast<KX::iInputListener*>(m_Scroll.Get()), static_cast<KX::iInputListener*>(this),
          static_cast<KX::iInputListener*>(m_MapOverlay.Get())}) {
        if (listener) listener->SetInputActive(false);
    }
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    std::shared_ptr<KX::ModifierGroup> group = root->AddGroup(KX::utf8string());
    std::shared_ptr<KX::Modifier> last = FadeHud(group, {"trophy", "trophy", "metagame", "daily"}, 0.0f);
    KX::WeakPtr<MapScene> self(this);
    last->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self]() {
        if (KX::SmartPtr<MapScene> map = self.Lock()) map->SetInputActive(true);
    }));
}

void MapScene::CloseMapOverlay() {
    // Lets go of the overlay so that OpenMapOverlay can create a new one next time. Nothing here
    // closes the dialog itself.
    m_MapOverlay = nullptr;
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    Layout();
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    // Without an animation root no fade can run, and the step that gives input back would not
    // come, so it is given back at once. The HUD's alpha is then left as it is.
    if (!root) {
        SetInputActive(true);
        return;
    }
    std::shared_ptr<KX::ModifierGroup> group = root->AddGroup(KX::utf8string());
    std::shared_ptr<KX::Modifier> last = FadeHud(group, {"trophy", "trophy", "metagame", "daily", "menu"}, 1.0f);
    // The fade may outlast the map if the scene changes meanwhile, so the step at its end takes a
    // weak reference and gives up when the map is gone.
    KX::WeakPtr<MapScene> self(this);
    last->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self]() {
        KX::SmartPtr<MapScene> map = self.Lock();
        if (!map) return;
        map->SetInputActive(true);
        if (map->m_Scroll) {
            map->m_Scroll->SetInputActive(true);
            map->m_Scroll->SetChildrenInputActive(false);
        }
    }));
}

// Defines the class with "MazScene" as its base, so that class has to be known to Lua as well. A
// null state is ignored.
void MapScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "MapScene", "MazScene");
}
