// Initialising a shift's level once its pre-shift choice is over (or at once
// when there is none): star thresholds, the level's script hooks in their
// order, controllers, queue positions, possible products, initial stocks,
// the pre-shift sequence and the cast's walking abilities.

#include "source/game/shift/level/MazLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/widgets/Label.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectController.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/app/MazApp.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/MenuChooser.h"

namespace {

// Room decorations that make the first star easier, and by how much.
constexpr const char* kStarDecorations[] = {"butterfly_collection", "hamster", "floorlights"};
// Taken off the first star at most once, because LowerFirstStarForDecorations returns at its first
// match.
constexpr int kStarDecorationBonus = 100;
// Upper bound of the room number, so episode 8 reads the purchases stored under "room6".
constexpr int kRoomCount = 6;
// Keeps the third star's mark below the bar's end: a third star at 5000 asks for a bar maximum of
// 5500.
constexpr float kScoreBarHeadroom = 1.1f;

// A missing or non-number script entry reads as 0, and a fraction is cut off.
int IntOf(const KX::LuaVar& value) { return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0; }

// The number at entry `index` of a cast's ability list, 0 when none.
int AbilityOf(const KX::LuaVar& list, int index) { return list.IsTable() ? IntOf(list.Get(index)) : 0; }

// The walk speeds a cast member's abilities give for a base speed b. The
// first three speed up by 5 % per level of their first ability; the last
// by 2 % for its first, then by a fixed step of its fifth.
float DolvenLikeSpeed(const KX::LuaVar& abilities, int base) {
    const int level = AbilityOf(abilities, 1);
    if (level == 0) return static_cast<float>(base);
    // Base 200 at level 3 gives 200 + 3 * 200 * 5 / 100 = 230.
    return static_cast<float>(base) + static_cast<float>(level) * static_cast<float>(base) * 5.0f / 100.0f;
}

float HolbrinSpeed(const KX::LuaVar& abilities, int base) {
    // Indexed by the fifth ability's level; entry 0 only pads the table, since the range check
    // below never reads it.
    static constexpr int kStepPercent[] = {0, 5, 10, 10, 16, 25};
    int speed = base;
    // Integer arithmetic drops fractions: base 150 becomes 153, while base 40 gains nothing
    // because 80 / 100 is 0.
    if (AbilityOf(abilities, 1) != 0) speed = base + base * 2 / 100;
    const int step = AbilityOf(abilities, 5);
    // The step starts again from the base and replaces the 2 %, so base 150 at step 4 gives 174,
    // not 177. The range check also keeps the index inside the table.
    if (step >= 1 && step <= 5) speed = base + base * kStepPercent[step] / 100;
    return static_cast<float>(speed);
}

// The key does two jobs in ApplyHeroAbilities: it is searched for within the hero's name, and it
// names the ability list in the player's table.
struct CastBoost {
    const char* key;
    float (*speed)(const KX::LuaVar& abilities, int base);
};
constexpr CastBoost kCastBoosts[] = {
    {"dolven", DolvenLikeSpeed}, {"quenby", DolvenLikeSpeed}, {"quib", DolvenLikeSpeed}, {"holbrin", HolbrinSpeed}};

}  // namespace

void MazLevel::Initialize() {
    // In any later state the call does nothing, so it can't reset the thresholds or run the script
    // hooks a second time.
    if (m_ShiftState != ShiftState::None && m_ShiftState != ShiftState::Chooser) return;
    // A hook below may let go of the level.
    KX::SmartPtr<MazLevel> self(this);
    if (m_MenuChooser) m_MenuChooser->CloseChooser();
    PlaceEntertainerAtEntrance(false);

    // A level without gameplay may find no scores to load; the zeros then make
    // UpdateStarIndicatorVisibility hide the star marks.
    star1Score = star2Score = star3Score = 0;
    if (m_IsGamePlayLevel) {
        // The order matters: the labels must show the first star after the decorations have
        // lowered it, and the bar's maximum is derived from the third star just read.
        ReadStarThresholds();
        LowerFirstStarForDecorations();
        ShowStarThresholds();
        m_ScoreBarMax = std::max(m_ScoreBarMax, static_cast<int>(static_cast<float>(star3Score) * kScoreBarHeadroom));
        ComputeLevelDuration();
        UpdateScoreFloaters();
        UpdateClock();
    } else {
        // Has to come before Layout, whose HUD step clears isGuiAtSide, the flag this call depends
        // on.
        ShowLastResultAtSide();
    }

    KX::LuaVar table = GetTable();
    table["defaultOnInitialized"].CallOrGet();
    table["initializeLevel"].CallOrGet();
    // Runs after the two hooks above, so a "controllers" table or objects they set up are taken
    // into account.
    LinkControllers();
    if (m_IsGamePlayLevel) {
        ApplyBoughtUpgradeValues();
        if (Tray* tray = FindTrayOfCharacter(nullptr, true)) ApplyTraySize(*tray);
    }
    const KX::LuaVar multipliers = table.Get("initializeMultipliersAndAdders");
    if (multipliers.IsFunction()) multipliers.Call(table);
    CreateQueuePositions();
    DeterminePossibleProducts();
    table.Get("onLevelInitialized").Call(table);
    if (Event* event = GetEvent()) {
        const KX::LuaVar eventTable = event->GetTable();
        eventTable.Get("onInitialized").Call(eventTable);
    }
    // Placed between the hooks: onLevelInitialized can still change initialStocks, and
    // onProductsInitialized already finds the stocks set.
    SetInitialStocks();
    UpdateStarIndicatorVisibility();
    table.Get("onProductsInitialized").Call(table);
    if (Event* event = GetEvent()) {
        const KX::LuaVar eventTable = event->GetTable();
        const KX::LuaVar hook = eventTable.Get("onProductsInitialized");
        if (hook.IsCallable()) hook.Call(eventTable);
    }
    // The HUD comes back after the chooser hid it, unless the level keeps
    // its GUI hidden.
    if (LevelLayer* hud = GetLayer3()) hud->SetVisible(!HidesGui());
    // Needs the final thresholds, because the HUD layout places the star marks and their labels by
    // them.
    Layout();
    StartPreShift();
    // Comes after the script hooks, so for a hero in the boost table the computed speed replaces a
    // walkSpeed that a hook wrote.
    ApplyHeroAbilities();
}

void MazLevel::ReadStarThresholds() {
    star1Score = 1;
    star2Score = 2;
    star3Score = 3;
    const KX::LuaVar scores = StoryStarScores();
    if (!scores.IsTable()) return;
    star1Score = IntOf(scores.Get(1));
    star2Score = IntOf(scores.Get(2));
    star3Score = IntOf(scores.Get(3));
}

// Looks up storyStarScores by episode and then by shift, so episode 2, shift 5 reads
// storyStarScores[2][5]. A gap at any step gives nil, which callers detect with IsTable.
KX::LuaVar MazLevel::StoryStarScores() const {
    Player* player = GetCurrentGamePlayer();
    KX::LuaState* state = GetTable().GetState();
    if (!player || !state) return KX::LuaVar();
    const KX::LuaVar all = state->GetGlobals().Get("storyStarScores");
    const KX::LuaVar episode = all.IsTable() ? all.Get(player->GetEpisode()) : KX::LuaVar();
    return episode.IsTable() ? episode.Get(player->GetShift()) : KX::LuaVar();
}

void MazLevel::LowerFirstStarForDecorations() {
    Player* player = GetCurrentGamePlayer();
    if (!player) return;
    // Episodes outside the range borrow the nearest room: 0 uses room 1 and 9 uses room 6.
    const int room = std::clamp(player->GetEpisode(), 1, kRoomCount);
    const KX::LuaVar bought = player->GetTable().Get(KX::utf8string("room") + KX::IntToString(room));
    if (!bought.IsTable()) return;
    for (KX::LuaTableIterator it(bought), end; it != end; it.Next()) {
        // Decorations are matched by the entry's value; its key is ignored.
        const KX::LuaVar value = it.Value();
        if (!value.IsString()) continue;
        const KX::utf8string name = value.ToString();
        if (std::any_of(std::begin(kStarDecorations), std::end(kStarDecorations),
                        [&name](const char* decoration) { return name == decoration; })) {
            // Owning both hamster and floorlights still lowers a first star of 1000 only to 900.
            star1Score -= kStarDecorationBonus;
            return;
        }
    }
}

void MazLevel::ShowStarThresholds() {
    const int thresholds[3] = {star1Score, star2Score, star3Score};
    for (int i = 0; i < 3; ++i) {
        if (auto* label = dynamic_cast<KX::Label*>(m_StarScoreLabels[i].Get()))
            label->SetText(KX::IntToString(thresholds[i]));
    }
}

void MazLevel::ShowLastResultAtSide() {
    if (!isGuiAtSide) return;
    const KX::LuaVar scores = StoryStarScores();
    // If there is no table, the zeros set by Initialize stay.
    if (scores.IsTable()) {
        star1Score = IntOf(scores.Get(1));
        star2Score = IntOf(scores.Get(2));
        star3Score = IntOf(scores.Get(3));
    }
    ShowStarThresholds();
    if (!m_ScoreBar) return;
    const float origin = m_ScoreBar->GetBottom();
    const float length = m_ScoreBar->GetHeight();
    // Empties the bar first, so it shows no fill when there is no earlier result. The rectangle is
    // far wider than it needs to be, which leaves its height alone to decide what is visible.
    m_ScoreBar->SetClipRect(KX::Rectf(-1000.0f, origin, 4000.0f, 0.0f));

    auto* player = GetCurrentMazPlayer();
    const std::shared_ptr<EndLevelInfo> last = player ? player->GetLastEndLevelInfo() : nullptr;
    if (!last) return;
    const int score = last->m_Score;
    if (auto* label = dynamic_cast<KX::Label*>(m_ScoreValue.Get())) {
        KX::Application* app = GetApp();
        KX::DataManager* data = app ? app->GetDataManager().get() : nullptr;
        label->SetText(KX::FormatGroupedInteger(
            score, data ? data->GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")) : KX::utf8string()));
    }
    // The bar's maximum follows the three stars as the end point for ScoreBarFill.
    const int thresholds[4] = {star1Score, star2Score, star3Score, m_ScoreBarMax};
    float positions[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        KX::Sprite* indicator = m_StarIndicators[i].Get();
        if (!indicator) continue;
        // Each mark's distance from the bar's bottom as a share of its length: 150 on a bar of 400
        // gives 0.375. A bar without length keeps 0 and avoids the division.
        if (length > 0.0f) positions[i] = std::fabs(indicator->GetY() - origin) / length;
        // Reaching a threshold exactly earns the star.
        if (score >= thresholds[i]) {
            indicator->SetFrame(2);
            indicator->SetTag(1);
        }
    }
    const bool challenge = player && IsCurrentChallengeShift(*player);
    const float fill = ScoreBarFill(score, thresholds, positions, challenge) * length;
    // The fill grows upwards from the bottom: a share of 0.25 on a length of 400 shows the lowest
    // 100 units.
    m_ScoreBar->SetClipRect(KX::Rectf(-1000.0f, origin - fill, 4000.0f, fill));
}

// Makes the objects named in one group share a controller. The first object found lends its own
// and the later ones receive it.
void MazLevel::LinkControllers() {
    const KX::LuaVar groups = GetTable().Get("controllers");
    if (!groups.IsTable()) return;
    for (KX::LuaTableIterator it(groups), end; it != end; it.Next()) {
        const KX::LuaVar names = it.Value();
        if (!names.IsTable()) continue;
        std::shared_ptr<ObjectController> controller;
        const int count = names.GetLength();
        for (int i = 1; i <= count; ++i) {
            const KX::LuaVar name = names.Get(i);
            Object* object = name.IsString() ? GetObject(name.ToString()) : nullptr;
            // Unknown names are passed over, so if the first name matches nothing, the second
            // object becomes the lender.
            if (!object) continue;
            if (controller) {
                object->SetController(controller);
            } else {
                // If this object has no controller, the variable stays empty and the next object
                // found is asked instead.
                controller = object->GetController();
            }
        }
    }
}

void MazLevel::CreateQueuePositions() {
    LevelLayer* game = GetGameLayer();
    // Only direct children of the game layer are visited; a station nested deeper gets no
    // positions here.
    for (KX::GameNode* child = game ? game->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        auto* station = dynamic_cast<QueueStation*>(child);
        if (Queue* queue = station ? station->GetQueue() : nullptr) queue->CreatePositions();
    }
}

void MazLevel::SetInitialStocks() {
    const KX::LuaVar stocks = GetTable().Get("initialStocks");
    if (!stocks.IsTable()) return;
    for (KX::LuaTableIterator it(stocks), end; it != end; it.Next()) {
        Object* object = it.Key().IsString() ? GetObject(it.Key().ToString()) : nullptr;
        // Names that match no object are skipped, and a stock of 3.7 becomes 3.
        if (object) object->SetStock(KX::TruncateToInt(it.Value().AsNumber()));
    }
}

void MazLevel::UpdateStarIndicatorVisibility() {
    if (!m_ScoreBar || !m_StarIndicators[0] || !m_StarIndicators[1] || !m_StarIndicators[2]) return;
    // The marks appear all together or not at all; a single zero threshold hides the three of
    // them.
    const bool shown = star1Score != 0 && star2Score != 0 && star3Score != 0 && m_ScoreBarMax != 0;
    for (const auto& indicator : m_StarIndicators) indicator->SetVisible(shown);
}

void MazLevel::ApplyHeroAbilities() {
    Character* hero = GetHero();
    Player* player = GetCurrentGamePlayer();
    if (!hero || !player) return;
    const KX::utf8string& name = hero->GetName();
    const int base = hero->GetBaseWalkSpeed();
    for (const CastBoost& cast : kCastBoosts) {
        // Matches the key anywhere in the name, so a longer name containing it also counts. A hero
        // matching no key keeps the walkSpeed already in its table.
        if (name.Find(KX::utf8string(cast.key), 0) < 0) continue;
        const float speed = cast.speed(player->GetTable().Get(cast.key), base);
        hero->GetTable()["walkSpeed"].AssignNumber(speed);
    }
}

void MazLevel::ApplyTraySize(Tray& tray) {
    // Without a values table the tray keeps its present size.
    if (GetTable().Get("values").IsNil()) return;
    // A base of 4 with 2 extra slots gives 6. IntroduceTrays compares the tray's size with
    // maxTraySize alone, so the extra slots are what make a tray count as bigger.
    tray.SetMaxSize(CalcValueInt("maxTraySize", 0, KX::LuaVar()) + CalcValueInt("extraTraySlots", 0, KX::LuaVar()));
}
